#pragma once
// The recently-used lists and the description memory of the work folder
// ('WWW', shared by every data set and fiscal year of the installation):
//   WKTBL0   the debit accounts used last (renNo 1 = used last);
//   WKTBL1   per debit account, the credit accounts used with it last;
//   tekiyou  per pair of debit and credit account, the descriptions used with
//            it (RenNo ranked over all departments, BMNFlg the department).
// This class is the one set of update rules every writer of these tables
// uses. Every renumbering runs in one transaction on 'WWW': ranks stay 1 … n
// without gaps whatever happens.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace core {

class RecentLists {
 public:
  // Most rows the debit list keeps when a new account is added: a table that
  // holds more than this deletes its last rank before the new one comes in.
  static constexpr int DebitCap = 20;

  struct AccountRow {
    int renNo = 0;
    QString code;  // the remembered account (WKTBL0.code1, WKTBL1.code2)
    QString name;  // 科目名 of the work chart; empty when the code is not there
  };
  struct Description {
    int renNo = 0;
    QString text;              // 摘要名
    std::optional<int> bumon;  // BMNFlg
  };

  // The part of a description that is remembered: up to and including the
  // first "／" ("水道代／６月分" → "水道代／"), the whole text otherwise.
  static QString storedDescription(const QString& text);

  // ---- WKTBL0 / WKTBL1 ----

  // The debit account was used: it becomes rank 1, the others keep their
  // order behind it; a new account first drops the last rank when the table
  // holds more than DebitCap rows. Does nothing for an empty code.
  static void useDebit(const QString& code);
  // The credit account was used with the debit account: rank 1 among that
  // debit account's credit accounts, with no limit on their number.
  static void useCredit(const QString& debit, const QString& credit);

  // The lists in rank order, with the account names of the work chart.
  static QList<AccountRow> debitRows();
  static QList<AccountRow> creditRows(const QString& debit);

  // Deletes one rank and renumbers the rest 1 … n in their order.
  static void removeDebit(int renNo);
  static void removeCredit(const QString& debit, int renNo);

  // ---- tekiyou ----

  // The descriptions of the pair in rank order; with a department, only that
  // department's (the ranks are those over all departments).
  static QList<Description> descriptions(const QString& code1, const QString& code2,
                                         std::optional<int> bumon);
  // The descriptions of the pair holding text (matched literally) in rank order.
  static QList<Description> search(const QString& code1, const QString& code2, const QString& text,
                                   std::optional<int> bumon);

  // A description was chosen for the pair. renNo names the row it was chosen
  // on (nullopt: a new row); text is what the row holds now (typed or as
  // stored). The row is written with the stored part of text (a row missing
  // under renNo is added), an empty department becomes `bumon`, and it
  // becomes rank 1 over all departments of the pair.
  static void choose(const QString& code1, const QString& code2, std::optional<int> renNo,
                     const QString& text, int bumon);
  // A new empty row of the department at rank 1; returns its rank (1).
  static int insertBlank(const QString& code1, const QString& code2, int bumon);
  // Changes the text of a row (stored part only); the rank stays.
  static void setText(const QString& code1, const QString& code2, int renNo, const QString& text);
  // Deletes one row and renumbers the pair 1 … n over all departments.
  static void removeDescription(const QString& code1, const QString& code2, int renNo);
};

// A LIKE pattern that finds text anywhere, with "%", "_" and "\" escaped
// (use with ESCAPE '\').
QString likeContains(const QString& text);

}  // namespace core

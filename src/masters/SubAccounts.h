#pragma once
// The sub-accounts of an account without a window: the code rule of the
// sub-account editor, reading and writing the chart's sub-accounts of one
// account, the code generator, and the per-department names (Mhojokamoku)
// with the fill that gives every named department its rows.
//
// A sub-account's code is what its journal lines and every department's row
// (name, opening balance, budget, previous-year figures) refer to: a change of
// code, the code generator and a deletion keep them together. Codes move with
// their lines and department rows in one transaction, and a sub-account that
// journal lines or an opening balance still use is never deleted. (A template
// chart has only the chart's rows, and the journal when one was left there.)
// The voucher templates of the work folder (DMem, shared by every data set of
// the installation) follow a change of code after the data set committed it,
// as they follow a change of account code.
//
// Every value reaches SQL as a bound parameter. A locked data set is never
// written: the writing operations refuse with ChartEditor::lockedMessage().

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace masters {

class SubAccounts {
 public:
  struct Row {
    QString code;  // hojo_CD
    QString name;  // 補助科目名
  };

  // connection: the chart's database ('AAA', or the template folder's);
  // locked: the data set is locked, as it was when the editor opened;
  // viewOnly: the login is view-only (refused alike, with its own message).
  SubAccounts(const QString& connection, bool locked, bool viewOnly = false);

  // A code is kept when it is exactly three digits from "001" to "999";
  // anything else is cleared when the code column is left.
  static bool codeAccepted(const QString& code);
  static QString checkedCode(const QString& code) { return codeAccepted(code) ? code : QString(); }

  bool locked() const { return locked_; }

  // The account's sub-accounts in code order.
  QList<Row> rows(const QString& account) const;
  // Writes one row: oldCode empty inserts, else the row of oldCode is
  // rewritten; a new code there is a change of code (changeCodes). Returns ""
  // or the refusal/engine message (nothing written).
  QString post(const QString& account, const QString& oldCode, const Row& row) const;
  // Deletes one sub-account (no question); its department rows go when the
  // chart editor closes. Refused while journal lines or an opening balance use
  // it. Returns "" or the refusal.
  QString remove(const QString& account, const QString& code) const;

  // Moves sub-account codes of one account, each (old, new) pair at once, so a
  // swap or a chain is fine. In one transaction: the chart's rows, the journal
  // lines naming them on either side in every department, and every
  // department's row with its amounts. Refused, with nothing written, when an
  // old code is not a sub-account of the account, a new code is not three
  // digits, two pairs share a code, a new code is another sub-account that is
  // not moved away itself, or a new code that the chart no longer has still
  // holds journal lines or an opening balance. Returns "" or the message.
  using Moves = QList<QPair<QString, QString>>;
  QString changeCodes(const QString& account, const Moves& moves) const;

  // Journal lines of the account name the code on either side, or a
  // department's row of it holds an opening balance.
  bool inUse(const QString& account, const QString& code) const;
  static QString inUseMessage();

  // Before the account stops carrying sub-accounts (its FlgD cleared in the
  // chart editor, which then drops them with every department's row): the
  // refusal naming the first of its sub-accounts that journal lines, an
  // opening balance or a budget of a department still use, or "".
  QString refusalToDropAll(const QString& account) const;

  // The code generator: the count is read first (1 to 999); then, in one
  // transaction, the account's sub-accounts become "001" … the count with
  // empty names. The present ones take the first codes in their order, their
  // journal lines and department rows moving with them (as changeCodes); those
  // beyond the count are deleted as remove() does, and refused as it is.
  // Returns "" or the message shown.
  QString generate(const QString& account, const QString& countText) const;
  static QString countMessage();

  // Department names (always the data set's 'AAA').
  // "部門別名称変更": for every department 0 … bumonCount whose BUMON row has a
  // non-empty name, every chart sub-account gets its Mhojokamoku row: appended
  // when missing, given the chart's name when its own is empty, else kept.
  // locked: the data set is locked (refused, nothing written); viewOnly: the
  // login is view-only (the same).
  static QString fillDepartmentNames(int bumonCount, bool locked, bool viewOnly = false);
  // BUMON names in code order; the list position is the department code.
  static QStringList departmentList();
  static QList<Row> departmentRows(int department, const QString& account);
  static QString setDepartmentName(int department, const QString& account, const QString& code,
                                   const QString& name, bool locked, bool viewOnly = false);

 private:
  // The parts of changeCodes inside the caller's transaction; moveCodes throws
  // db::DbError.
  QString refusalToMove(const QString& account, const Moves& moves) const;
  // The codes among `codes` that are in use (see inUse), in their order;
  // with budgets, a department's non-zero budget counts as a use too.
  QStringList usedAmong(const QString& account, const QStringList& codes,
                        bool budgets = false) const;
  void moveCodes(const QString& account, const Moves& moves) const;
  // After the data set committed moves: the voucher templates' lines naming
  // the sub-accounts follow (the data set's chart only). A failure is shown;
  // the data set's change stands.
  void moveWorkCodes(const QString& account, const Moves& moves) const;
  // The journal and the department rows exist in the chart's database (always
  // in the data set's).
  bool hasJournal() const;
  bool hasDepartmentRows() const;

  QString connection_;
  bool locked_;
  bool viewOnly_;
};

}  // namespace masters

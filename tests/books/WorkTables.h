/*
 * Helpers that fill the work connection's chart, journal and sub-account tables directly, so trial
 * balance tests can start from known figures. They also write the period into the head data
 * through DM(). Money is passed in whole units and stored multiplied by 10000. A field left empty
 * is stored as null. smallChart clears the chart and fills it with a fixed set of rows, while
 * emptyJournalTables clears all three work tables.
 */
#pragma once
// Work tables filled the way the period dialog's computation leaves them, for
// the trial balance tests.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/Db.h"
#include "support/TestDM.h"

namespace worktables {

// Scales by 10000, so 2500 is stored as 25000000; an empty optional becomes a null column rather
// than zero.
inline QVariant yen(std::optional<qint64> v) { return v ? QVariant(*v * 10000) : QVariant(); }
// Same null-for-empty rule as yen, but the value is written unscaled.
inline QVariant flag(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

// One chart row; money fields are in whole units and any field left empty stays null in its
// column.
struct Row {
  QString code;
  QString name;
  std::optional<int> flgA, flgB, flgC, flgD, flgG;
  std::optional<qint64> yosan, zen, kari, kasi, zandaka, sai;
};

// The thirteen values are bound in the order of the column list, so each Row field must line up
// with its column.
inline void addAccount(const Row& r) {
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"kamoku\" (\"code\", \"科目名\", \"FlgA\", \"FlgB\", "
                          "\"FlgC\", \"FlgD\", \"FlgG\", \"予算\", \"前残高\", \"借方\", \"貸方\", "
                          "\"残高合計\", \"差異\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
           {r.code, r.name, flag(r.flgA), flag(r.flgB), flag(r.flgC), flag(r.flgD), flag(r.flgG),
            yen(r.yosan), yen(r.zen), yen(r.kari), yen(r.kasi), yen(r.zandaka), yen(r.sai)});
}

// Overwrites only the closing balance of one code, scaled like yen.
inline void setClosing(const QString& code, qint64 zandaka) {
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"残高合計\" = ? WHERE \"code\" = ?"),
           {zandaka * 10000, code});
}

inline void setPeriod(const QDate& kisyu, const QDate& from, const QDate& to) {
  DM().writeDS_head({{QStringLiteral("会計期首"), kisyu},
                     {QStringLiteral("自期日"), from},
                     {QStringLiteral("至期日"), to}});
}

// Empties the work chart, the work journal and the work sub-accounts.
inline void emptyJournalTables() {
  // Removes rows only, so the tables stay in place for the next fill.
  for (const QString& t :
       {QStringLiteral("kamoku"), QStringLiteral("denpyou1"), QStringLiteral("hojokamoku")})
    db::exec(db::WWW, QStringLiteral("DELETE FROM ") + db::quoteId(t));
}

struct Line {
  int sNo;
  int subNo;
  int flgT;
  QDate date;
  QString lcode, rcode;
  qint64 amount;
  QString text;
};

// The same scaled amount goes into both the debit and credit amount columns; an empty text is
// stored as null.
inline void addLine(const Line& l) {
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"denpyou1\" (\"SNo\", \"Sub_No\", \"FlgT\", \"hizuke\", "
                          "\"Lcode\", \"Rcode\", \"Lkingaku\", \"Rkingaku\", \"tekiyou1\") VALUES "
                          "(?,?,?,?,?,?,?,?,?)"),
           {l.sNo, l.subNo, l.flgT, db::dateToSql(l.date), l.lcode, l.rcode, l.amount * 10000,
            l.amount * 10000, l.text.isEmpty() ? QVariant() : QVariant(l.text)});
}

// Unlike Row, every amount here is required, and each is scaled by 10000.
inline void addSub(const QString& account, const QString& sub, const QString& name, qint64 zen,
                   qint64 kari, qint64 kasi, qint64 zandaka) {
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"hojokamoku\" (\"kamoku_CD\", \"hojo_CD\", \"補助科目名\", "
                          "\"前残高\", \"借方\", \"貸方\", \"残高合計\") VALUES (?,?,?,?,?,?,?)"),
           {account, sub, name, zen * 10000, kari * 10000, kasi * 10000, zandaka * 10000});
}

// A small chart: balance-sheet and income rows with level rows and the two
// carry-over rows (equal).
inline void smallChart() {
  // Clearing the chart first means a second call leaves a single set of rows.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
  // Balance sheet, debit side.
  addAccount({"10000", "資産の部", 9, 1, 0, {}, {}, {}, {}, {}, {}, {}, {}});
  // Debit-side closings are opening plus debit minus credit: 1000 + 5000 − 2000 = 4000 here, and
  // 1000 + 3000 − 1500 = 2500 for 現金.
  addAccount({"11000", "流動資産", 3, 1, 0, {}, {}, {}, 1000, 5000, 2000, 4000, {}});
  addAccount({"11100", "現金", 0, 1, 0, {}, 1, {}, 1000, 3000, 1500, 2500, {}});
  addAccount({"11200", "普通預金", 0, 1, 0, 1, 1, {}, 0, 2000, 500, 1500, {}});
  addAccount({"11300", "仮払金", 0, 1, 0, {}, {}, {}, 300, 0, 300, 0, {}});
  addAccount({"11400", "立替金", 0, 1, 0, {}, {}, {}, 0, 0, 0, 0, {}});
  // Credit side.
  addAccount({"21100", "未払金", 0, 1, 1, {}, {}, {}, 0, 200, 1200, 1000, {}});
  // This carry-over row and the one under code 59000 both carry 3000 on the credit side and a
  // closing of 3000; their FlgG values are 110 and 111.
  addAccount({"29000", "次年度繰越収支差額", 0, 1, 1, {}, 110, {}, 0, 0, 3000, 3000, {}});
  // Income and expenditure.
  addAccount({"51000", "組合費収入", 0, 2, 1, {}, {}, 9000, 0, 0, 6000, 6000, 3000});
  // The last figure equals budget minus credit: 500 − 0 = 500 here, and 9000 − 6000 = 3000 for
  // 組合費収入.
  addAccount({"51500", "雑収入", 0, 2, 1, {}, {}, 500, 0, 0, 0, 0, 500});
  addAccount({"52000", "会議費", 0, 2, 0, {}, {}, 0, 0, 0, 0, 0, 0});
  addAccount({"59000", "次年度繰越収支差額", 0, 2, 1, {}, 111, {}, 0, 0, 3000, 3000, {}});
}

}  // namespace worktables

/*
 * Checks every journal line the access allows against the work chart, its sub-accounts and the
 * data set's departments, and collects findings and tax-class corrections. run reads the three
 * look-ups into memory first. LineChecks then reads the lines in voucher and line order, judging
 * each side step by step and then the department. The corrections are written only after the read
 * has ended, in one AAA transaction, and only when the data set may be written, while the findings
 * replace WTBL10 in WWW on every run.
 */
#include "vouchers/JournalCheck.h"

#include <QHash>
#include <QSet>
#include <array>

#include "core/session/OpenDataSet.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL10.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kam = core::tables::www::kamoku;
namespace hoj = core::tables::www::hojokamoku;
namespace w10 = core::tables::work::WTBL10;
namespace bum = core::tables::aaa::BUMON;

// The chart flags a side is judged by, kept as read so that empty() can tell NULL and blank text
// from a value.
struct Account {
  QVariant FlgA, FlgB, FlgD, FlgF, FlgH;
};

// Reset at the start of every run and set only when corrections are written, so a locked or
// view-only run reports 0.
int gCleared = 0;

// NULL, empty and blank all count as empty; "0" does not.
bool empty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// One side of one line whose tax class is to be set to NULL: voucher number, line number, and true
// for the debit side.
struct Clear {
  int sno, sub;
  bool left;
};

// The work chart, read once.
QHash<QString, Account> readAccounts() {
  QHash<QString, Account> accounts;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2")
                    .arg(core::tables::sqlList(std::array{kam::code, kam::FlgA, kam::FlgB,
                                                          kam::FlgD, kam::FlgF, kam::FlgH}),
                         kam::kTable.sql()));
  while (q.next())
    accounts.insert(q.value(0).toString(),
                    {q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
  return accounts;
}

// Each pair is stored as account code, the unit-separator character, then sub-account code, so
// account "1" with sub "23" and account "12" with sub "3" stay distinct; side() builds its look-up
// key the same way.
QSet<QString> readSubAccounts() {
  QSet<QString> subs;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(hoj::kamoku_CD.sql(), hoj::hojo_CD.sql(), hoj::kTable.sql()));
  while (q.next()) subs.insert(q.value(0).toString() + QLatin1Char('\x1f') + q.value(1).toString());
  return subs;
}

// The departments of the data set: code and whether it is an input department.
QHash<int, bool> readDepartments() {
  // A department takes lines when F1 is 1; any other F1, NULL included, stores false.
  QHash<int, bool> departments;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(bum::code.sql(), bum::F1.sql(), bum::kTable.sql()));
  while (q.next()) departments.insert(q.value(0).toInt(), q.value(1).toInt() == 1);
  return departments;
}

// The checks of the journal's lines, in key order: the findings, and the sides
// whose tax class is to be cleared.
class LineChecks {
 public:
  // Only references are kept, so the look-ups must outlive the checks; run holds them as locals
  // for the whole check.
  LineChecks(const QHash<QString, Account>& accounts, const QSet<QString>& subs,
             const QHash<int, bool>& departments)
      : accounts_(accounts), subs_(subs), departments_(departments) {}

  // The lines of the vouchers the access allows (every line when it allows
  // every department).
  void read(const core::Access& access) {
    db::Query q(db::AAA);
    q.execOrThrow(
        QStringLiteral("SELECT %1 FROM %2 AS j WHERE %3 ORDER BY %4, %5")
            .arg(core::tables::sqlList(std::array{den::SNo, den::Sub_No, den::hizuke, den::Lcode,
                                                  den::Rcode, den::LHcode, den::RHcode, den::LflgS,
                                                  den::RflgS, den::FlgT}),
                 den::kTable.sql(),
                 access.sqlVoucherAllowed(QStringLiteral("j.") + den::SNo.sql(), den::kTable.sql()),
                 den::SNo.sql(), den::Sub_No.sql()));
    while (q.next()) {
      JournalFinding base;
      base.denpyoNo = q.value(0).toInt();
      base.denpyoSuB = q.value(1).toInt();
      base.hizuke = db::dateFromSql(q.value(2));
      // FlgT is stored as an int in the finding but also passed raw to department(), which must
      // tell NULL and non-numbers from department 0.
      base.BumonCD = q.value(9).toInt();
      // Step by step, each for the debit side and then the credit side.
      for (int step = 0; step < 4; ++step) {
        // This order fixes the order of findings: within each step the debit side comes before the
        // credit side. A line whose debit code is not in the chart and whose credit account needs
        // a sub-account it lacks gives the unknown-code finding (step 1, debit) before the
        // missing-sub finding (step 3, credit).
        side(q, base, step, true);
        side(q, base, step, false);
      }
      department(q.value(9), base);
    }
    // Ends the statement before the corrections are written on the same AAA connection.
    q.finish();
  }

  QList<JournalFinding> findings;
  QList<Clear> clears;

 private:
  // One step for one side: columns 3, 5 and 7 hold the debit code, sub-code and tax class, 4, 6
  // and 8 the credit ones.
  void side(const db::Query& q, const JournalFinding& base, int step, bool left) {
    const QString code = q.value(left ? 3 : 4).toString();
    const QString sub = q.value(left ? 5 : 6).toString();
    const QVariant tax = q.value(left ? 7 : 8);
    const auto finding = [&](const QString& codeText, bool subMark, const char* memo) {
      JournalFinding f = base;
      (left ? f.LkamokuCD : f.RkamokuCD) = codeText;
      if (subMark) (left ? f.LHkamokuCD : f.RHkamokuCD) = QStringLiteral("???");
      f.Memo = QString::fromUtf8(memo);
      findings << f;
    };
    const auto it = accounts_.constFind(code);
    // A code missing from the chart is reported once, at step 1, and not at all when empty; every
    // other step is skipped for that side.
    if (it == accounts_.constEnd()) {
      if (step == 1 && !code.isEmpty())
        finding(code + QStringLiteral("(\?\?)"), false, "不正な科目コード1");
      return;
    }
    const Account& a = *it;
    const int level = a.FlgH.toInt();
    switch (step) {
      // Step 0: an account without a default tax class (FlgF empty) whose side carries a tax class
      // gets that class cleared.
      case 0:
        if (empty(a.FlgF) && !empty(tax)) clears << Clear{base.denpyoNo, base.denpyoSuB, left};
        break;
      case 2:
        // Step 2: FlgA anything but "0", or FlgB "2" with FlgH strictly between 20 and 50, fails;
        // FlgH 30 fails, 20 or 50 passes.
        if (a.FlgA.toString() != QLatin1String("0") ||
            (a.FlgB.toString() == QLatin1String("2") && level > 20 && level < 50))
          finding(code + QStringLiteral("(\?\?)"), false, "不正な科目コード2");
        break;
      case 3:
        // Step 3 applies only when FlgD is 1; an empty sub-code and an unknown pair give different
        // findings.
        if (a.FlgD.toInt() != 1) break;
        if (sub.isEmpty())
          finding(code, true, "補助科目がない");
        else if (!subs_.contains(code + QLatin1Char('\x1f') + sub))
          finding(code, true, "補助科目が不正です");
        break;
      default:
        break;
    }
  }

  // A line belongs to a department that exists and takes lines: an input
  // department, or 0 (automatic apportionment).
  void department(const QVariant& flgT, const JournalFinding& base) {
    // number tells whether FlgT is numeric, so "abc" is not taken for department 0.
    bool number = false;
    const int code = flgT.toInt(&number);
    const auto it = departments_.constFind(code);
    const char* memo = nullptr;
    // NULL, non-numeric and unknown codes give the first finding; a known code other than 0 with
    // F1 not 1 gives the second. Department 0 passes once it exists in BUMON.
    if (flgT.isNull() || !number || it == departments_.constEnd())
      memo = "部門がありません";
    else if (code != 0 && !*it)
      memo = "入力部門ではありません";
    if (!memo) return;
    JournalFinding f = base;
    f.Memo = QString::fromUtf8(memo);
    findings << f;
  }

  const QHash<QString, Account>& accounts_;
  const QSet<QString>& subs_;
  const QHash<int, bool>& departments_;
};

// The tax classes, after the read and all at once.
void clearTaxClasses(const QList<Clear>& clears) {
  // All corrections commit together; each side's update is prepared once and reused for every
  // entry.
  db::Transaction tx(db::AAA);
  db::Query left(db::AAA), right(db::AAA);
  const QString clear = QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ? AND %4 = ?");
  left.prepareOrThrow(
      clear.arg(den::kTable.sql(), den::LflgS.sql(), den::SNo.sql(), den::Sub_No.sql()));
  right.prepareOrThrow(
      clear.arg(den::kTable.sql(), den::RflgS.sql(), den::SNo.sql(), den::Sub_No.sql()));
  for (const Clear& c : clears) (c.left ? left : right).bindAll({c.sno, c.sub}).execOrThrow();
  tx.commit();
}

// WTBL10 made again with the findings.
void writeFindings(const QList<JournalFinding>& findings) {
  // Drop, re-creation and inserts share one WWW transaction, so WTBL10 holds only this run's
  // findings.
  db::Transaction tx(db::WWW);
  db::dropTable(db::WWW, w10::kTable.name());
  db::runScript(db::WWW, w10::kCreate.sql());
  db::Query insert(db::WWW);
  insert.prepareOrThrow(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(w10::kTable.sql(),
               core::tables::sqlList(std::array{w10::BumonCD, w10::denpyoNo, w10::denpyoSuB,
                                                w10::LkamokuCD, w10::RkamokuCD, w10::LHkamokuCD,
                                                w10::RHkamokuCD, w10::hizuke, w10::Memo})));
  // One row per finding in the order found; department findings leave the code fields empty.
  for (const JournalFinding& f : findings)
    insert
        .bindAll({f.BumonCD, f.denpyoNo, f.denpyoSuB, db::textToSql(f.LkamokuCD),
                  db::textToSql(f.RkamokuCD), db::textToSql(f.LHkamokuCD),
                  db::textToSql(f.RHkamokuCD), db::bindable(f.hizuke), db::textToSql(f.Memo)})
        .execOrThrow();
  tx.commit();
}

}  // namespace

QString JournalCheck::cleanText() {
  return QStringLiteral(
      "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは点検の対象外です。");
}

int JournalCheck::lastCleared() { return gCleared; }

QList<JournalFinding> JournalCheck::run(const core::OpenDataSet& ds) {
  gCleared = 0;
  const QHash<QString, Account> accounts = readAccounts();
  const QSet<QString> subs = readSubAccounts();
  const QHash<int, bool> departments = readDepartments();
  LineChecks checks(accounts, subs, departments);
  checks.read(ds.access);
  // Never on a locked data set, nor for a view-only login.
  if (!checks.clears.isEmpty() && !ds.writeLocked() && ds.access.mayWrite()) {
    // Reached only when there are corrections, the data set is not write-locked and the access may
    // write.
    clearTaxClasses(checks.clears);
    gCleared = int(checks.clears.size());
  }
  // Written whether or not corrections were made.
  writeFindings(checks.findings);
  return checks.findings;
}

}  // namespace vouchers

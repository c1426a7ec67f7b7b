/*
 * Builds the budget pop-up's figures for one account of one department. read() first checks
 * access, then looks up the department's name and the account's master row. It then sums the
 * journal's debit and credit amounts for that account through sumOf and takes the posted amount
 * from them. A balance-sheet account (FlgB 1) adds that amount to its opening balance. Any other
 * account subtracts it from a budget read from the second master table.
 */
#include "vouchers/BudgetInfo.h"

#include <QLocale>
#include <cmath>

#include "core/services/TextUtils.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace bum = core::tables::aaa::BUMON;
namespace mk = core::tables::aaa::Mkamoku;
namespace mk2 = core::tables::aaa::Mkamoku2;

// The sum of one side's amounts of an account in a department.
Amount sumOf(const core::tables::Column& amount, const core::tables::Column& account,
             int department, const QString& code) {
  // Filters on FlgT as the department and on one side's code column, so read() calls it once for
  // the debit side and once for the credit side.
  return db::moneyFromSql(
      db::scalar(db::AAA,
                 QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                     .arg(amount.sql(), den::kTable.sql(), den::FlgT.sql(), account.sql()),
                 {department, code}));
}

}  // namespace

QString BudgetFigures::figureText(const Amount& amount) {
  // The English locale puts in comma separators, so 1234567 yen becomes "1,234,567".
  return QLocale(QLocale::English).toString(amount.yen());
}

BudgetFigures BudgetInfo::read(const core::Access& access, int department, const QString& code) {
  BudgetFigures f;
  f.captions = {QStringLiteral("予　　　算"), QStringLiteral("執　行　額"),
                QStringLiteral("差　　　異")};
  // Starts every figure at zero, so a refused department or an account with no master row still
  // returns zeros.
  f.budget = f.posted = f.difference = Amount::fromYen(0);
  if (!access.allows(department)) {
    f.departmentLine = core::Access::noRightText();
    return f;
  }

  const QVariant deptName =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE %3 = ?")
                     .arg(bum::Bumonmei.sql(), bum::kTable.sql(), bum::code.sql()),
                 {department});
  // With no department row the line stays empty; the code is right-aligned to three places, so 7
  // shows as "  7".
  if (deptName.isValid())
    f.departmentLine =
        QStringLiteral("%1 %2").arg(department, 3).arg(DelSpace(deptName.toString()));

  QString name;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 = ?")
                       .arg(mk::FlgC.sql(), mk::FlgB.sql(), mk::科目名.sql(), mk::期首繰越.sql(),
                            mk::kTable.sql(), mk::B_ID.sql(), mk::code.sql()));
  q.addBind(department).addBind(code).execOrThrow();
  if (q.next()) {
    const int flgC = q.value(0).toInt();
    const bool balanceSheet = q.value(1).toInt() == 1;
    name = q.value(2).toString();
    const Amount opening = db::moneyFromSql(q.value(3));
    // Releases this query before sumOf runs its own queries.
    q.finish();
    const Amount debit = sumOf(den::Lkingaku, den::Lcode, department, code);
    const Amount credit = sumOf(den::Rkingaku, den::Rcode, department, code);
    // FlgC 1 takes credit minus debit, so credit 500 and debit 200 give 300; any other value takes
    // debit minus credit.
    f.posted = Amount::fromRaw(flgC == 1 ? checked::sub(credit.raw(), debit.raw())
                                         : checked::sub(debit.raw(), credit.raw()));
    if (balanceSheet) {
      f.budget = Amount::fromRaw(opening.raw());
      f.captions = {QStringLiteral("期首繰越"), QStringLiteral("増 減 額"),
                    QStringLiteral("残高合計")};
      // The difference here is the balance: an opening of 1,000 plus a posted 300 gives 1,300.
      f.difference = Amount::fromRaw(checked::add(f.budget.raw(), f.posted.raw()));
    } else {
      db::Query q2(db::AAA);
      q2.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? AND %6 = ?")
                            .arg(mk2::予算.sql(), mk2::科目名.sql(), mk2::kTable.sql(),
                                 mk2::B_ID.sql(), mk2::FlgC.sql(), mk2::code.sql()));
      q2.addBind(department).addBind(flgC).addBind(code).execOrThrow();
      // Without a budget row the budget stays zero and the name from the first master stays.
      if (q2.next()) {
        f.budget = Amount::fromRaw(db::moneyFromSql(q2.value(0)).raw());
        name = q2.value(1).toString();
      }
      f.difference = Amount::fromRaw(checked::sub(f.budget.raw(), f.posted.raw()));
    }
  }
  // The code is padded to five places; the name is empty when no master row matched.
  f.accountLine = QStringLiteral("%1 %2").arg(code, 5).arg(DelSpace(name));
  return f;
}

}  // namespace vouchers

#include "vouchers/BudgetInfo.h"

#include <QLocale>
#include <cmath>

#include "core/TextUtils.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

Amount sumOf(const char* side, int department, const QString& code) {
  const QString column = QString::fromLatin1(side);
  return db::moneyFromSql(
      db::scalar(db::AAA,
                 QStringLiteral("SELECT SUM(%1kingaku) FROM denpyou1 WHERE FlgT = ? AND %1Code = ?")
                     .arg(column),
                 {department, code}));
}

}  // namespace

QString BudgetFigures::figureText(const Amount& amount) {
  return QLocale(QLocale::English).toString(amount.yen());
}

BudgetFigures BudgetInfo::read(int department, const QString& code) {
  BudgetFigures f;
  f.captions = {QStringLiteral("予　　　算"), QStringLiteral("執　行　額"),
                QStringLiteral("差　　　異")};
  f.budget = f.posted = f.difference = Amount::fromYen(0);

  const QVariant deptName = db::scalar(
      db::AAA, QStringLiteral(R"(SELECT COALESCE("Bumonmei", '') FROM BUMON WHERE code = ?)"),
      {department});
  if (deptName.isValid())
    f.departmentLine =
        QStringLiteral("%1 %2").arg(department, 3).arg(DelSpace(deptName.toString()));

  QString name;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral(
      R"(SELECT "FlgC", "FlgB", "科目名", "期首繰越" FROM Mkamoku WHERE B_ID = ? AND code = ?)"));
  q.addBind(department).addBind(code).execOrThrow();
  if (q.next()) {
    const int flgC = q.value(0).toInt();
    const bool balanceSheet = q.value(1).toInt() == 1;
    name = q.value(2).toString();
    const Amount opening = db::moneyFromSql(q.value(3));
    q.finish();
    const Amount debit = sumOf("L", department, code);
    const Amount credit = sumOf("R", department, code);
    f.posted = Amount::fromRaw(flgC == 1 ? checked::sub(credit.raw(), debit.raw())
                                         : checked::sub(debit.raw(), credit.raw()));
    if (balanceSheet) {
      f.budget = Amount::fromRaw(opening.raw());
      f.captions = {QStringLiteral("期首繰越"), QStringLiteral("増 減 額"),
                    QStringLiteral("残高合計")};
      f.difference = Amount::fromRaw(checked::add(f.budget.raw(), f.posted.raw()));
    } else {
      db::Query q2(db::AAA);
      q2.prepareOrThrow(QStringLiteral(
          R"(SELECT "予算", "科目名" FROM Mkamoku2 WHERE B_ID = ? AND FlgC = ? AND code = ?)"));
      q2.addBind(department).addBind(flgC).addBind(code).execOrThrow();
      if (q2.next()) {
        f.budget = Amount::fromRaw(db::moneyFromSql(q2.value(0)).raw());
        name = q2.value(1).toString();
      }
      f.difference = Amount::fromRaw(checked::sub(f.budget.raw(), f.posted.raw()));
    }
  }
  f.accountLine = QStringLiteral("%1 %2").arg(code, 5).arg(DelSpace(name));
  return f;
}

}  // namespace vouchers

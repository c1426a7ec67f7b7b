#include "masters/ChartPropagation.h"

#include <QList>
#include <QStringList>

#include "core/journal/WorkAccounts.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace kamoku = core::tables::aaa::kamoku;
namespace kamoku2 = core::tables::aaa::kamoku2;
namespace mk = core::tables::aaa::Mkamoku;
namespace mk2 = core::tables::aaa::Mkamoku2;
namespace hojo = core::tables::aaa::hojokamoku;
namespace mhojo = core::tables::aaa::Mhojokamoku;
namespace bumon = core::tables::aaa::BUMON;

using core::tables::Column;
using core::tables::Table;

// The flags a per-department chart takes from the chart, in the chart's order.
const QList<Column> kFlags = {kamoku::FlgA, kamoku::FlgB, kamoku::FlgC, kamoku::FlgD, kamoku::FlgE,
                              kamoku::FlgF, kamoku::FlgG, kamoku::FlgH, kamoku::FlgI, kamoku::FlgJ};

constexpr int kAllDepartments = 999;
constexpr int kOutside = 1000;

QString quoted(const QList<Column>& columns, const QString& prefix = QString()) {
  QStringList out;
  for (const Column& c : columns) out << prefix + c.sql();
  return out.join(QStringLiteral(", "));
}

// The B_IDs the chart is copied into, in the order they are processed: every
// department code k of BUMON with k <= N + 1 (N the number of BUMON rows), then
// 999 and 1000.
QList<int> targetDepartments() {
  QList<int> codes;
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(bumon::code.sql(), bumon::kTable.sql()));
  while (q.next()) codes << q.value(0).toInt();
  const int n = int(codes.size());
  QList<int> targets;
  for (int code : codes)
    if (code >= 0 && code <= n + 1) targets << code;
  targets << kAllDepartments << kOutside;
  return targets;
}

// A chart table and the per-department table it is copied into.
struct ChartCopy {
  Table from;
  Table to;
  Column key;
  Column department;  // the B_ID of `to`
  QList<Column> copied;
};

// One chart table into its per-department table for one B_ID: existing rows
// take the copied columns, missing keys are appended. Keys are never NULL.
void copyRows(const ChartCopy& c, int department) {
  const QString k = c.key.sql();
  db::Query update(db::AAA);
  update
      .prepareOrThrow(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM %4 AS c WHERE c.%5 = "
                                     "%1.%5) WHERE %6 = ? AND %5 IN (SELECT %5 FROM %4)")
                          .arg(c.to.sql(), quoted(c.copied), quoted(c.copied, QStringLiteral("c.")),
                               c.from.sql(), k, c.department.sql()))
      .addBind(department)
      .execOrThrow();
  db::Query insert(db::AAA);
  insert
      .prepareOrThrow(
          QStringLiteral("INSERT INTO %1 (%5, %2, %3) SELECT ?, %2, %3 FROM %4 WHERE %2 IS "
                         "NOT NULL AND %2 NOT IN (SELECT %2 FROM %1 WHERE %5 = ? AND %2 IS "
                         "NOT NULL) ORDER BY %2")
              .arg(c.to.sql(), k, quoted(c.copied), c.from.sql(), c.department.sql()))
      .addBind(department)
      .addBind(department)
      .execOrThrow();
}

void deleteGone(const ChartCopy& c) {
  db::exec(db::AAA, QStringLiteral("DELETE FROM %1 WHERE %2 NOT IN (SELECT %2 FROM %3 WHERE %2 "
                                   "IS NOT NULL)")
                        .arg(c.to.sql(), c.key.sql(), c.from.sql()));
}

// "h.kamoku_CD = <table>.kamoku_CD AND h.hojo_CD = <table>.hojo_CD": the
// chart's sub-account h that a per-department row of <table> stands for.
QString sameSubAccount(const QString& table) {
  return QStringLiteral("h.%1 = %3.%4 AND h.%2 = %3.%5")
      .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), table, mhojo::kamoku_CD.sql(),
           mhojo::hojo_CD.sql());
}

// Sub-accounts of the chart into one department: missing rows appended, the
// others take the chart's name unless keepOwnNames and the row's own name is
// kept (non-empty, hojo_CD below "900" as text).
void copySubAccounts(int department, bool keepOwnNames) {
  const QString same = sameSubAccount(mhojo::kTable.sql());
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 = (SELECT h.%3 FROM %4 AS h WHERE %5) WHERE %6 = ? "
                          "AND EXISTS (SELECT 1 FROM %4 AS h WHERE %5) AND NOT (? = 1 AND "
                          "IFNULL(%2, '') <> '' AND %7 < '900')")
               .arg(mhojo::kTable.sql(), mhojo::補助科目名.sql(), hojo::補助科目名.sql(),
                    hojo::kTable.sql(), same, mhojo::B_ID.sql(), mhojo::hojo_CD.sql()),
           {department, keepOwnNames ? 1 : 0});
  db::exec(db::AAA,
           QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT ?, h.%6, h.%7, h.%8 FROM %9 AS h "
                          "WHERE h.%6 IS NOT NULL AND h.%7 IS NOT NULL AND NOT EXISTS (SELECT 1 "
                          "FROM %1 AS m WHERE m.%2 = ? AND m.%3 = h.%6 AND m.%4 = h.%7) ORDER BY "
                          "h.%6, h.%7")
               .arg(mhojo::kTable.sql(), mhojo::B_ID.sql(), mhojo::kamoku_CD.sql(),
                    mhojo::hojo_CD.sql(), mhojo::補助科目名.sql(), hojo::kamoku_CD.sql(),
                    hojo::hojo_CD.sql(), hojo::補助科目名.sql(), hojo::kTable.sql()),
           {department, department});
}

const QString kProgressCaption = QStringLiteral("科目の設定");

}  // namespace

QString ChartPropagation::failureMessage() {
  return QStringLiteral("勘定科目を各部門へ反映できませんでしたので、元に戻しました。");
}

ChartPropagation::Result ChartPropagation::run(bool locked) {
  if (locked) return Result::Locked;
  try {
    {
      db::Transaction t(db::AAA);
      propagate();
      core::ui().progressEnd();
      t.commit();
    }
    // The work accounts follow department 1, as after choosing it in the menu.
    core::WorkAccounts::copyToWork(1);
  } catch (const db::DbError& e) {
    core::ui().progressEnd();
    core::ui().error(core::writeFailureText(failureMessage(), e, {}));
    return Result::Failed;
  }
  return Result::Done;
}

void ChartPropagation::propagate() {
  const QList<int> targets = targetDepartments();
  const int maximum = int(targets.size()) - 1;

  // One pass over the departments per table, then the codes that are gone.
  const auto copyTable = [&](const ChartCopy& c) {
    core::ui().progressStart(kProgressCaption, maximum);
    for (int i = 0; i < targets.size(); ++i) {
      core::ui().progressStep(i);
      copyRows(c, targets[i]);
    }
    core::ui().progressEnd();
    deleteGone(c);
  };
  copyTable(
      {kamoku::kTable, mk::kTable, kamoku::code, mk::B_ID, QList<Column>{kamoku::科目名} + kFlags});
  copyTable({kamoku2::kTable, mk2::kTable, kamoku2::SNo, mk2::B_ID,
             QList<Column>{kamoku2::code, kamoku2::科目名} + kFlags});

  core::ui().progressStart(kProgressCaption, maximum);
  for (int i = 0; i < targets.size(); ++i) {
    core::ui().progressStep(i);
    const int department = targets[i];
    const bool pseudo = department == kAllDepartments || department == kOutside;
    copySubAccounts(department, departmentNames_ && !pseudo);
  }
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 AS h WHERE %3)")
               .arg(mhojo::kTable.sql(), hojo::kTable.sql(), sameSubAccount(mhojo::kTable.sql())));
  // Sub-accounts of accounts that are gone or no longer carry sub-accounts;
  // their department rows follow at the next run.
  db::exec(db::AAA, QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 AS k WHERE "
                                   "k.%3 = %1.%4 AND k.%5 = 1)")
                        .arg(hojo::kTable.sql(), kamoku::kTable.sql(), kamoku::code.sql(),
                             hojo::kamoku_CD.sql(), kamoku::FlgD.sql()));
}

}  // namespace masters

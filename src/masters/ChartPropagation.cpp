#include "masters/ChartPropagation.h"

#include <QList>
#include <QStringList>

#include "core/TDM.h"
#include "core/Ui.h"
#include "core/WorkAccounts.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

const QStringList kFlags = {QStringLiteral("FlgA"), QStringLiteral("FlgB"), QStringLiteral("FlgC"),
                            QStringLiteral("FlgD"), QStringLiteral("FlgE"), QStringLiteral("FlgF"),
                            QStringLiteral("FlgG"), QStringLiteral("FlgH"), QStringLiteral("FlgI"),
                            QStringLiteral("FlgJ")};

constexpr int kAllDepartments = 999;
constexpr int kOutside = 1000;

QString quoted(const QStringList& names, const QString& prefix = QString()) {
  QStringList out;
  for (const QString& n : names) out << prefix + db::quoteId(n);
  return out.join(QStringLiteral(", "));
}

// The B_IDs the chart is copied into, in the order they are processed: every
// department code k of BUMON with k <= N + 1 (N the number of BUMON rows), then
// 999 and 1000.
QList<int> targetDepartments() {
  QList<int> codes;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT \"code\" FROM \"BUMON\" ORDER BY \"code\""));
  while (q.next()) codes << q.value(0).toInt();
  const int n = int(codes.size());
  QList<int> targets;
  for (int code : codes)
    if (code >= 0 && code <= n + 1) targets << code;
  targets << kAllDepartments << kOutside;
  return targets;
}

// One chart table into its per-department table for one B_ID: existing rows
// take the copied columns, missing keys are appended. Keys are never NULL.
void copyRows(const QString& from, const QString& to, const QString& key, const QStringList& copied,
              int department) {
  const QString k = db::quoteId(key);
  QStringList sets;
  for (const QString& c : copied) sets << db::quoteId(c);
  db::Query update(db::AAA);
  update
      .prepareOrThrow(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM %4 AS c WHERE c.%5 = "
                                     "%1.%5) WHERE \"B_ID\" = ? AND %5 IN (SELECT %5 FROM %4)")
                          .arg(db::quoteId(to), sets.join(QStringLiteral(", ")),
                               quoted(copied, QStringLiteral("c.")), db::quoteId(from), k))
      .addBind(department)
      .execOrThrow();
  db::Query insert(db::AAA);
  insert
      .prepareOrThrow(
          QStringLiteral("INSERT INTO %1 (\"B_ID\", %2, %3) SELECT ?, %2, %3 FROM %4 WHERE %2 IS "
                         "NOT NULL AND %2 NOT IN (SELECT %2 FROM %1 WHERE \"B_ID\" = ? AND %2 IS "
                         "NOT NULL) ORDER BY %2")
              .arg(db::quoteId(to), k, quoted(copied), db::quoteId(from)))
      .addBind(department)
      .addBind(department)
      .execOrThrow();
}

void deleteGone(const QString& from, const QString& to, const QString& key) {
  const QString k = db::quoteId(key);
  db::exec(db::AAA, QStringLiteral("DELETE FROM %1 WHERE %2 NOT IN (SELECT %2 FROM %3 WHERE %2 "
                                   "IS NOT NULL)")
                        .arg(db::quoteId(to), k, db::quoteId(from)));
}

// Sub-accounts of the chart into one department: missing rows appended, the
// others take the chart's name unless keepOwnNames and the row's own name is
// kept (non-empty, hojo_CD below "900" as text).
void copySubAccounts(int department, bool keepOwnNames) {
  db::exec(db::AAA,
           QStringLiteral(
               "UPDATE \"Mhojokamoku\" SET \"補助科目名\" = (SELECT h.\"補助科目名\" FROM "
               "\"hojokamoku\" AS h WHERE h.\"kamoku_CD\" = \"Mhojokamoku\".\"kamoku_CD\" AND "
               "h.\"hojo_CD\" = \"Mhojokamoku\".\"hojo_CD\") WHERE \"B_ID\" = ? AND EXISTS "
               "(SELECT 1 FROM \"hojokamoku\" AS h WHERE h.\"kamoku_CD\" = "
               "\"Mhojokamoku\".\"kamoku_CD\" AND h.\"hojo_CD\" = \"Mhojokamoku\".\"hojo_CD\") "
               "AND NOT (? = 1 AND IFNULL(\"補助科目名\", '') <> '' AND \"hojo_CD\" < '900')"),
           {department, keepOwnNames ? 1 : 0});
  db::exec(db::AAA,
           QStringLiteral("INSERT INTO \"Mhojokamoku\" (\"B_ID\", \"kamoku_CD\", \"hojo_CD\", "
                          "\"補助科目名\") SELECT ?, h.\"kamoku_CD\", h.\"hojo_CD\", "
                          "h.\"補助科目名\" FROM \"hojokamoku\" AS h WHERE h.\"kamoku_CD\" IS NOT "
                          "NULL AND h.\"hojo_CD\" IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                          "\"Mhojokamoku\" AS m WHERE m.\"B_ID\" = ? AND m.\"kamoku_CD\" = "
                          "h.\"kamoku_CD\" AND m.\"hojo_CD\" = h.\"hojo_CD\") ORDER BY "
                          "h.\"kamoku_CD\", h.\"hojo_CD\""),
           {department, department});
}

const QString kProgressCaption = QStringLiteral("科目の設定");

}  // namespace

QString ChartPropagation::failureMessage() {
  return QStringLiteral("勘定科目を各部門へ反映できませんでしたので、元に戻しました。");
}

ChartPropagation::Result ChartPropagation::run() {
  if (DM().DataLock == 1) return Result::Locked;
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
    core::ui().error(failureMessage() + QLatin1Char('\n') + e.message());
    return Result::Failed;
  }
  return Result::Done;
}

void ChartPropagation::propagate() {
  const QList<int> targets = targetDepartments();
  const int maximum = int(targets.size()) - 1;

  // One pass over the departments per table, then the codes that are gone.
  const auto copyTable = [&](const QString& from, const QString& to, const QString& key,
                             const QStringList& columns) {
    core::ui().progressStart(kProgressCaption, maximum);
    for (int i = 0; i < targets.size(); ++i) {
      core::ui().progressStep(i);
      copyRows(from, to, key, columns, targets[i]);
    }
    core::ui().progressEnd();
    deleteGone(from, to, key);
  };
  copyTable(QStringLiteral("kamoku"), QStringLiteral("Mkamoku"), QStringLiteral("code"),
            QStringList{QStringLiteral("科目名")} + kFlags);
  copyTable(QStringLiteral("kamoku2"), QStringLiteral("Mkamoku2"), QStringLiteral("SNo"),
            QStringList{QStringLiteral("code"), QStringLiteral("科目名")} + kFlags);

  core::ui().progressStart(kProgressCaption, maximum);
  for (int i = 0; i < targets.size(); ++i) {
    core::ui().progressStep(i);
    const int department = targets[i];
    const bool pseudo = department == kAllDepartments || department == kOutside;
    copySubAccounts(department, departmentNames_ && !pseudo);
  }
  db::exec(db::AAA, QStringLiteral(
                        "DELETE FROM \"Mhojokamoku\" WHERE NOT EXISTS (SELECT 1 FROM "
                        "\"hojokamoku\" AS h WHERE h.\"kamoku_CD\" = \"Mhojokamoku\".\"kamoku_CD\" "
                        "AND h.\"hojo_CD\" = \"Mhojokamoku\".\"hojo_CD\")"));
  // Sub-accounts of accounts that are gone or no longer carry sub-accounts;
  // their department rows follow at the next run.
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM \"hojokamoku\" WHERE NOT EXISTS (SELECT 1 FROM "
                          "\"kamoku\" AS k WHERE k.\"code\" = \"hojokamoku\".\"kamoku_CD\" "
                          "AND k.\"FlgD\" = 1)"));
}

}  // namespace masters

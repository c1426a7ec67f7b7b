/*
 * Runs the closing steps of the department register on the open data set, and writes nothing when
 * it is locked. cleanUp compacts the BUMON codes of a newly made table, keeps at least department
 * 1 and lets DepartmentStructure bring the anbunwari columns in line with the rows, all before one
 * commit. setUp optionally fills kamoku from a template chart opened read-only, then marks every
 * BUMON row. departmentWithoutLevel and templateFolder only read.
 */
#include "masters/DepartmentSetup.h"

#include <QStringList>
#include <array>
#include <utility>

#include "core/services/Ui.h"
#include "core/storage/TemplateCharts.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "masters/DepartmentStructure.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace bumon = core::tables::aaa::BUMON;
namespace kamoku = core::tables::aaa::kamoku;

}  // namespace

DepartmentSetup::DepartmentSetup(core::OpenDataSet dataSet) : ds_(std::move(dataSet)) {}

void DepartmentSetup::cleanUp(bool newTable) {
  if (ds_.locked) return;
  db::Transaction tx(db::AAA);
  if (newTable) {
    // Only department rows (code above 0) with neither a level nor a name are deleted; the total
    // row 0 is excluded by the condition.
    db::exec(db::AAA, QStringLiteral("DELETE FROM %1 WHERE %2 > 0 AND %3 IS NULL AND (%4 IS NULL "
                                     "OR %4 = '')")
                          .arg(bumon::kTable.sql(), bumon::code.sql(), bumon::F4.sql(),
                               bumon::Bumonmei.sql()));
    // Example: codes 2, 5, 7 left after the delete become 1, 2, 3; a code already in its place,
    // such as 1 in 1, 4, is not updated.
    QList<int> codes;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > 0 ORDER BY %1")
                      .arg(bumon::code.sql(), bumon::kTable.sql()));
    while (q.next()) codes << q.value(0).toInt();
    // Ascending: each new code is at most the old one and already free.
    for (int i = 0; i < codes.size(); ++i)
      if (codes[i] != i + 1)
        db::exec(db::AAA,
                 QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                     .arg(bumon::kTable.sql(), bumon::code.sql()),
                 {i + 1, codes[i]});
  }
  // Runs with or without the clean-up, so a register without department rows gets department 1
  // here.
  if (db::scalar(db::AAA, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > 0")
                              .arg(bumon::kTable.sql(), bumon::code.sql()))
          .toInt() == 0)
    db::exec(db::AAA, QStringLiteral("INSERT INTO %1 (%2) VALUES (1)")
                          .arg(bumon::kTable.sql(), bumon::code.sql()));
  // Inside the open transaction, so the ratio columns are checked against the row count as changed
  // above.
  DepartmentStructure(ds_).checkAnbunwari();
  tx.commit();
}

std::optional<int> DepartmentSetup::departmentWithoutLevel() const {
  const QVariant code = db::scalar(
      db::AAA, QStringLiteral("SELECT %1 FROM %2 WHERE %1 > 0 AND (%3 IS NULL OR %3 <= 0) ORDER "
                              "BY %1 LIMIT 1")
                   .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::F4.sql()));
  if (code.isNull()) return std::nullopt;
  return code.toInt();
}

QString DepartmentSetup::templateFolder(int item) const {
  // Item 1 gives the second template and any other value the first.
  return core::TemplateCharts::folder(ds_.homeDir, item == 1 ? 2 : 1);
}

bool DepartmentSetup::setUp(const QString& folder) {
  // A locked data set reports success without writing.
  if (ds_.locked) return true;
  const std::array fields{kamoku::code, kamoku::科目名, kamoku::FlgA, kamoku::FlgB, kamoku::FlgC,
                          kamoku::FlgD, kamoku::FlgE,   kamoku::FlgF, kamoku::FlgG, kamoku::FlgH};
  QStringList quoted;
  for (const core::tables::Column& f : fields) quoted << f.sql();
  try {
    db::FolderConnection chart;
    if (!folder.isEmpty()) {
      core::TemplateCharts::ensure(ds_.homeDir);
      QString error;
      chart = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly, &error);
      // The template must open and hold a kamoku table; nothing has been written yet when false is
      // returned.
      if (!chart.isOpen() || !db::tableExists(chart.name(), kamoku::kTable.name())) {
        core::ui().error(QStringLiteral("雛形科目を読めません。\n") + folder + u'\n' + error);
        return false;
      }
    }
    db::Transaction tx(db::AAA);
    if (chart.isOpen()) {
      db::Query insert(db::AAA);
      insert.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(kamoku::kTable.sql(), quoted.join(u','),
                                     QStringLiteral("?,").repeated(int(fields.size()) - 1) + u'?'));
      db::Query rows(chart.name());
      rows.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(quoted.join(u','), kamoku::kTable.sql(), kamoku::code.sql()));
      while (rows.next()) {
        // Values are bound by position, which matches because the SELECT lists the same fields in
        // the same order.
        for (int i = 0; i < int(fields.size()); ++i) insert.bind(i, rows.value(i));
        insert.execOrThrow();
      }
    }
    // Set on every BUMON row, and only after the copy, so a copy that throws never reaches the
    // marks.
    db::exec(db::AAA, QStringLiteral("UPDATE %1 SET %2 = 1, %3 = NULL")
                          .arg(bumon::kTable.sql(), bumon::F12.sql(), bumon::F3.sql()));
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().error(QStringLiteral("雛形科目を設定できませんでした。\n") + e.message());
    return false;
  }
  return true;
}

}  // namespace masters

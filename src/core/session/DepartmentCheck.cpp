/*
 * Checks and selects a department, converts clear department passwords to hashes, and copies the
 * data set's head into the work folder's print head. run is the full check. It first tests the
 * department through departmentAllowed, then copies the department row into TDM's fields. It then
 * calls refillPrintHead and takes the returned PM1, PM2 and 会計期首. Last, for a summary department,
 * it may open the merge dialog and tests access to every department summed into it.
 */
#include "core/session/DepartmentCheck.h"

#include <QSqlRecord>
#include <array>

#include "core/journal/WorkJournal.h"
#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_head.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

namespace core {
namespace {

namespace bumon = core::tables::aaa::BUMON;
namespace head = core::tables::aaa::head;
namespace whead = core::tables::www::head;

// Name under which the merge dialog is looked up in the screen registry.
const QString kMergeDialog = QStringLiteral("Theigou");

const QString kHashColumn = QStringLiteral("F2Hash");

// NULL counts as 0 rather than as a missing value.
int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// NULL, an empty string and an empty byte array count as empty. A number, including 0, never does.
bool isEmptyValue(const QVariant& v) {
  if (v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return false;
}

// The first row of a table as stored (no conversion), or an empty record.
QSqlRecord storedRow(const QString& connection, const QString& table, qint64* rowid = nullptr) {
  db::Query q(connection);
  // rowid is read as the first column so it can be taken off the record. Sorting by rowid makes
  // the result the oldest row.
  q.execOrThrow(QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 ORDER BY rowid LIMIT 1")
                    .arg(db::quoteId(table)));
  if (!q.next()) return QSqlRecord();
  QSqlRecord r = q.record();
  if (rowid) *rowid = r.value(0).toLongLong();
  // With rowid removed, the record holds only the table's own columns, looked up by name.
  r.remove(0);
  return r;
}

}  // namespace

// Gives 0 when no dialog is registered under that name or the opener returns nothing.
int showMergeDialog() { return screens().open(kMergeDialog).value_or(0); }

void prepareDepartmentPasswords() {
  db::Transaction t(db::AAA);
  if (!db::hasColumn(db::AAA, bumon::kTable.name(), kHashColumn))
    db::addColumn(db::AAA, bumon::kTable.name(), kHashColumn, QStringLiteral("VARCHAR(200)"));
  db::Query clear(db::AAA);
  // Selects only rows with F2 set and no hash yet, so a second run converts nothing again.
  clear.execOrThrow(
      QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %4 IS NULL")
          .arg(bumon::code.sql(), bumon::F2.sql(), bumon::kTable.sql(), db::quoteId(kHashColumn)));
  // All matches are collected before any UPDATE, so the table is not written while the SELECT is
  // still being read.
  QList<QPair<int, QString>> found;
  while (clear.next()) found.append({clear.value(0).toInt(), clear.value(1).toString()});
  // For example, F2 '1234' becomes F2 = 1 with F2Hash = the hash of "1234".
  for (const auto& [code, text] : found)
    db::exec(
        db::AAA,
        QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ? WHERE %4 = ?")
            .arg(bumon::kTable.sql(), bumon::F2.sql(), db::quoteId(kHashColumn), bumon::code.sql()),
        {core::PasswordHash::make(text), code});
  t.commit();
}

bool departmentPasswordAccepted(const QVariant& F2Hash, const QString& loginText) {
  const QString hash = F2Hash.toString();
  // An empty or NULL hash lets only an empty login text pass.
  if (hash.isEmpty()) return loginText.isEmpty();
  return core::PasswordHash::matches(hash, loginText);
}

DataHead refillPrintHead(const QString& houjinMei, const QString& bumonName) {
  static const QStringList always = core::tables::names(
      std::array{whead::職印１, whead::職印２, whead::職印３, whead::職印４, whead::職印５,
                 whead::image1, whead::image2, whead::image3, whead::image4, whead::image5});
  const QSqlRecord data = storedRow(db::AAA, head::kTable.name());

  db::Transaction t(db::WWW);
  qint64 rowid = -1;
  const QSqlRecord work = storedRow(db::WWW, whead::kTable.name(), &rowid);
  db::RecordWriter writer(db::WWW, whead::kTable.name());
  QStringList columns;
  QVariantList values;
  for (const db::ColumnInfo& c : writer.layout().columns) {
    // With no work row, every column starts as NULL and is filled only from the data head.
    QVariant v = work.isEmpty() ? QVariant() : work.value(c.name);
    const bool fromData = data.contains(c.name);
    // A work value is kept unless it is empty or is a seal or image column. Columns missing from
    // the data head keep the work value.
    if (fromData && (isEmptyValue(v) || always.contains(c.name))) v = data.value(c.name);
    if (c.name == whead::法人名.name()) v = writer.convert(c.name, houjinMei);
    if (c.name == whead::施設名.name()) v = writer.convert(c.name, bumonName);
    // 会計期首 always comes from the data head, and becomes NULL when that head lacks the column.
    if (c.name == whead::会計期首.name()) v = fromData ? data.value(c.name) : QVariant();
    columns << db::quoteId(c.name);
    // Empty values are written as NULL, so an empty string is never stored.
    values << (isEmptyValue(v) ? QVariant() : v);
  }
  if (rowid < 0) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::exec(db::WWW,
             QStringLiteral("INSERT INTO %3 (%1) VALUES (%2)")
                 .arg(columns.join(u','), marks.join(u','), whead::kTable.sql()),
             values);
  } else {
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
    // The rowid is bound last, after all the SET values, to fill the WHERE.
    values << rowid;
    db::exec(db::WWW,
             QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                 .arg(whead::kTable.sql(), sets.join(u',')),
             values);
  }
  t.commit();

  DataHead h;
  h.PM1 = intOf(data.value(head::PM1.name()));
  h.PM2 = intOf(data.value(head::PM2.name()));
  h.kaikeiKisyu = db::dateFromSql(data.value(head::会計期首.name()));
  return h;
}

// An unknown code is refused without a message. With Bchk, F1 must be 1.
bool departmentAllowed(TDM& dm, bool Bchk, int code) {
  const std::optional<QSqlRecord> row = dm.bumonRow(code);
  if (!row) return false;
  if (Bchk && intOf(row->value(bumon::F1.name())) != 1) {
    ui().information(kNotInput);
    return false;
  }
  if (!dm.access().allows(code)) {
    ui().information(kNoRight);
    return false;
  }
  return true;
}

bool run(TDM& dm, bool Bchk, int code, DepartmentCheckOptions options) {
  dm.countBumon();
  if (!departmentAllowed(dm, Bchk, code)) return false;
  // departmentAllowed has just found this row, so it is present.
  const std::optional<QSqlRecord> row = dm.bumonRow(code);
  const QVariant F1 = row->value(bumon::F1.name());
  dm.BumonF1 = intOf(F1);
  dm.BumonLevel = intOf(row->value(bumon::F4.name()));
  // F1 = 1 gives mode 1; any other F1 gives mode 0, a summary department.
  dm.BumonMode = intOf(F1) == 1 ? 1 : 0;
  dm.CurBumonCode = code;
  dm.CurBumonStr = QString::number(code);
  dm.CurBumonName = ZenSpaceTrim(row->value(bumon::Bumonmei.name()).toString());
  dm.SelBumonCode = code;
  // Set before the print-head refill, so 施設名 becomes "自動按分". Mode 999 also skips both mode-0 steps
  // below.
  if (options.apportionment) {
    dm.CurBumonName = kAutomatic;
    dm.BumonMode = 999;
  }
  // The fields set above stay set even when a later step returns false.
  const DataHead head = refillPrintHead(dm.HoujinMei, dm.CurBumonName);
  dm.RenbanMode = head.PM1;
  dm.SeirekiMode = head.PM2;
  dm.KaikeiKisyu = head.kaikeiKisyu;
  // A result of 1 means the dialog was cancelled, so the department is not taken.
  if (dm.BumonMode == 0 && !options.withoutMergeDialog && screens().has(kMergeDialog) &&
      showMergeDialog() == 1)
    return false;
  // A summary department shows the books of every department summed into it:
  // each of them must be open to the login.
  if (dm.BumonMode == 0 && !dm.access().allowsEach(WorkJournal::chosenDepartments())) {
    ui().information(kNoRight);
    return false;
  }
  return true;
}

}  // namespace core

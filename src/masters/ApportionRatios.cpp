/*
 * Keeps the anbunwari table of per-mille apportionment ratios in the 'AAA' database, taking its
 * department columns from BUMON and its account rows from the chart (kamoku). Readers build SQL
 * from the table helpers and read rows in code order. Writers go through write(), which puts each
 * change in one 'AAA' transaction and shows any engine error. Most writers check the locked flag
 * given at construction, and some of them warn the user when it is set. Every 合計 is recomputed
 * with storeTotals(inputSum()), so it only ever counts input departments' columns, and only
 * departments whose column exists in the table take part.
 */
#include "masters/ApportionRatios.h"

#include <QSet>

#include "core/services/CsvReader.h"
#include "core/services/FieldText.h"
#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/TableCsv.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace an = core::tables::aaa::anbunwari;
namespace kamoku = core::tables::aaa::kamoku;
namespace bumon = core::tables::aaa::BUMON;

// The unquoted name, for the layout and existence helpers; SQL text uses an::kTable.sql() instead.
const QString kTable = an::kTable.name();
// Accounts that take a row: statement classes 2, 3 and 4.
const QString kChartRows = QStringLiteral("%1 IN (2, 3, 4) AND %2 IS NOT NULL")
                               .arg(kamoku::FlgB.sql(), kamoku::code.sql());
// "UPDATE "anbunwari" SET "合計" = %1 WHERE "FlgA" = 0": the totals of the
// rows that take ratios, %1 the sum of the input departments' columns.
QString storeTotals(const QString& sum) {
  // Callers may append more conditions; storeTotal adds " AND code = ?". With input departments 1
  // and 3, a row holding 600 in bumon1 and an empty bumon3 gets 合計 600.
  return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = 0")
      .arg(an::kTable.sql(), an::合計.sql(), sum, an::FlgA.sql());
}

// Runs a write in one 'AAA' transaction; an engine error is shown (everything
// rolled back) and gives false.
template <class Body>
bool write(Body&& body) {
  try {
    db::Transaction tx(db::AAA);
    body();
    // Commit is reached only when body returns normally; only db::DbError is caught here, so any
    // other exception passes to the caller.
    tx.commit();
    return true;
  } catch (const db::DbError& e) {
    core::ui().error(
        core::writeFailureText(QStringLiteral("配分比率を保存できませんでした。"), e, {}));
    return false;
  }
}

// A NULL cell stays empty rather than becoming 0, so an untouched ratio can be told apart from a
// typed 0.
std::optional<qint64> optionalNumber(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// The account-selection columns of the chart that the CSV exchange carries.
core::TableRef selectionTable() {
  // The columns are code, 科目名 and the 21 columns A00 to A20: i runs 0 to 20, zero-padded to two
  // digits, so 5 gives "A05".
  core::TableRef ref{db::AAA, kamoku::kTable.name(), {}, {}, {}, {}, {}};
  ref.fields.append({kamoku::code.name(), {}});
  ref.fields.append({kamoku::科目名.name(), {}});
  for (int i = 0; i <= 20; ++i)
    ref.fields.append({QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), {}});
  return ref;
}

}  // namespace

bool ApportionRatios::locked() const { return locked_; }

// Unlike the silent locked() checks elsewhere, this one also shows the locked message.
bool ApportionRatios::refuseWhenLocked() const {
  if (!locked()) return false;
  core::ui().warning(core::OpenDataSet::lockedText());
  return true;
}

// Department 0, the one being split, is excluded by code > 0. A department added to BUMON after
// anbunwari was made has no column, so it is skipped until recreate(). It counts as an input
// department only when F1 is non-null and equal to 1.
QList<ApportionRatios::Department> ApportionRatios::departments() const {
  const db::TableLayout layout = db::tableLayout(db::AAA, kTable);
  QList<Department> out;
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 > 0 ORDER BY %1")
          .arg(bumon::code.sql(), bumon::Bumonmei.sql(), bumon::F1.sql(), bumon::kTable.sql()));
  while (q.next()) {
    Department d;
    d.code = q.value(0).toInt();
    d.column = columnOf(d.code);
    if (!layout.has(d.column)) continue;
    d.title = ZenSpaceTrim(q.value(1).toString());
    d.input = !q.value(2).isNull() && q.value(2).toInt() == 1;
    out.append(d);
  }
  return out;
}

// coalesce makes empty cells count as 0. With no input department the expression is "0", so the
// SQL stays valid and every posting total becomes 0.
QString ApportionRatios::inputSum() const {
  QStringList terms;
  for (const Department& d : departments())
    if (d.input) terms << QStringLiteral("coalesce(%1, 0)").arg(db::quoteId(d.column));
  return terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" + "));
}

// The existence check comes first, so a missing table gives false instead of a query on a missing
// table.
bool ApportionRatios::hasRows() const {
  return db::tableExists(db::AAA, kTable) &&
         !db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(an::kTable.sql()))
              .isNull();
}

QString ApportionRatios::firstCode() const {
  if (!db::tableExists(db::AAA, kTable)) return QString();
  return db::scalar(db::AAA, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1")
                                 .arg(an::code.sql(), an::kTable.sql()))
      .toString();
}

// The four fixed columns come first, so department i is read at value(4 + i). A NULL FlgA leaves
// flgA empty, and that row is then not a posting row.
QList<ApportionRatios::Row> ApportionRatios::rows() const {
  QList<Row> out;
  if (!db::tableExists(db::AAA, kTable)) return out;
  const QList<Department> deps = departments();
  QStringList select{an::code.sql(), an::科目名.sql(), an::FlgA.sql(), an::合計.sql()};
  for (const Department& d : deps) select << db::quoteId(d.column);
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(select.join(QStringLiteral(", ")), an::kTable.sql(), an::code.sql()));
  while (q.next()) {
    Row r;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    if (!q.value(2).isNull()) r.flgA = q.value(2).toInt();
    r.total = optionalNumber(q.value(3));
    for (int i = 0; i < deps.size(); ++i) r.ratios.append(optionalNumber(q.value(4 + i)));
    out.append(r);
  }
  return out;
}

// The department codes are read before the transaction, and the fill runs afterwards as its own
// transaction. If the fill fails, the new table stays without rows.
bool ApportionRatios::recreate() {
  if (refuseWhenLocked()) return false;
  QList<int> codes;
  {
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > 0 ORDER BY %1")
                      .arg(bumon::code.sql(), bumon::kTable.sql()));
    while (q.next()) codes << q.value(0).toInt();
  }
  const bool made = write([&] {
    db::dropTable(db::AAA, kTable);
    db::runScript(db::AAA,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 VARCHAR(5), %3 VARCHAR(40), %4 "
                                 "INTEGER, %5 INTEGER, %6 INTEGER, %7 INTEGER, PRIMARY KEY (%2));")
                      .arg(an::kTable.sql(), an::code.sql(), an::科目名.sql(), an::FlgA.sql(),
                           an::FlgB.sql(), an::FlgC.sql(), an::合計.sql()));
    // Every department with code > 0 gets a column, summary departments included.
    for (int code : codes)
      db::addColumn(db::AAA, kTable, columnOf(code), QStringLiteral("INTEGER"));
  });
  return made && fillFromChart();
}

bool ApportionRatios::fillFromChart() {
  // Unlike recreate(), this refuses silently when locked.
  if (locked() || !db::tableExists(db::AAA, kTable)) return false;
  return write([&] {
    // The existing rows are updated first: 科目名 and FlgA are refreshed from the chart for codes the
    // chart has with FlgB 2, 3 or 4.
    db::exec(db::AAA, QStringLiteral("UPDATE %2 SET "
                                     "%3 = (SELECT k.%3 FROM %4 k WHERE k.%5 = %2.%5), "
                                     "%6 = (SELECT k.%6 FROM %4 k WHERE k.%5 = %2.%5) "
                                     "WHERE %5 IN (SELECT %5 FROM %4 WHERE %1)")
                          .arg(kChartRows, an::kTable.sql(), an::科目名.sql(), kamoku::kTable.sql(),
                               an::code.sql(), an::FlgA.sql()));
    // The missing rows are appended next. "IS NOT NULL" in the subquery is needed because NOT IN
    // against a list holding a NULL matches no row, which would stop every insert.
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO %2 (%3, %4, %5) "
                            "SELECT %3, %4, %5 FROM %6 WHERE %1 AND "
                            "%3 NOT IN (SELECT %3 FROM %2 WHERE %3 IS NOT NULL) ORDER BY %3")
                 .arg(kChartRows, an::kTable.sql(), an::code.sql(), an::科目名.sql(),
                      an::FlgA.sql(), kamoku::kTable.sql()));
  });
}

// An unknown department code or a summary department gives false. A code that is not a posting row
// matches nothing in the UPDATE, yet the write still returns true.
bool ApportionRatios::setRatio(const QString& code, int department, std::optional<qint64> value) {
  if (locked()) return false;
  for (const Department& d : departments()) {
    if (d.code != department) continue;
    if (!d.input) return false;
    return write([&] {
      db::exec(db::AAA,
               QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = 0")
                   .arg(an::kTable.sql(), db::quoteId(d.column), an::code.sql(), an::FlgA.sql()),
               {value ? QVariant(*value) : QVariant(), code});
    });
  }
  return false;
}

bool ApportionRatios::storeTotal(const QString& code) {
  if (locked()) return false;
  return write([&] {
    db::exec(db::AAA, storeTotals(inputSum()) + QStringLiteral(" AND %1 = ?").arg(an::code.sql()),
             {code});
  });
}

// Recomputes 合計 of every posting row at once. storeTotal does the same for a single row.
bool ApportionRatios::recalc() {
  if (locked()) return false;
  return write([&] { db::exec(db::AAA, storeTotals(inputSum())); });
}

bool ApportionRatios::copyDown(const QString& code) {
  if (refuseWhenLocked()) return false;
  QStringList sets;
  QStringList columns;
  for (const Department& d : departments())
    if (d.input) columns << db::quoteId(d.column);
  // With no input columns there is nothing to copy, so only the totals are recomputed.
  if (columns.isEmpty()) return recalc();
  for (const QString& c : columns)
    sets << QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 = ?)")
                .arg(c, an::kTable.sql(), an::code.sql());
  // One bind per SET subquery comes first, then one for the WHERE. With two input columns the
  // binds are [code, code, code], in placeholder order.
  QVariantList binds;
  for (int i = 0; i < columns.size(); ++i) binds << code;
  binds << code;
  return write([&] {
    // The source row's values are read before any row changes: its own code is
    // not among the rows written.
    db::exec(
        db::AAA,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = 0 AND %4 > ?")
            .arg(an::kTable.sql(), sets.join(QStringLiteral(", ")), an::FlgA.sql(), an::code.sql()),
        binds);
    // Totals are recomputed for every posting row, not only the copied ones. Codes are compared as
    // text, so "1000" sorts before "200".
    db::exec(db::AAA, storeTotals(inputSum()));
  });
}

// This does not check locked; it runs in the caller's transaction.
QList<ApportionRatios::Department> ApportionRatios::clearSummaryColumns() {
  QList<Department> cleared;
  if (!db::tableExists(db::AAA, kTable)) return cleared;
  QStringList sets;
  for (const Department& d : departments()) {
    if (d.input) continue;
    const QString c = db::quoteId(d.column);
    // Only departments whose column holds a non-zero value are reported, but every summary column
    // is added to the SET list.
    if (!db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM %1 WHERE coalesce(%2, 0) <> 0 LIMIT 1")
                                 .arg(an::kTable.sql(), c))
             .isNull())
      cleared << d;
    sets << QStringLiteral("%1 = NULL").arg(c);
  }
  // When no summary column holds a non-zero value, nothing is written, so zeros left in those
  // columns stay.
  if (cleared.isEmpty()) return cleared;
  db::exec(db::AAA, QStringLiteral("UPDATE %1 SET %2").arg(an::kTable.sql(), sets.join(u", ")));
  db::exec(db::AAA, storeTotals(inputSum()));
  return cleared;
}

// Each department is shown as "<code> <title>", joined with "、", ahead of the fixed advice text.
QString ApportionRatios::clearedText(const QList<Department>& departments) {
  QStringList names;
  for (const Department& d : departments) names << QStringLiteral("%1 %2").arg(d.code).arg(d.title);
  return names.join(QStringLiteral("、")) +
         QStringLiteral(
             " は入力部門ではありませんので、按分比を消去しました。\n"
             "「自動按分比設定」で按分比の合計が1000になるように設定し直してください。");
}

// coalesce makes an empty 合計 count as 0, which passes. A total of 999 is returned; 1000, 0 or
// empty is skipped.
std::optional<QString> ApportionRatios::firstUnbalanced() const {
  if (!db::tableExists(db::AAA, kTable)) return std::nullopt;
  const QVariant code =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0 AND "
                                "coalesce(%4, 0) NOT IN (0, ?) ORDER BY %1 LIMIT 1")
                     .arg(an::code.sql(), an::kTable.sql(), an::FlgA.sql(), an::合計.sql()),
                 {kFull});
  if (code.isNull()) return std::nullopt;
  return code.toString();
}

std::optional<QString> ApportionRatios::leave() {
  if (locked()) return std::nullopt;
  // The result of recalc() is ignored. If it fails, its error has been shown and the check runs on
  // the totals as stored.
  recalc();
  const std::optional<QString> bad = firstUnbalanced();
  if (bad)
    core::ui().warning(
        *bad + QStringLiteral("は按分合計が1000になっていませんので、再設定してください。"));
  return bad;
}

void ApportionRatios::exportSelection(const QString& fileName) const {
  try {
    // Only SilentAbort is absorbed; any other exception reaches the caller.
    TableToCsv(selectionTable(), fileName);
  } catch (const core::SilentAbort&) {
    // TableToCsv has shown why.
  }
}

ApportionRatios::Import ApportionRatios::importSelection(const QString& fileName) {
  Import result;
  if (refuseWhenLocked()) return result;
  QString error;
  const auto records = core::readCsvRecords(fileName, core::CsvOptions::tableCsv(), &error);
  if (!records) {
    core::ui().error(error);
    return result;
  }
  // The codes of the file that the chart does not have; the import below
  // updates existing rows only, so they add nothing.
  const db::TableLayout layout = db::tableLayout(db::AAA, kamoku::kTable.name());
  const db::ColumnInfo* codeColumn = layout.find(kamoku::code.name());
  // Without a code column in the chart, the import stops silently and done stays false.
  if (!codeColumn) return result;
  QSet<QString> chart;
  {
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                      .arg(kamoku::code.sql(), kamoku::kTable.sql()));
    while (q.next()) chart.insert(q.value(0).toString());
  }
  QSet<QString> seen;
  // The loop starts at 1, which skips the header record.
  for (int n = 1; n < records->size(); ++n) {
    const core::CsvRecord& line = records->at(n);
    if (line.text.isEmpty() || line.values.isEmpty()) continue;
    // The value is converted by the chart column's type, so file text and chart codes compare in
    // the same form.
    const auto code = core::fromString(*codeColumn, line.values.first());
    if (!code || code->isNull()) continue;
    const QString text = code->toString();
    // A code repeated in the file is reported at most once.
    if (seen.contains(text)) continue;
    seen.insert(text);
    if (!chart.contains(text)) result.skipped << text;
  }
  core::TableRef ref = selectionTable();
  // Only chart rows with a code take part in the import.
  ref.filter = kamoku::code.sql() + QStringLiteral(" IS NOT NULL");
  try {
    CsvToTable(fileName, ref, 1);
  } catch (const core::SilentAbort&) {
    return result;  // CsvToTable has shown why and rolled back
  }
  result.done = true;
  QString text = QStringLiteral("科目選択設定を読み込みました。");
  if (!result.skipped.isEmpty())
    text += QStringLiteral("\n勘定科目にない次のコードは読み込みませんでした。\n") +
            result.skipped.join(QStringLiteral("、"));
  core::ui().information(text);
  return result;
}

}  // namespace masters

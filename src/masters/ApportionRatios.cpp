#include "masters/ApportionRatios.h"

#include <QSet>

#include "core/CsvReader.h"
#include "core/FieldText.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/TableCsv.h"
#include "core/TextUtils.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

const QString kTable = QStringLiteral("anbunwari");
// Accounts that take a row: statement classes 2, 3 and 4.
const QString kChartRows = QStringLiteral("\"FlgB\" IN (2, 3, 4) AND \"code\" IS NOT NULL");

// Runs a write in one 'AAA' transaction; an engine error is shown (everything
// rolled back) and gives false.
template <class Body>
bool write(Body&& body) {
  try {
    db::Transaction tx(db::AAA);
    body();
    tx.commit();
    return true;
  } catch (const db::DbError& e) {
    core::ui().error(core::engineErrorText(e.message()));
    return false;
  }
}

std::optional<qint64> optionalNumber(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// The account-selection columns of the chart that the CSV exchange carries.
core::TableRef selectionTable() {
  core::TableRef ref{db::AAA, QStringLiteral("kamoku"), {}, {}, {}, {}, {}};
  ref.fields.append({QStringLiteral("code"), {}});
  ref.fields.append({QStringLiteral("科目名"), {}});
  for (int i = 0; i <= 20; ++i)
    ref.fields.append({QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), {}});
  return ref;
}

}  // namespace

ApportionRatios::ApportionRatios(TDM& dm) : dm_(dm) {}

bool ApportionRatios::locked() const { return dm_.writeLocked(); }

bool ApportionRatios::refuseWhenLocked() const {
  if (!locked()) return false;
  core::ui().warning(TDM::dataLockedText());
  return true;
}

QList<ApportionRatios::Department> ApportionRatios::departments() const {
  const db::TableLayout layout = db::tableLayout(db::AAA, kTable);
  QList<Department> out;
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT \"code\", \"Bumonmei\", \"F1\" FROM \"BUMON\" WHERE \"code\" > 0 "
                     "ORDER BY \"code\""));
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

QString ApportionRatios::inputSum() const {
  QStringList terms;
  for (const Department& d : departments())
    if (d.input) terms << QStringLiteral("coalesce(%1, 0)").arg(db::quoteId(d.column));
  return terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" + "));
}

bool ApportionRatios::hasRows() const {
  return db::tableExists(db::AAA, kTable) &&
         !db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM \"anbunwari\" LIMIT 1")).isNull();
}

QString ApportionRatios::firstCode() const {
  if (!db::tableExists(db::AAA, kTable)) return QString();
  return db::scalar(db::AAA, QStringLiteral("SELECT \"code\" FROM \"anbunwari\" ORDER BY \"code\" "
                                            "LIMIT 1"))
      .toString();
}

QList<ApportionRatios::Row> ApportionRatios::rows() const {
  QList<Row> out;
  if (!db::tableExists(db::AAA, kTable)) return out;
  const QList<Department> deps = departments();
  QStringList select{QStringLiteral("\"code\""), QStringLiteral("\"科目名\""),
                     QStringLiteral("\"FlgA\""), QStringLiteral("\"合計\"")};
  for (const Department& d : deps) select << db::quoteId(d.column);
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM \"anbunwari\" ORDER BY \"code\"")
                    .arg(select.join(QStringLiteral(", "))));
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

bool ApportionRatios::recreate() {
  if (refuseWhenLocked()) return false;
  QList<int> codes;
  {
    db::Query q(db::AAA);
    q.execOrThrow(
        QStringLiteral("SELECT \"code\" FROM \"BUMON\" WHERE \"code\" > 0 ORDER BY "
                       "\"code\""));
    while (q.next()) codes << q.value(0).toInt();
  }
  const bool made = write([&] {
    db::dropTable(db::AAA, kTable);
    db::runScript(db::AAA,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS \"anbunwari\" (\"code\" VARCHAR(5), "
                                 "\"科目名\" VARCHAR(40), \"FlgA\" INTEGER, \"FlgB\" INTEGER, "
                                 "\"FlgC\" INTEGER, \"合計\" INTEGER, PRIMARY KEY (\"code\"));"));
    for (int code : codes)
      db::addColumn(db::AAA, kTable, columnOf(code), QStringLiteral("INTEGER"));
  });
  return made && fillFromChart();
}

bool ApportionRatios::fillFromChart() {
  if (locked() || !db::tableExists(db::AAA, kTable)) return false;
  return write([&] {
    db::exec(db::AAA, QStringLiteral(
                          "UPDATE \"anbunwari\" SET "
                          "\"科目名\" = (SELECT k.\"科目名\" FROM \"kamoku\" k WHERE k.\"code\" = "
                          "\"anbunwari\".\"code\"), "
                          "\"FlgA\" = (SELECT k.\"FlgA\" FROM \"kamoku\" k WHERE k.\"code\" = "
                          "\"anbunwari\".\"code\") "
                          "WHERE \"code\" IN (SELECT \"code\" FROM \"kamoku\" WHERE %1)")
                          .arg(kChartRows));
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO \"anbunwari\" (\"code\", \"科目名\", \"FlgA\") "
                            "SELECT \"code\", \"科目名\", \"FlgA\" FROM \"kamoku\" WHERE %1 AND "
                            "\"code\" NOT IN (SELECT \"code\" FROM \"anbunwari\" WHERE \"code\" IS "
                            "NOT NULL) ORDER BY \"code\"")
                 .arg(kChartRows));
  });
}

bool ApportionRatios::setRatio(const QString& code, int department, std::optional<qint64> value) {
  if (locked()) return false;
  for (const Department& d : departments()) {
    if (d.code != department) continue;
    if (!d.input) return false;
    return write([&] {
      db::exec(db::AAA,
               QStringLiteral("UPDATE \"anbunwari\" SET %1 = ? WHERE \"code\" = ? AND \"FlgA\" = 0")
                   .arg(db::quoteId(d.column)),
               {value ? QVariant(*value) : QVariant(), code});
    });
  }
  return false;
}

bool ApportionRatios::storeTotal(const QString& code) {
  if (locked()) return false;
  return write([&] {
    db::exec(db::AAA,
             QStringLiteral("UPDATE \"anbunwari\" SET \"合計\" = %1 WHERE \"code\" = ? AND "
                            "\"FlgA\" = 0")
                 .arg(inputSum()),
             {code});
  });
}

bool ApportionRatios::recalc() {
  if (locked()) return false;
  return write([&] {
    db::exec(db::AAA, QStringLiteral("UPDATE \"anbunwari\" SET \"合計\" = %1 WHERE \"FlgA\" = 0")
                          .arg(inputSum()));
  });
}

bool ApportionRatios::copyDown(const QString& code) {
  if (refuseWhenLocked()) return false;
  QStringList sets;
  QStringList columns;
  for (const Department& d : departments())
    if (d.input) columns << db::quoteId(d.column);
  if (columns.isEmpty()) return recalc();
  for (const QString& c : columns)
    sets << QStringLiteral("%1 = (SELECT %1 FROM \"anbunwari\" WHERE \"code\" = ?)").arg(c);
  QVariantList binds;
  for (int i = 0; i < columns.size(); ++i) binds << code;
  binds << code;
  return write([&] {
    // The source row's values are read before any row changes: its own code is
    // not among the rows written.
    db::exec(db::AAA,
             QStringLiteral("UPDATE \"anbunwari\" SET %1 WHERE \"FlgA\" = 0 AND \"code\" > ?")
                 .arg(sets.join(QStringLiteral(", "))),
             binds);
    db::exec(db::AAA, QStringLiteral("UPDATE \"anbunwari\" SET \"合計\" = %1 WHERE \"FlgA\" = 0")
                          .arg(inputSum()));
  });
}

QList<ApportionRatios::Department> ApportionRatios::clearSummaryColumns() {
  QList<Department> cleared;
  if (!db::tableExists(db::AAA, kTable)) return cleared;
  QStringList sets;
  for (const Department& d : departments()) {
    if (d.input) continue;
    const QString c = db::quoteId(d.column);
    if (!db::scalar(db::AAA,
                    QStringLiteral("SELECT 1 FROM \"anbunwari\" WHERE coalesce(%1, 0) <> 0 LIMIT 1")
                        .arg(c))
             .isNull())
      cleared << d;
    sets << QStringLiteral("%1 = NULL").arg(c);
  }
  if (cleared.isEmpty()) return cleared;
  db::exec(db::AAA, QStringLiteral("UPDATE \"anbunwari\" SET %1").arg(sets.join(u", ")));
  db::exec(
      db::AAA,
      QStringLiteral("UPDATE \"anbunwari\" SET \"合計\" = %1 WHERE \"FlgA\" = 0").arg(inputSum()));
  return cleared;
}

QString ApportionRatios::clearedText(const QList<Department>& departments) {
  QStringList names;
  for (const Department& d : departments) names << QStringLiteral("%1 %2").arg(d.code).arg(d.title);
  return names.join(QStringLiteral("、")) +
         QStringLiteral(
             " は入力部門ではありませんので、按分比を消去しました。\n"
             "「自動按分比設定」で按分比の合計が1000になるように設定し直してください。");
}

std::optional<QString> ApportionRatios::firstUnbalanced() const {
  if (!db::tableExists(db::AAA, kTable)) return std::nullopt;
  const QVariant code =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT \"code\" FROM \"anbunwari\" WHERE \"FlgA\" = 0 AND "
                                "coalesce(\"合計\", 0) NOT IN (0, ?) ORDER BY \"code\" LIMIT 1"),
                 {kFull});
  if (code.isNull()) return std::nullopt;
  return code.toString();
}

std::optional<QString> ApportionRatios::leave() {
  if (locked()) return std::nullopt;
  recalc();
  const std::optional<QString> bad = firstUnbalanced();
  if (bad)
    core::ui().warning(
        *bad + QStringLiteral("は按分合計が1000になっていませんので、再設定してください。"));
  return bad;
}

void ApportionRatios::exportSelection(const QString& fileName) const {
  try {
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
  const db::TableLayout layout = db::tableLayout(db::AAA, QStringLiteral("kamoku"));
  const db::ColumnInfo* codeColumn = layout.find(u"code");
  if (!codeColumn) return result;
  QSet<QString> chart;
  {
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT \"code\" FROM \"kamoku\" WHERE \"code\" IS NOT NULL"));
    while (q.next()) chart.insert(q.value(0).toString());
  }
  QSet<QString> seen;
  for (int n = 1; n < records->size(); ++n) {
    const core::CsvRecord& line = records->at(n);
    if (line.text.isEmpty() || line.values.isEmpty()) continue;
    const auto code = core::fromString(*codeColumn, line.values.first());
    if (!code || code->isNull()) continue;
    const QString text = code->toString();
    if (seen.contains(text)) continue;
    seen.insert(text);
    if (!chart.contains(text)) result.skipped << text;
  }
  core::TableRef ref = selectionTable();
  ref.filter = QStringLiteral("\"code\" IS NOT NULL");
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

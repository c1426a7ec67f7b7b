/*
 * Keeps the template chart folders KM/Data1 and KM/Data2 of the program folder ready. ensure
 * writes each folder's shipped kamoku.CSV and hojokamoku.CSV from the program's resources where
 * they are missing. When data.db is missing, ensure builds it under data.db.new by running the
 * data-folder creation script and then loading both CSV files through loadCsv. Only a complete
 * build is renamed to data.db; any failure removes the partial file and returns the error text.
 * loadCsv also works on its own on any connection whose chart tables exist.
 */
#include "core/storage/TemplateCharts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "core/services/SilentAbort.h"
#include "core/storage/TableCsv.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"

using namespace core;

// Kept at global scope because Q_INIT_RESOURCE cannot be used inside a namespace; shippedText
// calls it before each read so the template_charts resources are registered.
static void initTemplateChartResources() { Q_INIT_RESOURCE(template_charts); }

namespace {

// A template chart is a data set's chart and sub-accounts.
namespace kamoku = core::tables::aaa::kamoku;
namespace hojo = core::tables::aaa::hojokamoku;

const QString kDatabaseFile = QStringLiteral("data.db");
const QString kBuildingFile = QStringLiteral("data.db.new");
const QString kKamokuCsv = QStringLiteral("kamoku.CSV");
const QString kHojoCsv = QStringLiteral("hojokamoku.CSV");

}  // namespace

QString TemplateCharts::folder(const QString& programDir, int chart) {
  return db::folderPath(QDir(programDir).filePath(QStringLiteral("KM/Data%1").arg(chart)));
}

QStringList TemplateCharts::kamokuFields() {
  return core::tables::names(std::array{kamoku::code, kamoku::科目名, kamoku::FlgA, kamoku::FlgB,
                                        kamoku::FlgC, kamoku::FlgD, kamoku::FlgE, kamoku::FlgF,
                                        kamoku::FlgG, kamoku::FlgH, kamoku::FlgI, kamoku::FlgJ,
                                        kamoku::A01});
}

QStringList TemplateCharts::hojokamokuFields() {
  return core::tables::names(std::array{hojo::kamoku_CD, hojo::hojo_CD, hojo::補助科目名});
}

QByteArray TemplateCharts::shippedText(int chart, const QString& fileName) {
  initTemplateChartResources();
  QFile f(QStringLiteral(":/KM/Data%1/%2").arg(chart).arg(fileName));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TemplateCharts::loadCsv(const QString& connection, const QString& folder) {
  // Builds the target of one CSV load: each field, in the order given (the file's column order),
  // is paired with an empty second value.
  const auto table = [&](const QString& name, const QStringList& fields) {
    TableRef t;
    t.connection = connection;
    t.table = name;
    for (const QString& f : fields) t.fields.append({f, QString()});
    return t;
  };
  const QString dir = db::folderPath(folder);
  // Both tables are loaded under one transaction, committed only after the second file has been
  // read.
  db::Transaction tx(connection);
  CsvToTable(dir + kKamokuCsv, table(kamoku::kTable.name(), kamokuFields()), 0);
  CsvToTable(dir + kHojoCsv, table(hojo::kTable.name(), hojokamokuFields()), 0);
  tx.commit();
}

bool TemplateCharts::ensure(const QString& programDir, QString* error) {
  for (int chart = kFirst; chart <= kLast; ++chart) {
    const QString dir = folder(programDir, chart);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the run, and later charts are then left untouched.
    if (!QDir().mkpath(dir)) {
      if (error) *error = QStringLiteral("cannot create %1").arg(dir);
      return false;
    }
    for (const QString& name : {kKamokuCsv, kHojoCsv}) {
      QFile csv(dir + name);
      // An existing CSV file is never overwritten.
      if (csv.exists()) continue;
      if (!csv.open(QIODevice::WriteOnly) || csv.write(shippedText(chart, name)) < 0) {
        if (error) *error = QStringLiteral("cannot write %1").arg(csv.fileName());
        return false;
      }
    }
    if (QFileInfo::exists(dir + kDatabaseFile)) continue;

    // Built under another name and renamed when complete, so that an interrupted
    // build never leaves a data.db that the next start would take as finished.
    QFile::remove(dir + kBuildingFile);
    QString err;
    {
      // The connection lives only in this block, which ends before the file is renamed or removed.
      auto conn =
          db::FolderConnection::open(dir, db::FolderConnection::ReadWrite, &err, kBuildingFile);
      if (!conn.isOpen()) {
        if (error) *error = err;
        return false;
      }
      try {
        // The script must run first, because loadCsv expects the kamoku and hojokamoku tables to
        // exist.
        db::runScript(conn.name(), TMakeTable::MakeTableA());
        loadCsv(conn.name(), dir);
      } catch (const db::DbError& e) {
        err = e.message();
      } catch (const SilentAbort&) {  // the reading has shown why
        err = QStringLiteral("cannot read the chart files in %1").arg(dir);
      }
    }
    if (err.isEmpty() && !QFile::rename(dir + kBuildingFile, dir + kDatabaseFile))
      err = QStringLiteral("cannot create %1").arg(dir + kDatabaseFile);
    if (!err.isEmpty()) {
      QFile::remove(dir + kBuildingFile);
      if (error) *error = err;
      return false;
    }
  }
  return true;
}

/*
 * Makes sure that each template chart folder KM/DataN, from kFirst to kLast under the program
 * folder, holds the two chart CSV files and a data.db. Missing CSVs are written from the copies
 * compiled into the resources. A missing data.db is built by running the table script and then
 * loading kamoku and hojokamoku from those same resource copies, not from the folder's files.
 * Files already present are never replaced, so ensure only fills gaps and may be called at every
 * start.
 */
#include "core/TemplateCharts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVariantMap>

#include "core/U_MakeTable.h"
#include "platform/db/Db.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-scope wrapper around it.
static void initTemplateChartResources() { Q_INIT_RESOURCE(template_charts); }

namespace {

const QString kDatabaseFile = QStringLiteral("data.db");
const QString kBuildingFile = QStringLiteral("data.db.new");
const QString kKamokuCsv = QStringLiteral("kamoku.CSV");
const QString kHojoCsv = QStringLiteral("hojokamoku.CSV");

// Text of a table CSV file: a byte-order mark chooses its encoding, otherwise the
// file is in the Japanese ANSI code page.
QString decodeCsv(const QByteArray& bytes) {
  // The byte-order mark is stripped before decoding. Without any mark, the bytes go to the cp932
  // decoder.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder d(QStringDecoder::Utf16LE);
    return d(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder d(QStringDecoder::Utf16BE);
    return d(bytes.mid(2));
  }
  return cp932::decode(bytes);
}

// Values of one line: separated by commas; a value may be enclosed in double quotes,
// inside which a comma belongs to the value and a doubled quote is one quote; commas
// left inside a value are then removed.
QStringList splitCsvLine(QStringView line) {
  QStringList values;
  QString cur;
  bool quoted = false;
  // Quote characters themselves are never kept except as a doubled pair inside quotes. For
  // example, "1,000",abc,"a""b" gives 1000, abc and a"b: the quoted comma survives splitting but
  // is then removed.
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < line.size() && line[i + 1] == u'"') {
          cur += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      values << cur.remove(u',');
      cur.clear();
    } else {
      cur += c;
    }
  }
  values << cur.remove(u',');
  return values;
}

// Rows of a table CSV text, the header line skipped.
QList<QStringList> readCsvRows(const QByteArray& bytes) {
  QList<QStringList> rows;
  const QStringList lines = decodeCsv(bytes).split(u'\n');
  // Starting at 1 skips the header line. Chopping \r handles CRLF files, and blank lines yield no
  // row.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QStringView line(lines[i]);
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    rows << splitCsvLine(line);
  }
  return rows;
}

void loadTable(const QString& connection, const QString& table, const QStringList& fields,
               const QByteArray& csv) {
  // The table is emptied first, so a load replaces its contents rather than adding to them.
  db::exec(connection, QStringLiteral("DELETE FROM %1").arg(db::quoteId(table)));
  db::RecordWriter writer(connection, table);
  for (const QStringList& values : readCsvRows(csv)) {
    QVariantMap row;
    // Values are matched to fields by position. Extra values are ignored, and a short line leaves
    // the remaining fields out of the row.
    for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i)
      row.insert(fields[i], values[i]);
    writer.insert(row);
  }
}

}  // namespace

QString TemplateCharts::folder(const QString& programDir, int chart) {
  return db::folderPath(QDir(programDir).filePath(QStringLiteral("KM/Data%1").arg(chart)));
}

QStringList TemplateCharts::kamokuFields() {
  return {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
          QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgD"),
          QStringLiteral("FlgE"), QStringLiteral("FlgF"),   QStringLiteral("FlgG"),
          QStringLiteral("FlgH"), QStringLiteral("FlgI"),   QStringLiteral("FlgJ"),
          QStringLiteral("A01")};
}

QStringList TemplateCharts::hojokamokuFields() {
  return {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD"), QStringLiteral("補助科目名")};
}

// Returns an empty array when the resource is missing or cannot be opened.
QByteArray TemplateCharts::shippedText(int chart, const QString& fileName) {
  initTemplateChartResources();
  QFile f(QStringLiteral(":/KM/Data%1/%2").arg(chart).arg(fileName));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TemplateCharts::loadShipped(const QString& connection, int chart) {
  // Both tables load in one transaction; a failure in either leaves neither changed.
  db::Transaction tx(connection);
  loadTable(connection, QStringLiteral("kamoku"), kamokuFields(), shippedText(chart, kKamokuCsv));
  loadTable(connection, QStringLiteral("hojokamoku"), hojokamokuFields(),
            shippedText(chart, kHojoCsv));
  tx.commit();
}

// Stops at the first failure. It sets *error only when a pointer is given, and charts handled
// before the failure keep what was made for them.
bool TemplateCharts::ensure(const QString& programDir, QString* error) {
  for (int chart = kFirst; chart <= kLast; ++chart) {
    const QString dir = folder(programDir, chart);
    if (!QDir().mkpath(dir)) {
      if (error) *error = QStringLiteral("cannot create %1").arg(dir);
      return false;
    }
    for (const QString& name : {kKamokuCsv, kHojoCsv}) {
      QFile csv(dir + name);
      // An existing CSV is left as it is.
      if (csv.exists()) continue;
      if (!csv.open(QIODevice::WriteOnly) || csv.write(shippedText(chart, name)) < 0) {
        if (error) *error = QStringLiteral("cannot write %1").arg(csv.fileName());
        return false;
      }
    }
    // An existing data.db counts as finished, so it is neither rebuilt nor checked.
    if (QFileInfo::exists(dir + kDatabaseFile)) continue;

    // Built under another name and renamed when complete, so that an interrupted
    // build never leaves a data.db that the next start would take as finished.
    QFile::remove(dir + kBuildingFile);
    QString err;
    {
      // The connection lives only in this block, so it has ended before the file is renamed or
      // removed below.
      auto conn =
          db::FolderConnection::open(dir, db::FolderConnection::ReadWrite, &err, kBuildingFile);
      if (!conn.isOpen()) {
        if (error) *error = err;
        return false;
      }
      // Only DbError is caught into err; any other exception leaves ensure with the partly built
      // file still present.
      try {
        db::runScript(conn.name(), TMakeTable::MakeTableA());
        loadShipped(conn.name(), chart);
      } catch (const db::DbError& e) {
        err = e.message();
      }
    }
    // The rename happens only after a clean build.
    if (err.isEmpty() && !QFile::rename(dir + kBuildingFile, dir + kDatabaseFile))
      err = QStringLiteral("cannot create %1").arg(dir + kDatabaseFile);
    // On any failure the partial file is removed, so the next call starts the build afresh.
    if (!err.isEmpty()) {
      QFile::remove(dir + kBuildingFile);
      if (error) *error = err;
      return false;
    }
  }
  return true;
}

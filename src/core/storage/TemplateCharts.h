#pragma once
// The two template charts of accounts that a new data set is set up from:
//   <program>/KM/Data1/  貸借型: 前期繰越金 stands within the income section;
//   <program>/KM/Data2/  報告型: 前期繰越金 follows the 収支差額.
// Each folder holds a data.db with the data-folder tables, of which `kamoku` and
// `hojokamoku` carry the chart. Their source ships with the program as table CSV text
// (kamoku.CSV and hojokamoku.CSV, also laid out beside each data.db for the chart
// editor's CSV input); the databases are made from it when missing and are then
// written by template editing, so they live in the writable program folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace core {

class TemplateCharts {
 public:
  static constexpr int kFirst = 1;  // KM/Data1
  static constexpr int kLast = 2;   // KM/Data2

  // "<program>/KM/Data<chart>/" with native separators and a trailing separator.
  static QString folder(const QString& programDir, int chart);

  // Writes the shipped kamoku.CSV and hojokamoku.CSV into each template folder where
  // they are missing, and makes the folder's data.db from them when it is missing.
  // A data.db that exists is left as it is (it may hold edits). Returns false with the
  // error text when a database could not be made; nothing half-made is left behind.
  static bool ensure(const QString& programDir, QString* error = nullptr);

  // The shipped text of one file ("kamoku.CSV" or "hojokamoku.CSV") of a chart.
  static QByteArray shippedText(int chart, const QString& fileName);

  // Replaces the rows of `kamoku` and `hojokamoku` of a connection (tables existing)
  // by the folder's kamoku.CSV and hojokamoku.CSV, as the chart editor's CSV input
  // does (a missing file leaves its table as it was). A failure is shown and the
  // routine leaves silently (SilentAbort); db::DbError for the transaction itself.
  static void loadCsv(const QString& connection, const QString& folder);

  // The fields of the chart files, in file order (those the chart editor exchanges).
  static QStringList kamokuFields();
  static QStringList hojokamokuFields();
};

}  // namespace core

#pragma once
// Deterministic generator of complete data sets for tests and benchmarks.
//
// Into a program folder it writes program.db (installation settings with the data
// folder and the fiscal-year list), the work folder WKData/work.db, the template
// charts KM/Data1 and KM/Data2, and a data folder holding one fiscal year: the chart
// set up from a template, departments with apportionment ratios, the per-department
// account copies, opening balances and budgets (with their level totals as the
// opening-balance and budget screens store them), and a journal of vouchers with a
// realistic mix: cash and bank receipts and payments, transfers between money
// accounts, compound vouchers with sub-accounts, advances and accruals, purchases of
// fixed assets and reserves through their linked rows, department-0 lines that are
// apportioned, transfers between departments marked as internal, adjusting and
// unsettled vouchers, dated across the fiscal year.
//
// The same options (seed included) give a byte-identical journal.

#include <QDate>
#include <QString>

namespace datagen {

enum class Content {
  Full,      // everything above
  ChartOnly  // chart, departments, ratios and empty per-department copies; no
             // balances, budgets or vouchers (vouchers are then added from outside)
};

struct Options {
  quint64 seed = 1;
  int chart = 1;                          // template KM/Data1 (貸借型) or KM/Data2 (報告型)
  int departments = 3;                    // input departments 1 … n (at most 98)
  qint64 lines = 1000;                    // journal lines to write (Full)
  QDate fiscalStart = QDate(2024, 4, 1);  // 会計期首; the year runs twelve months
  int numbering = 0;                      // head.PM1: 0 one series, 1 per department
  int taxMethod = 0;                      // head.PM3: 0 general, 1 simplified, 2 none
  Content content = Content::Full;
  QString dataFolderName;  // data folder below the program folder; default the year ("2024")
};

struct Summary {
  QString programDir;  // with a trailing separator
  QString dataDir;     // with a trailing separator
  int departments = 0;
  qint64 vouchers = 0;
  qint64 lines = 0;
};

// Builds the data set. The program folder may already exist (its program.db, work
// folder and templates are kept and completed); the data folder must not yet hold a
// data set. Throws std::runtime_error (db::DbError included) with the reason.
Summary generate(const QString& programDir, const Options& options);

}  // namespace datagen

#pragma once
// A data set for the consumption-tax tests: the shared data module over
// temporary folders with every table created, a small chart of department 1
// (and of the summary department 0), and helpers to write journal lines and
// read the work tables back as text.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "tax/SimplifiedTax.h"
#include "tax/TaxWorkTables.h"

namespace taxtest {

struct Line {
  QDate date;
  QString debit;
  std::optional<int> debitClass;
  QString credit;
  std::optional<int> creditClass;
  qint64 yen = 0;
  int SNo = 0;  // 0: the next number
  int Sub_No = 1;
  int dept = 1;
  QString text1 = {}, text2 = {};
};

// Rows of a work table ('WWW') as "a|b|c" texts of the given columns in the
// given order; money in whole yen, an empty value "∅".
QStringList rows(const QString& table, const QStringList& columns, const QString& orderBy);

// The runs as the tax screens make them: the shared module's data set and
// scope, with this period.
core::Scope scopeOf(const QDate& from, const QDate& to);
tax::TaxWorkTables::Counts runGeneral(
    const QDate& from, const QDate& to,
    tax::TaxWorkTables::Rounding rounding = tax::TaxWorkTables::Rounding::Truncate);
tax::SimplifiedTax::Counts runSimplified(const QDate& from, const QDate& to);

class TaxTest : public ::testing::Test {
 protected:
  TaxTest();

  TDM& dm() { return t_.dm(); }
  void addLine(const Line& l);
  void clearJournal();
  // A BUMON row; input departments have F1 = 1 and are chosen (F11 = 1) when asked.
  void addDepartment(int code, bool input, bool chosen);
  // Makes dept the current input department (or summary when input is false).
  void selectDepartment(int code, bool input);

  TestDM t_;
  ScriptedUi ui_;
  int nextSNo_ = 1;
};

}  // namespace taxtest

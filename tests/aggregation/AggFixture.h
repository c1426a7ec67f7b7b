#pragma once
// A data set and work folder for the computation tests: the shared data module
// over temporary folders with every table created, the computation modules, and
// helpers to write chart rows, sub-accounts, departments and journal lines and to
// read the work tables back.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <map>
#include <optional>

#include "DataSetGenerator.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/TestDM.h"

namespace aggtest {

using Money = std::optional<qint64>;  // yen; nullopt = empty

// A chart row; amounts in yen by column name.
struct Account {
  QString code;
  QString name;
  std::optional<int> A, B, C, E, G, H;
  std::map<QString, qint64> yen;
};

struct Line {
  QDate date;
  QString debit, credit;
  qint64 yen = 0;
  QString text;
  int dept = 1;
  std::optional<int> U = {}, V = {}, W = {};
  QString debitSub = {}, creditSub = {};
};

// Every row of a work table ('WWW'), every column, as text ("∅" for an empty
// value), ordered by its first three columns.
QStringList workTableRows(const QString& table);

class AggTest : public ::testing::Test {
 protected:
  AggTest();

  TDM& dm() { return t_.dm(); }

  // Chart rows of a department (AAA Mkamoku, B_ID = dept) or of the work chart
  // directly (WWW kamoku, dept < 0).
  void addAccount(int dept, const Account& a);
  void addAccounts(int dept, const std::vector<Account>& rows) {
    for (const Account& a : rows) addAccount(dept, a);
  }
  // A sub-account of the data set (AAA hojokamoku) and its department copy with
  // an opening balance (AAA Mhojokamoku).
  void addSub(int dept, const QString& code, const QString& hojo, std::optional<qint64> openingYen);
  // A BUMON row; input departments have F1 = 1.
  void addDepartment(int code, bool input, bool chosen);
  // Journal lines of the data set; SNo numbers them in order.
  void addLine(const Line& l);
  // Makes dept the current input department (or summary when input is false).
  void selectDepartment(int code, bool input);
  // The scope of a run for the department selected last (input department 1
  // at first), built as a plain value with no period and default options.
  core::Scope scope() const { return runScope(department_, QDate(), QDate()); }

  // The whole computation of a trial balance for the current department.
  void compute(const QDate& K, const QDate& S, const QDate& E, bool naitoriF = false);

  // A money column of a work table row, in yen; nullopt when empty.
  Money work(const QString& code, const QString& column, const QString& table = "kamoku");
  Money workSub(const QString& code, const QString& hojo, const QString& column);
  QVariant workValue(const QString& code, const QString& column, const QString& table = "kamoku");
  // Rows of WTBL7 as "code|FlgC|tekiyoumei" → {kin0, kinL, kinR, kin1, kin2, Cnt} in yen.
  std::map<QString, std::vector<qint64>> wtbl7();

  TestDM t_;
  core::DepartmentOfRun department_ = departmentOfRun(1, 1);
  TCalc1 calc1_;
  TCalc5 calc5_;
  int nextSNo_ = 1;
};

// The trial balance's computation of a department over the fiscal year, as its
// period dialog runs it, on the data set dm has open (the computation modules
// must exist).
void computeFiscalYear(TDM& dm, int department, bool naitoriF = false);

// "table=rows:digest" of every work table a computation leaves, each table's rows
// sorted, so that two computations can be compared whatever order the rows have.
QStringList workTableDigests();

}  // namespace aggtest

#pragma once
// TDBIsamVup: brings a data set written by the previous format generation
// (tables whose format row says "3.00") to the current format and layouts, and
// converts what that generation kept elsewhere: the apportionment ratios (then
// columns A00, A01, ... of the chart), the department levels (then coded in
// `BUMON`.`F1`) and this edition's chart of accounts.
//
// The whole conversion of the data set runs in one transaction on 'AAA': the
// format rows become "4.00" only together with the converted data, so an
// interrupted upgrade leaves the data set old and it is offered again.

#include <QString>

// The program creates one at start; the upgrade keeps no state and is called on
// the class, so no other object of it is ever made.
class TDBIsamVup {
 public:
  // The upgrade of the data set bound to db::AAA; when db::WWW is bound, its
  // old tables are marked current and its work journal is dropped. Throws
  // db::DbError (nothing of the data set is changed then).
  static void DBIsamVUP2();

  // True when the data set's chart of accounts is of the old generation.
  static bool isOldDataSet();

 private:
  static void markCurrent(const QString& connection);
  static void fixChart();
  static void convertDepartments();
  static void convertRatios();
  static void convertLevels();
};

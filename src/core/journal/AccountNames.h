#pragma once
// TFanc: the account-name lookup, created at start and kept for the whole run.
// kamokumeiB turns an account code into the path of names under which the
// account stands in the data set's chart of accounts (kamoku of 'AAA').
//
// Access: Fanc() returns the instance; constructing a TFanc registers it, its
// destruction unregisters it.

#include <QString>

class TFanc {
 public:
  // connection: the data set's database (db::AAA in the program).
  explicit TFanc(const QString& connection);
  ~TFanc();
  TFanc(const TFanc&) = delete;
  TFanc& operator=(const TFanc&) = delete;

  // The names of the account's major class, medium class, account and item,
  // each non-empty one followed by "/": walking back in code order from the
  // code's row, the first item row (FlgE = 1) gives the item and the first
  // posting row or 中科目計 row the account; from there the first 科目計 row
  // (FlgA 2) gives the medium class and a 大科目計 row (FlgA 3) the major class,
  // which only balance-sheet accounts (FlgB 1) leave out. Names lose their
  // blanks and everything up to their first "／". "" for a code not in the
  // chart and for an account of no statement. Throws db::DbError.
  QString kamokumeiB(const QString& code) const;

 private:
  QString connection_;
};

TFanc& Fanc();
bool hasFanc();

#pragma once
// The four levels under which an account stands in the chart of accounts, as
// the request and record forms print them: 款 (kan), 項 (kou), 目 (moku) and
// 節 (setu), with the codes of the 款 row (kan1) and of the account (moku1).

#include <QString>

namespace core {

struct AccountLevels {
  QString kan, kou, moku, setu;
  QString kan1;   // code of the 款 row (FlgA 3)
  QString moku1;  // the account's own code
};

// The account's row in kamoku gives moku (its name without blanks and without
// everything up to and including the first "／"), also setu when it is an item
// (FlgE 1), and moku1. Walking back in code order from the row before it to a
// FlgA 3 row or the top of the chart: the first FlgA 1 row replaces moku (items
// only), the first FlgA 2 row gives kou, the FlgA 3 row gives kan and kan1.
// Every field is empty for an empty code or one not in the chart. Empty flags
// read as 0. connection: the data set's database (db::AAA in the program).
// Throws db::DbError.
AccountLevels accountLevels(const QString& code, const QString& connection);

// An account name as the levels print it: every half- and full-width blank
// removed, and everything up to and including the first "／".
QString levelName(const QString& name);

}  // namespace core

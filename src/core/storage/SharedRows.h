#pragma once
// The shared one-row and keyed tables of the three databases, read and written
// by their named connections: the program folder's HeadM and Regist, the data
// set's head, Regist2 and BUMON, the work folder's print head. Database errors
// throw db::DbError.

#include <QList>
#include <QSqlRecord>
#include <QVariantMap>
#include <optional>

namespace core {

// The one row of HeadM ('HM'), the data set's head ('AAA') or the print head
// ('WWW'), each value in its natural type. An empty record (no fields) when the
// table has no row.
QSqlRecord programHead();
QSqlRecord dataHead();
QSqlRecord printHead();
// Writes the given columns of that row (inserting the row when the table is
// empty), in one transaction. Unknown column names throw.
void writeProgramHead(const QVariantMap& values);
void writeDataHead(const QVariantMap& values);
void writePrintHead(const QVariantMap& values);

// Regist (program folder): the row with this ID, or nullopt.
std::optional<QSqlRecord> readRegist(int ID);
// Writes the given columns of row ID, appending the row the first time.
void writeRegist(int ID, const QVariantMap& values);
// Regist2 (data folder): the same.
std::optional<QSqlRecord> readRegist2(int ID);
void writeRegist2(int ID, const QVariantMap& values);

// BUMON of the data set: one department by code, and all rows in code order.
std::optional<QSqlRecord> departmentRow(int code);
QList<QSqlRecord> departmentRows();

}  // namespace core

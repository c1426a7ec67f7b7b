#pragma once
// The plain text of a stored value, as the table CSV files, the spreadsheet
// hand-over and the grids show a field without a display format: amounts in
// yen without separators ("1234.5", "-0.0001"), dates "yyyy/mm/dd", booleans
// "True"/"False", floats with 15 significant digits ("0.1", "1E20"). NULL
// gives "". And the reverse: a text read from a file into a column.

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/Columns.h"

namespace core {

// A stored value (as read from SQLite) as plain text.
QString asString(const db::ColumnInfo& column, const QVariant& stored);

// A double with 15 significant digits, fixed or "1.5E-6" style.
QString floatToStr(double value);

// The stored form of a text for a column: "" gives NULL, dates "yyyy/mm/dd",
// booleans "True"/"False" (any case, "T"/"F" too), amounts in yen. nullopt
// when the column cannot take the text; *error then holds the message.
std::optional<QVariant> fromString(const db::ColumnInfo& column, const QString& text,
                                   QString* error = nullptr);

}  // namespace core

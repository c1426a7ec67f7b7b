// Value conversions by declared column type, both ways. Stored forms: MONEY is an
// INTEGER of 1/10000 yen, DATE text "yyyy-MM-dd", BOOLEAN 0/1, text cut to its
// declared width in CP932 bytes (never splitting a double-byte character).
// Empty is not zero: a null QVariant and "" are stored as NULL, and NULL reads
// back as a null QVariant / empty Amount / invalid QDate / nullopt.
#pragma once

#include <QDate>
#include <QVariant>
#include <optional>
#include <string_view>

#include "platform/db/Amount.h"
#include "platform/db/Columns.h"

namespace db {

// The stored form of a value for a column, or nullopt when the column refuses it
// (text that is no number for an Integer, no date for a Date, ...). Accepted input:
//   Money:    Amount (raw units), a number meaning YEN (1234 → 12340000), or text in
//             yen ("1,234", "-1234.5", "△1,234");
//   Integer:  numbers, integral text, within the declared range (SMALLINT 16 bits,
//             INTEGER 32 bits);                  Float: numbers, text;
//   Date:     QDate, QDateTime, text "yyyy-MM-dd", "yyyy/MM/dd", "yyyy/M/d";
//   Time/DateTime: QTime/QDateTime or ISO text;
//   Boolean:  bool, numbers (non-zero = true), "true"/"false"/"1"/"0" (any case);
//   Text:     anything with a text form, cut to the width; Blob: QByteArray.
// Null and "" (and an empty Amount, invalid QDate, empty QByteArray) give NULL.
std::optional<QVariant> toStorage(const ColumnInfo& column, const QVariant& value);

// The natural value of a stored one: Money → Amount, Date → QDate, Time → QTime,
// DateTime → QDateTime, Boolean → bool, Integer → qlonglong, Float → double,
// Text → QString, Blob → QByteArray. NULL gives a null QVariant.
QVariant fromStorage(const ColumnInfo& column, const QVariant& stored);

// A stored value as plain text (for copies between kinds and files): Money in yen
// ("1234", "-1234.5"), Date "yyyy-MM-dd", Boolean "1"/"0"; NULL gives "".
QString storageToText(const ColumnInfo& column, const QVariant& stored);

// Typed helpers for logic code that knows its columns.
QVariant moneyToSql(const Amount& amount);  // NULL when empty
Amount moneyFromSql(const QVariant& stored);
QVariant moneyToSql(std::optional<qint64> raw);
std::optional<qint64> rawMoneyFromSql(const QVariant& stored);
QVariant dateToSql(const QDate& date);  // NULL when invalid
QDate dateFromSql(const QVariant& stored);
// A stored date read as text (UTF-8): "yyyy-MM-dd" read directly, any other
// text as dateFromSql() reads it. For passes that read dates without a
// QVariant each.
QDate dateFromText(std::string_view text);
QVariant boolToSql(std::optional<bool> value);  // 1/0/NULL
std::optional<bool> boolFromSql(const QVariant& stored);
QVariant textToSql(const QString& text, int widthBytes = 0);  // "" → NULL; cut to width (0 = none)
QVariant intToSql(std::optional<qint64> value);
std::optional<qint64> intFromSql(const QVariant& stored);

}  // namespace db

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Wyosan2 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Wyosan2 {

inline constexpr Table kTable{u"Wyosan2", u"\"Wyosan2\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Wyosan2\" (\n  \"YSNo\" INTEGER, \"Ycode\" VARCHAR(5), \"YTNo\" INTEGER, \"hizuke\" DATE,\n  PRIMARY KEY (\"YSNo\", \"Ycode\")\n);"};

inline constexpr Column YSNo{u"YSNo", u"\"YSNo\""};  // INTEGER
inline constexpr Column Ycode{u"Ycode", u"\"Ycode\""};  // VARCHAR(5)
inline constexpr Column YTNo{u"YTNo", u"\"YTNo\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE

inline constexpr std::array<Column, 4> kColumns{
    YSNo,
    Ycode,
    YTNo,
    hizuke,
};

}  // namespace core::tables::work::Wyosan2
// clang-format on

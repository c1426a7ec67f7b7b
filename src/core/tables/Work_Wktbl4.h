// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Wktbl4 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Wktbl4 {

inline constexpr Table kTable{u"Wktbl4", u"\"Wktbl4\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Wktbl4\" (\n  \"tekiyoumei\" VARCHAR(40), \"kurikoshi\" MONEY, \"Lkin\" MONEY, \"Rkin\" MONEY,\n  \"zandaka\" MONEY, \"kensu\" INTEGER, UNIQUE (\"tekiyoumei\")\n);"};

inline constexpr Column tekiyoumei{u"tekiyoumei", u"\"tekiyoumei\""};  // VARCHAR(40)
inline constexpr Column kurikoshi{u"kurikoshi", u"\"kurikoshi\""};  // MONEY
inline constexpr Column Lkin{u"Lkin", u"\"Lkin\""};  // MONEY
inline constexpr Column Rkin{u"Rkin", u"\"Rkin\""};  // MONEY
inline constexpr Column zandaka{u"zandaka", u"\"zandaka\""};  // MONEY
inline constexpr Column kensu{u"kensu", u"\"kensu\""};  // INTEGER

inline constexpr std::array<Column, 6> kColumns{
    tekiyoumei,
    kurikoshi,
    Lkin,
    Rkin,
    zandaka,
    kensu,
};

}  // namespace core::tables::work::Wktbl4
// clang-format on

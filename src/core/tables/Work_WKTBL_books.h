// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WKTBL of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WKTBL_books {

inline constexpr Table kTable{u"WKTBL", u"\"WKTBL\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WKTBL\" (\n  \"B_ID\" INTEGER, \"Code\" INTEGER, \"FlgA\" INTEGER, \"科目名\" VARCHAR(40),\n  \"部門区分１\" VARCHAR(20), \"部門区分２\" VARCHAR(20), \"Bkei\" INTEGER, \"部門名\" VARCHAR(40),\n  \"金額\" MONEY, PRIMARY KEY (\"B_ID\", \"Code\")\n);"};

inline constexpr Column B_ID{u"B_ID", u"\"B_ID\""};  // INTEGER
inline constexpr Column Code{u"Code", u"\"Code\""};  // INTEGER
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // INTEGER
inline constexpr Column 科目名{u"科目名", u"\"科目名\""};  // VARCHAR(40)
inline constexpr Column 部門区分１{u"部門区分１", u"\"部門区分１\""};  // VARCHAR(20)
inline constexpr Column 部門区分２{u"部門区分２", u"\"部門区分２\""};  // VARCHAR(20)
inline constexpr Column Bkei{u"Bkei", u"\"Bkei\""};  // INTEGER
inline constexpr Column 部門名{u"部門名", u"\"部門名\""};  // VARCHAR(40)
inline constexpr Column 金額{u"金額", u"\"金額\""};  // MONEY

inline constexpr std::array<Column, 9> kColumns{
    B_ID,
    Code,
    FlgA,
    科目名,
    部門区分１,
    部門区分２,
    Bkei,
    部門名,
    金額,
};

}  // namespace core::tables::work::WKTBL_books
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Stock1 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Stock1 {

inline constexpr Table kTable{u"Stock1", u"\"Stock1\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Stock1\" (\n  \"kamokumei\" VARCHAR(40), \"kin0\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY,\n  \"kin4\" MONEY, \"kin5\" MONEY, \"kin6\" MONEY, \"FlgA\" INTEGER, \"FlgE\" INTEGER\n);"};

inline constexpr Column kamokumei{u"kamokumei", u"\"kamokumei\""};  // VARCHAR(40)
inline constexpr Column kin0{u"kin0", u"\"kin0\""};  // MONEY
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY
inline constexpr Column kin3{u"kin3", u"\"kin3\""};  // MONEY
inline constexpr Column kin4{u"kin4", u"\"kin4\""};  // MONEY
inline constexpr Column kin5{u"kin5", u"\"kin5\""};  // MONEY
inline constexpr Column kin6{u"kin6", u"\"kin6\""};  // MONEY
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // INTEGER
inline constexpr Column FlgE{u"FlgE", u"\"FlgE\""};  // INTEGER

inline constexpr std::array<Column, 10> kColumns{
    kamokumei,
    kin0,
    kin1,
    kin2,
    kin3,
    kin4,
    kin5,
    kin6,
    FlgA,
    FlgE,
};

}  // namespace core::tables::work::Stock1
// clang-format on

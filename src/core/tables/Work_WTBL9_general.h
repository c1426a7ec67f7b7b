// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL9 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL9_general {

inline constexpr Table kTable{u"WTBL9", u"\"WTBL9\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL9\" (\n  \"SNo\" INTEGER, \"code\" VARCHAR(5), \"kamoku\" VARCHAR(40), \"tekiyo\" VARCHAR(80),\n  \"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY, \"kin4\" MONEY, \"kin5\" MONEY, \"kin6\" MONEY,\n  \"hizuke\" DATE, \"kubun\" INTEGER, PRIMARY KEY (\"SNo\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column kamoku{u"kamoku", u"\"kamoku\""};  // VARCHAR(40)
inline constexpr Column tekiyo{u"tekiyo", u"\"tekiyo\""};  // VARCHAR(80)
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY
inline constexpr Column kin3{u"kin3", u"\"kin3\""};  // MONEY
inline constexpr Column kin4{u"kin4", u"\"kin4\""};  // MONEY
inline constexpr Column kin5{u"kin5", u"\"kin5\""};  // MONEY
inline constexpr Column kin6{u"kin6", u"\"kin6\""};  // MONEY
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column kubun{u"kubun", u"\"kubun\""};  // INTEGER

inline constexpr std::array<Column, 12> kColumns{
    SNo,
    code,
    kamoku,
    tekiyo,
    kin1,
    kin2,
    kin3,
    kin4,
    kin5,
    kin6,
    hizuke,
    kubun,
};

}  // namespace core::tables::work::WTBL9_general
// clang-format on

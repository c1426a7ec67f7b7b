// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL9b of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL9b_general {

inline constexpr Table kTable{u"WTBL9b", u"\"WTBL9b\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL9b\" (\n  \"SNo\" INTEGER, \"denpyoNo\" VARCHAR(10), \"code\" VARCHAR(5), \"kamoku\" VARCHAR(40),\n  \"flgC\" INTEGER, \"flgB\" INTEGER, \"tekiyo\" VARCHAR(80), \"kin\" MONEY, \"kin0\" MONEY,\n  \"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY, \"kin4\" MONEY, \"kin5\" MONEY, \"kin6\" MONEY,\n  \"kin7\" MONEY, \"kin8\" MONEY, \"kin9\" MONEY, \"kin10\" MONEY, \"kin11\" MONEY, \"kin12\" MONEY,\n  \"kin13\" MONEY, \"kin14\" MONEY, \"kin15\" MONEY, \"hizuke\" DATE, \"kubun\" INTEGER,\n  \"zeikubun\" FLOAT, PRIMARY KEY (\"SNo\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column denpyoNo{u"denpyoNo", u"\"denpyoNo\""};  // VARCHAR(10)
inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column kamoku{u"kamoku", u"\"kamoku\""};  // VARCHAR(40)
inline constexpr Column flgC{u"flgC", u"\"flgC\""};  // INTEGER
inline constexpr Column flgB{u"flgB", u"\"flgB\""};  // INTEGER
inline constexpr Column tekiyo{u"tekiyo", u"\"tekiyo\""};  // VARCHAR(80)
inline constexpr Column kin{u"kin", u"\"kin\""};  // MONEY
inline constexpr Column kin0{u"kin0", u"\"kin0\""};  // MONEY
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY
inline constexpr Column kin3{u"kin3", u"\"kin3\""};  // MONEY
inline constexpr Column kin4{u"kin4", u"\"kin4\""};  // MONEY
inline constexpr Column kin5{u"kin5", u"\"kin5\""};  // MONEY
inline constexpr Column kin6{u"kin6", u"\"kin6\""};  // MONEY
inline constexpr Column kin7{u"kin7", u"\"kin7\""};  // MONEY
inline constexpr Column kin8{u"kin8", u"\"kin8\""};  // MONEY
inline constexpr Column kin9{u"kin9", u"\"kin9\""};  // MONEY
inline constexpr Column kin10{u"kin10", u"\"kin10\""};  // MONEY
inline constexpr Column kin11{u"kin11", u"\"kin11\""};  // MONEY
inline constexpr Column kin12{u"kin12", u"\"kin12\""};  // MONEY
inline constexpr Column kin13{u"kin13", u"\"kin13\""};  // MONEY
inline constexpr Column kin14{u"kin14", u"\"kin14\""};  // MONEY
inline constexpr Column kin15{u"kin15", u"\"kin15\""};  // MONEY
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column kubun{u"kubun", u"\"kubun\""};  // INTEGER
inline constexpr Column zeikubun{u"zeikubun", u"\"zeikubun\""};  // FLOAT

inline constexpr std::array<Column, 27> kColumns{
    SNo,
    denpyoNo,
    code,
    kamoku,
    flgC,
    flgB,
    tekiyo,
    kin,
    kin0,
    kin1,
    kin2,
    kin3,
    kin4,
    kin5,
    kin6,
    kin7,
    kin8,
    kin9,
    kin10,
    kin11,
    kin12,
    kin13,
    kin14,
    kin15,
    hizuke,
    kubun,
    zeikubun,
};

}  // namespace core::tables::work::WTBL9b_general
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL9a of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL9a {

inline constexpr Table kTable{u"WTBL9a", u"\"WTBL9a\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL9a\" (\n  \"code\" VARCHAR(5), \"flgC\" INTEGER, \"kamoku\" VARCHAR(40), \"flgF\" INTEGER, \"kin\" MONEY,\n  \"kin0\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY, \"kin4\" MONEY, \"kin5\" MONEY,\n  \"kin6\" MONEY, \"kin7\" MONEY, \"kin8\" MONEY, \"kin9\" MONEY, \"kin10\" MONEY, \"kin11\" MONEY,\n  \"kin12\" MONEY, \"kin13\" MONEY, \"kin14\" MONEY, \"kin15\" MONEY, \"kubun\" INTEGER,\n  PRIMARY KEY (\"code\")\n);"};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column flgC{u"flgC", u"\"flgC\""};  // INTEGER
inline constexpr Column kamoku{u"kamoku", u"\"kamoku\""};  // VARCHAR(40)
inline constexpr Column flgF{u"flgF", u"\"flgF\""};  // INTEGER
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
inline constexpr Column kubun{u"kubun", u"\"kubun\""};  // INTEGER

inline constexpr std::array<Column, 22> kColumns{
    code,
    flgC,
    kamoku,
    flgF,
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
    kubun,
};

}  // namespace core::tables::work::WTBL9a
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL9 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL9_simplified {

inline constexpr Table kTable{u"WTBL9", u"\"WTBL9\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL9\" (\n  \"code\" VARCHAR(5), \"kamoku\" VARCHAR(40), \"kin\" MONEY, \"akin\" MONEY, \"bkin\" MONEY,\n  \"kin0\" MONEY, \"akin0\" MONEY, \"bkin0\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"kin3\" MONEY,\n  \"kin4\" MONEY, \"kin5\" MONEY, \"kin6\" MONEY, \"kin7\" MONEY, \"kin8\" MONEY, \"kin9\" MONEY,\n  \"kin10\" MONEY, \"kin11\" MONEY, \"kin12\" MONEY, \"akin1\" MONEY, \"akin2\" MONEY, \"akin3\" MONEY,\n  \"akin4\" MONEY, \"akin5\" MONEY, \"akin6\" MONEY, \"akin7\" MONEY, \"akin8\" MONEY, \"akin9\" MONEY,\n  \"akin10\" MONEY, \"akin11\" MONEY, \"akin12\" MONEY, \"bkin1\" MONEY, \"bkin2\" MONEY, \"bkin3\" MONEY,\n  \"bkin4\" MONEY, \"bkin5\" MONEY, \"bkin6\" MONEY, \"bkin7\" MONEY, \"bkin8\" MONEY, \"bkin9\" MONEY,\n  \"bkin10\" MONEY, \"bkin11\" MONEY, \"bkin12\" MONEY, PRIMARY KEY (\"code\")\n);"};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column kamoku{u"kamoku", u"\"kamoku\""};  // VARCHAR(40)
inline constexpr Column kin{u"kin", u"\"kin\""};  // MONEY
inline constexpr Column akin{u"akin", u"\"akin\""};  // MONEY
inline constexpr Column bkin{u"bkin", u"\"bkin\""};  // MONEY
inline constexpr Column kin0{u"kin0", u"\"kin0\""};  // MONEY
inline constexpr Column akin0{u"akin0", u"\"akin0\""};  // MONEY
inline constexpr Column bkin0{u"bkin0", u"\"bkin0\""};  // MONEY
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
inline constexpr Column akin1{u"akin1", u"\"akin1\""};  // MONEY
inline constexpr Column akin2{u"akin2", u"\"akin2\""};  // MONEY
inline constexpr Column akin3{u"akin3", u"\"akin3\""};  // MONEY
inline constexpr Column akin4{u"akin4", u"\"akin4\""};  // MONEY
inline constexpr Column akin5{u"akin5", u"\"akin5\""};  // MONEY
inline constexpr Column akin6{u"akin6", u"\"akin6\""};  // MONEY
inline constexpr Column akin7{u"akin7", u"\"akin7\""};  // MONEY
inline constexpr Column akin8{u"akin8", u"\"akin8\""};  // MONEY
inline constexpr Column akin9{u"akin9", u"\"akin9\""};  // MONEY
inline constexpr Column akin10{u"akin10", u"\"akin10\""};  // MONEY
inline constexpr Column akin11{u"akin11", u"\"akin11\""};  // MONEY
inline constexpr Column akin12{u"akin12", u"\"akin12\""};  // MONEY
inline constexpr Column bkin1{u"bkin1", u"\"bkin1\""};  // MONEY
inline constexpr Column bkin2{u"bkin2", u"\"bkin2\""};  // MONEY
inline constexpr Column bkin3{u"bkin3", u"\"bkin3\""};  // MONEY
inline constexpr Column bkin4{u"bkin4", u"\"bkin4\""};  // MONEY
inline constexpr Column bkin5{u"bkin5", u"\"bkin5\""};  // MONEY
inline constexpr Column bkin6{u"bkin6", u"\"bkin6\""};  // MONEY
inline constexpr Column bkin7{u"bkin7", u"\"bkin7\""};  // MONEY
inline constexpr Column bkin8{u"bkin8", u"\"bkin8\""};  // MONEY
inline constexpr Column bkin9{u"bkin9", u"\"bkin9\""};  // MONEY
inline constexpr Column bkin10{u"bkin10", u"\"bkin10\""};  // MONEY
inline constexpr Column bkin11{u"bkin11", u"\"bkin11\""};  // MONEY
inline constexpr Column bkin12{u"bkin12", u"\"bkin12\""};  // MONEY

inline constexpr std::array<Column, 44> kColumns{
    code,
    kamoku,
    kin,
    akin,
    bkin,
    kin0,
    akin0,
    bkin0,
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
    akin1,
    akin2,
    akin3,
    akin4,
    akin5,
    akin6,
    akin7,
    akin8,
    akin9,
    akin10,
    akin11,
    akin12,
    bkin1,
    bkin2,
    bkin3,
    bkin4,
    bkin5,
    bkin6,
    bkin7,
    bkin8,
    bkin9,
    bkin10,
    bkin11,
    bkin12,
};

}  // namespace core::tables::work::WTBL9_simplified
// clang-format on

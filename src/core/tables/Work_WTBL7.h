// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL7 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL7 {

inline constexpr Table kTable{u"WTBL7", u"\"WTBL7\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL7\" (\n  \"code\" VARCHAR(5), \"FlgC\" INTEGER, \"tekiyoumei\" VARCHAR(40), \"kin0\" MONEY,\n  \"kinL\" MONEY, \"kinR\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"Cnt\" INTEGER,\n  PRIMARY KEY (\"code\", \"FlgC\", \"tekiyoumei\")\n);"};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // INTEGER
inline constexpr Column tekiyoumei{u"tekiyoumei", u"\"tekiyoumei\""};  // VARCHAR(40)
inline constexpr Column kin0{u"kin0", u"\"kin0\""};  // MONEY
inline constexpr Column kinL{u"kinL", u"\"kinL\""};  // MONEY
inline constexpr Column kinR{u"kinR", u"\"kinR\""};  // MONEY
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY
inline constexpr Column Cnt{u"Cnt", u"\"Cnt\""};  // INTEGER

inline constexpr std::array<Column, 9> kColumns{
    code,
    FlgC,
    tekiyoumei,
    kin0,
    kinL,
    kinR,
    kin1,
    kin2,
    Cnt,
};

}  // namespace core::tables::work::WTBL7
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL7 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL7_renumber {

inline constexpr Table kTable{u"WTBL7", u"\"WTBL7\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL7\" (\n  \"SNo\" INTEGER, \"Sub_No\" INTEGER, \"hizuke\" DATE, \"Lcode\" VARCHAR(5),\n  \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(3), \"RHcode\" VARCHAR(3), \"Lkingaku\" MONEY,\n  \"Rkingaku\" MONEY, \"tekiyou1\" VARCHAR(40), \"tekiyou2\" VARCHAR(40), \"LflgS\" SMALLINT,\n  \"RflgS\" SMALLINT, \"FlgT\" SMALLINT, \"FlgU\" SMALLINT, \"FlgV\" SMALLINT,\n  \"FlgW\" SMALLINT, PRIMARY KEY (\"SNo\", \"Sub_No\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column Lcode{u"Lcode", u"\"Lcode\""};  // VARCHAR(5)
inline constexpr Column Rcode{u"Rcode", u"\"Rcode\""};  // VARCHAR(5)
inline constexpr Column LHcode{u"LHcode", u"\"LHcode\""};  // VARCHAR(3)
inline constexpr Column RHcode{u"RHcode", u"\"RHcode\""};  // VARCHAR(3)
inline constexpr Column Lkingaku{u"Lkingaku", u"\"Lkingaku\""};  // MONEY
inline constexpr Column Rkingaku{u"Rkingaku", u"\"Rkingaku\""};  // MONEY
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // VARCHAR(40)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // VARCHAR(40)
inline constexpr Column LflgS{u"LflgS", u"\"LflgS\""};  // SMALLINT
inline constexpr Column RflgS{u"RflgS", u"\"RflgS\""};  // SMALLINT
inline constexpr Column FlgT{u"FlgT", u"\"FlgT\""};  // SMALLINT
inline constexpr Column FlgU{u"FlgU", u"\"FlgU\""};  // SMALLINT
inline constexpr Column FlgV{u"FlgV", u"\"FlgV\""};  // SMALLINT
inline constexpr Column FlgW{u"FlgW", u"\"FlgW\""};  // SMALLINT

inline constexpr std::array<Column, 17> kColumns{
    SNo,
    Sub_No,
    hizuke,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Lkingaku,
    Rkingaku,
    tekiyou1,
    tekiyou2,
    LflgS,
    RflgS,
    FlgT,
    FlgU,
    FlgV,
    FlgW,
};

}  // namespace core::tables::work::WTBL7_renumber
// clang-format on

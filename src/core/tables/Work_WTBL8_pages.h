// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL8 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL8_pages {

inline constexpr Table kTable{u"WTBL8", u"\"WTBL8\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL8\" (\n  \"SNo1\" INTEGER, \"SNo2\" INTEGER, \"SNo\" INTEGER, \"Sub_No\" INTEGER,\n  \"hizuke\" DATE, \"Lcode\" VARCHAR(5), \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(3),\n  \"RHcode\" VARCHAR(3), \"Lkamoku\" VARCHAR(40), \"Rkamoku\" VARCHAR(40),\n  \"LHkamoku\" VARCHAR(20), \"RHkamoku\" VARCHAR(20), \"Lkingaku\" MONEY,\n  \"Rkingaku\" MONEY, \"tekiyou1\" VARCHAR(40), \"tekiyou2\" VARCHAR(40),\n  \"Bumonmei\" VARCHAR(80), \"LflgS\" SMALLINT, \"RflgS\" SMALLINT, \"FlgT\" SMALLINT,\n  \"FlgU\" SMALLINT, \"FlgV\" SMALLINT, \"FlgW\" SMALLINT, \"FlgC\" SMALLINT,\n  PRIMARY KEY (\"SNo1\", \"SNo2\")\n);"};

inline constexpr Column SNo1{u"SNo1", u"\"SNo1\""};  // INTEGER
inline constexpr Column SNo2{u"SNo2", u"\"SNo2\""};  // INTEGER
inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column Lcode{u"Lcode", u"\"Lcode\""};  // VARCHAR(5)
inline constexpr Column Rcode{u"Rcode", u"\"Rcode\""};  // VARCHAR(5)
inline constexpr Column LHcode{u"LHcode", u"\"LHcode\""};  // VARCHAR(3)
inline constexpr Column RHcode{u"RHcode", u"\"RHcode\""};  // VARCHAR(3)
inline constexpr Column Lkamoku{u"Lkamoku", u"\"Lkamoku\""};  // VARCHAR(40)
inline constexpr Column Rkamoku{u"Rkamoku", u"\"Rkamoku\""};  // VARCHAR(40)
inline constexpr Column LHkamoku{u"LHkamoku", u"\"LHkamoku\""};  // VARCHAR(20)
inline constexpr Column RHkamoku{u"RHkamoku", u"\"RHkamoku\""};  // VARCHAR(20)
inline constexpr Column Lkingaku{u"Lkingaku", u"\"Lkingaku\""};  // MONEY
inline constexpr Column Rkingaku{u"Rkingaku", u"\"Rkingaku\""};  // MONEY
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // VARCHAR(40)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // VARCHAR(40)
inline constexpr Column Bumonmei{u"Bumonmei", u"\"Bumonmei\""};  // VARCHAR(80)
inline constexpr Column LflgS{u"LflgS", u"\"LflgS\""};  // SMALLINT
inline constexpr Column RflgS{u"RflgS", u"\"RflgS\""};  // SMALLINT
inline constexpr Column FlgT{u"FlgT", u"\"FlgT\""};  // SMALLINT
inline constexpr Column FlgU{u"FlgU", u"\"FlgU\""};  // SMALLINT
inline constexpr Column FlgV{u"FlgV", u"\"FlgV\""};  // SMALLINT
inline constexpr Column FlgW{u"FlgW", u"\"FlgW\""};  // SMALLINT
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // SMALLINT

inline constexpr std::array<Column, 25> kColumns{
    SNo1,
    SNo2,
    SNo,
    Sub_No,
    hizuke,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Lkamoku,
    Rkamoku,
    LHkamoku,
    RHkamoku,
    Lkingaku,
    Rkingaku,
    tekiyou1,
    tekiyou2,
    Bumonmei,
    LflgS,
    RflgS,
    FlgT,
    FlgU,
    FlgV,
    FlgW,
    FlgC,
};

}  // namespace core::tables::work::WTBL8_pages
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL2 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL2 {

inline constexpr Table kTable{u"WTBL2", u"\"WTBL2\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL2\" (\n  \"SNo\" INTEGER, \"Denpyou_No\" INTEGER, \"hizuke\" DATE, \"tekiyou1\" VARCHAR(50),\n  \"tekiyou2\" VARCHAR(50), \"Ahojokamoku\" VARCHAR(20), \"Lkingaku\" MONEY, \"Rkingaku\" MONEY,\n  \"zandaka\" MONEY, \"aitekamoku\" VARCHAR(40), \"aiteCode\" VARCHAR(5), \"Bhojokamoku\" VARCHAR(20),\n  \"Flg\" SMALLINT, \"Sub_No\" SMALLINT, \"Bumonmei\" VARCHAR(14), \"zei\" VARCHAR(10),\n  \"FlgT\" INTEGER, \"FlgU\" INTEGER\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Denpyou_No{u"Denpyou_No", u"\"Denpyou_No\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // VARCHAR(50)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // VARCHAR(50)
inline constexpr Column Ahojokamoku{u"Ahojokamoku", u"\"Ahojokamoku\""};  // VARCHAR(20)
inline constexpr Column Lkingaku{u"Lkingaku", u"\"Lkingaku\""};  // MONEY
inline constexpr Column Rkingaku{u"Rkingaku", u"\"Rkingaku\""};  // MONEY
inline constexpr Column zandaka{u"zandaka", u"\"zandaka\""};  // MONEY
inline constexpr Column aitekamoku{u"aitekamoku", u"\"aitekamoku\""};  // VARCHAR(40)
inline constexpr Column aiteCode{u"aiteCode", u"\"aiteCode\""};  // VARCHAR(5)
inline constexpr Column Bhojokamoku{u"Bhojokamoku", u"\"Bhojokamoku\""};  // VARCHAR(20)
inline constexpr Column Flg{u"Flg", u"\"Flg\""};  // SMALLINT
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // SMALLINT
inline constexpr Column Bumonmei{u"Bumonmei", u"\"Bumonmei\""};  // VARCHAR(14)
inline constexpr Column zei{u"zei", u"\"zei\""};  // VARCHAR(10)
inline constexpr Column FlgT{u"FlgT", u"\"FlgT\""};  // INTEGER
inline constexpr Column FlgU{u"FlgU", u"\"FlgU\""};  // INTEGER

inline constexpr std::array<Column, 18> kColumns{
    SNo,
    Denpyou_No,
    hizuke,
    tekiyou1,
    tekiyou2,
    Ahojokamoku,
    Lkingaku,
    Rkingaku,
    zandaka,
    aitekamoku,
    aiteCode,
    Bhojokamoku,
    Flg,
    Sub_No,
    Bumonmei,
    zei,
    FlgT,
    FlgU,
};

}  // namespace core::tables::work::WTBL2
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL {

inline constexpr Table kTable{u"WTBL", u"\"WTBL\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL\" (\n  \"SNo\" INTEGER, \"ID\" INTEGER, \"SubID\" INTEGER, \"tekimeiID\" VARCHAR(40), \"hizuke\" DATE,\n  \"tekimei\" VARCHAR(40), \"aitekamoku\" VARCHAR(40), \"kurikoshi\" MONEY, \"Lkin\" MONEY,\n  \"Rkin\" MONEY, PRIMARY KEY (\"SNo\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column ID{u"ID", u"\"ID\""};  // INTEGER
inline constexpr Column SubID{u"SubID", u"\"SubID\""};  // INTEGER
inline constexpr Column tekimeiID{u"tekimeiID", u"\"tekimeiID\""};  // VARCHAR(40)
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column tekimei{u"tekimei", u"\"tekimei\""};  // VARCHAR(40)
inline constexpr Column aitekamoku{u"aitekamoku", u"\"aitekamoku\""};  // VARCHAR(40)
inline constexpr Column kurikoshi{u"kurikoshi", u"\"kurikoshi\""};  // MONEY
inline constexpr Column Lkin{u"Lkin", u"\"Lkin\""};  // MONEY
inline constexpr Column Rkin{u"Rkin", u"\"Rkin\""};  // MONEY

inline constexpr std::array<Column, 10> kColumns{
    SNo,
    ID,
    SubID,
    tekimeiID,
    hizuke,
    tekimei,
    aitekamoku,
    kurikoshi,
    Lkin,
    Rkin,
};

}  // namespace core::tables::work::WTBL
// clang-format on

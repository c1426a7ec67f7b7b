// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL10 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL10 {

inline constexpr Table kTable{u"WTBL10", u"\"WTBL10\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL10\" (\n  \"SNo\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BumonCD\" INTEGER, \"denpyoNo\" INTEGER,\n  \"denpyoSuB\" INTEGER, \"LkamokuCD\" VARCHAR(14), \"RkamokuCD\" VARCHAR(14),\n  \"LHkamokuCD\" VARCHAR(14), \"RHkamokuCD\" VARCHAR(14), \"hizuke\" DATE,\n  \"Lkingaku\" MONEY, \"Rkingaku\" MONEY, \"Memo\" VARCHAR(20)\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column BumonCD{u"BumonCD", u"\"BumonCD\""};  // INTEGER
inline constexpr Column denpyoNo{u"denpyoNo", u"\"denpyoNo\""};  // INTEGER
inline constexpr Column denpyoSuB{u"denpyoSuB", u"\"denpyoSuB\""};  // INTEGER
inline constexpr Column LkamokuCD{u"LkamokuCD", u"\"LkamokuCD\""};  // VARCHAR(14)
inline constexpr Column RkamokuCD{u"RkamokuCD", u"\"RkamokuCD\""};  // VARCHAR(14)
inline constexpr Column LHkamokuCD{u"LHkamokuCD", u"\"LHkamokuCD\""};  // VARCHAR(14)
inline constexpr Column RHkamokuCD{u"RHkamokuCD", u"\"RHkamokuCD\""};  // VARCHAR(14)
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column Lkingaku{u"Lkingaku", u"\"Lkingaku\""};  // MONEY
inline constexpr Column Rkingaku{u"Rkingaku", u"\"Rkingaku\""};  // MONEY
inline constexpr Column Memo{u"Memo", u"\"Memo\""};  // VARCHAR(20)

inline constexpr std::array<Column, 12> kColumns{
    SNo,
    BumonCD,
    denpyoNo,
    denpyoSuB,
    LkamokuCD,
    RkamokuCD,
    LHkamokuCD,
    RHkamokuCD,
    hizuke,
    Lkingaku,
    Rkingaku,
    Memo,
};

}  // namespace core::tables::work::WTBL10
// clang-format on

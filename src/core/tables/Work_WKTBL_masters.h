// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WKTBL of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WKTBL_masters {

inline constexpr Table kTable{u"WKTBL", u"\"WKTBL\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WKTBL\" (\n  \"SNo\" INTEGER, \"kamokumei\" VARCHAR(40), \"FlgA\" INTEGER, \"FlgB\" INTEGER,\n  \"FlgC\" INTEGER, \"FlgD\" INTEGER, \"FlgE\" INTEGER, \"FlgF\" INTEGER,\n  \"FlgG\" INTEGER, \"FlgH\" INTEGER, \"kin1\" MONEY, \"kin2\" MONEY,\n  \"kin3\" MONEY, \"kin4\" MONEY, \"Memo\" VARCHAR(50),\n  PRIMARY KEY (\"SNo\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column kamokumei{u"kamokumei", u"\"kamokumei\""};  // VARCHAR(40)
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // INTEGER
inline constexpr Column FlgB{u"FlgB", u"\"FlgB\""};  // INTEGER
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // INTEGER
inline constexpr Column FlgD{u"FlgD", u"\"FlgD\""};  // INTEGER
inline constexpr Column FlgE{u"FlgE", u"\"FlgE\""};  // INTEGER
inline constexpr Column FlgF{u"FlgF", u"\"FlgF\""};  // INTEGER
inline constexpr Column FlgG{u"FlgG", u"\"FlgG\""};  // INTEGER
inline constexpr Column FlgH{u"FlgH", u"\"FlgH\""};  // INTEGER
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY
inline constexpr Column kin3{u"kin3", u"\"kin3\""};  // MONEY
inline constexpr Column kin4{u"kin4", u"\"kin4\""};  // MONEY
inline constexpr Column Memo{u"Memo", u"\"Memo\""};  // VARCHAR(50)

inline constexpr std::array<Column, 15> kColumns{
    SNo,
    kamokumei,
    FlgA,
    FlgB,
    FlgC,
    FlgD,
    FlgE,
    FlgF,
    FlgG,
    FlgH,
    kin1,
    kin2,
    kin3,
    kin4,
    Memo,
};

}  // namespace core::tables::work::WKTBL_masters
// clang-format on

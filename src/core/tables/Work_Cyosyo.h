// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Cyosyo of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Cyosyo {

inline constexpr Table kTable{u"Cyosyo", u"\"Cyosyo\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Cyosyo\" (\n  \"SNo\" INTEGER, \"SubNo\" INTEGER, \"hiduke\" DATE, \"bumon\" INTEGER,\n  \"kubun\" INTEGER, \"kin\" MONEY,\n  \"kan\" VARCHAR(40), \"kou\" VARCHAR(40), \"moku\" VARCHAR(40), \"setu\" VARCHAR(40),\n  \"kan1\" VARCHAR(40), \"moku1\" VARCHAR(40), \"kamokumei\" VARCHAR(40),\n  \"yobi1\" VARCHAR(100), \"teki1\" VARCHAR(40), \"teki2\" VARCHAR(40),\n  \"syokumei1\" VARCHAR(12), \"syokumei2\" VARCHAR(12), \"syokumei3\" VARCHAR(12),\n  \"syokumei4\" VARCHAR(12), \"syokumei5\" VARCHAR(12),\n  \"yobi2\" VARCHAR(100), \"yobi3\" VARCHAR(100),\n  \"Lcode\" VARCHAR(5), \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(5), \"RHcode\" VARCHAR(5),\n  \"Lkin\" MONEY, \"Rkin\" MONEY,\n  \"Lteki1\" VARCHAR(40), \"Rteki1\" VARCHAR(40), \"Lteki2\" VARCHAR(40),\n  \"Rteki2\" VARCHAR(40), \"kou1\" VARCHAR(40), \"setu1\" VARCHAR(40),\n  \"kamokumei1\" VARCHAR(40), \"Lkamokumei\" VARCHAR(40), \"Rkamokumei\" VARCHAR(40)\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column SubNo{u"SubNo", u"\"SubNo\""};  // INTEGER
inline constexpr Column hiduke{u"hiduke", u"\"hiduke\""};  // DATE
inline constexpr Column bumon{u"bumon", u"\"bumon\""};  // INTEGER
inline constexpr Column kubun{u"kubun", u"\"kubun\""};  // INTEGER
inline constexpr Column kin{u"kin", u"\"kin\""};  // MONEY
inline constexpr Column kan{u"kan", u"\"kan\""};  // VARCHAR(40)
inline constexpr Column kou{u"kou", u"\"kou\""};  // VARCHAR(40)
inline constexpr Column moku{u"moku", u"\"moku\""};  // VARCHAR(40)
inline constexpr Column setu{u"setu", u"\"setu\""};  // VARCHAR(40)
inline constexpr Column kan1{u"kan1", u"\"kan1\""};  // VARCHAR(40)
inline constexpr Column moku1{u"moku1", u"\"moku1\""};  // VARCHAR(40)
inline constexpr Column kamokumei{u"kamokumei", u"\"kamokumei\""};  // VARCHAR(40)
inline constexpr Column yobi1{u"yobi1", u"\"yobi1\""};  // VARCHAR(100)
inline constexpr Column teki1{u"teki1", u"\"teki1\""};  // VARCHAR(40)
inline constexpr Column teki2{u"teki2", u"\"teki2\""};  // VARCHAR(40)
inline constexpr Column syokumei1{u"syokumei1", u"\"syokumei1\""};  // VARCHAR(12)
inline constexpr Column syokumei2{u"syokumei2", u"\"syokumei2\""};  // VARCHAR(12)
inline constexpr Column syokumei3{u"syokumei3", u"\"syokumei3\""};  // VARCHAR(12)
inline constexpr Column syokumei4{u"syokumei4", u"\"syokumei4\""};  // VARCHAR(12)
inline constexpr Column syokumei5{u"syokumei5", u"\"syokumei5\""};  // VARCHAR(12)
inline constexpr Column yobi2{u"yobi2", u"\"yobi2\""};  // VARCHAR(100)
inline constexpr Column yobi3{u"yobi3", u"\"yobi3\""};  // VARCHAR(100)
inline constexpr Column Lcode{u"Lcode", u"\"Lcode\""};  // VARCHAR(5)
inline constexpr Column Rcode{u"Rcode", u"\"Rcode\""};  // VARCHAR(5)
inline constexpr Column LHcode{u"LHcode", u"\"LHcode\""};  // VARCHAR(5)
inline constexpr Column RHcode{u"RHcode", u"\"RHcode\""};  // VARCHAR(5)
inline constexpr Column Lkin{u"Lkin", u"\"Lkin\""};  // MONEY
inline constexpr Column Rkin{u"Rkin", u"\"Rkin\""};  // MONEY
inline constexpr Column Lteki1{u"Lteki1", u"\"Lteki1\""};  // VARCHAR(40)
inline constexpr Column Rteki1{u"Rteki1", u"\"Rteki1\""};  // VARCHAR(40)
inline constexpr Column Lteki2{u"Lteki2", u"\"Lteki2\""};  // VARCHAR(40)
inline constexpr Column Rteki2{u"Rteki2", u"\"Rteki2\""};  // VARCHAR(40)
inline constexpr Column kou1{u"kou1", u"\"kou1\""};  // VARCHAR(40)
inline constexpr Column setu1{u"setu1", u"\"setu1\""};  // VARCHAR(40)
inline constexpr Column kamokumei1{u"kamokumei1", u"\"kamokumei1\""};  // VARCHAR(40)
inline constexpr Column Lkamokumei{u"Lkamokumei", u"\"Lkamokumei\""};  // VARCHAR(40)
inline constexpr Column Rkamokumei{u"Rkamokumei", u"\"Rkamokumei\""};  // VARCHAR(40)

inline constexpr std::array<Column, 38> kColumns{
    SNo,
    SubNo,
    hiduke,
    bumon,
    kubun,
    kin,
    kan,
    kou,
    moku,
    setu,
    kan1,
    moku1,
    kamokumei,
    yobi1,
    teki1,
    teki2,
    syokumei1,
    syokumei2,
    syokumei3,
    syokumei4,
    syokumei5,
    yobi2,
    yobi3,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Lkin,
    Rkin,
    Lteki1,
    Rteki1,
    Lteki2,
    Rteki2,
    kou1,
    setu1,
    kamokumei1,
    Lkamokumei,
    Rkamokumei,
};

}  // namespace core::tables::work::Cyosyo
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table HeadM2 of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::HeadM2 {

inline constexpr Table kTable{u"HeadM2", u"\"HeadM2\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"HeadM2\" (\n  \"SNo\" INTEGER PRIMARY KEY, \"ENo\" INTEGER,\n  \"syokumei1\" VARCHAR(20), \"syokumei2\" VARCHAR(20), \"syokumei3\" VARCHAR(20),\n  \"syokumei4\" VARCHAR(20), \"syokumei5\" VARCHAR(20), \"syokumei6\" VARCHAR(20),\n  \"syokumei7\" VARCHAR(20), \"syokumei8\" VARCHAR(20), \"syokumei9\" VARCHAR(20),\n  \"syokumei10\" VARCHAR(20),\n  \"hoho\" VARCHAR(100), \"meisyo1\" VARCHAR(100), \"meisyo2\" VARCHAR(100)\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column ENo{u"ENo", u"\"ENo\""};  // INTEGER
inline constexpr Column syokumei1{u"syokumei1", u"\"syokumei1\""};  // VARCHAR(20)
inline constexpr Column syokumei2{u"syokumei2", u"\"syokumei2\""};  // VARCHAR(20)
inline constexpr Column syokumei3{u"syokumei3", u"\"syokumei3\""};  // VARCHAR(20)
inline constexpr Column syokumei4{u"syokumei4", u"\"syokumei4\""};  // VARCHAR(20)
inline constexpr Column syokumei5{u"syokumei5", u"\"syokumei5\""};  // VARCHAR(20)
inline constexpr Column syokumei6{u"syokumei6", u"\"syokumei6\""};  // VARCHAR(20)
inline constexpr Column syokumei7{u"syokumei7", u"\"syokumei7\""};  // VARCHAR(20)
inline constexpr Column syokumei8{u"syokumei8", u"\"syokumei8\""};  // VARCHAR(20)
inline constexpr Column syokumei9{u"syokumei9", u"\"syokumei9\""};  // VARCHAR(20)
inline constexpr Column syokumei10{u"syokumei10", u"\"syokumei10\""};  // VARCHAR(20)
inline constexpr Column hoho{u"hoho", u"\"hoho\""};  // VARCHAR(100)
inline constexpr Column meisyo1{u"meisyo1", u"\"meisyo1\""};  // VARCHAR(100)
inline constexpr Column meisyo2{u"meisyo2", u"\"meisyo2\""};  // VARCHAR(100)

inline constexpr std::array<Column, 15> kColumns{
    SNo,
    ENo,
    syokumei1,
    syokumei2,
    syokumei3,
    syokumei4,
    syokumei5,
    syokumei6,
    syokumei7,
    syokumei8,
    syokumei9,
    syokumei10,
    hoho,
    meisyo1,
    meisyo2,
};

}  // namespace core::tables::work::HeadM2
// clang-format on

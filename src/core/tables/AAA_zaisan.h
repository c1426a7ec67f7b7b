// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table zaisan of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::zaisan {

inline constexpr Table kTable{u"zaisan", u"\"zaisan\""};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column 科目名{u"科目名", u"\"科目名\""};  // VARCHAR(40)
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // INTEGER
inline constexpr Column FlgB{u"FlgB", u"\"FlgB\""};  // INTEGER
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // INTEGER
inline constexpr Column 残高{u"残高", u"\"残高\""};  // MONEY
inline constexpr Column 注記{u"注記", u"\"注記\""};  // VARCHAR(100)
inline constexpr Column kin0{u"kin0", u"\"kin0\""};  // MONEY
inline constexpr Column kin1{u"kin1", u"\"kin1\""};  // MONEY
inline constexpr Column kin2{u"kin2", u"\"kin2\""};  // MONEY

inline constexpr std::array<Column, 10> kColumns{
    code,
    科目名,
    FlgA,
    FlgB,
    FlgC,
    残高,
    注記,
    kin0,
    kin1,
    kin2,
};

}  // namespace core::tables::aaa::zaisan
// clang-format on

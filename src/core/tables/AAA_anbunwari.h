// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table anbunwari of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::anbunwari {

inline constexpr Table kTable{u"anbunwari", u"\"anbunwari\""};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column 科目名{u"科目名", u"\"科目名\""};  // VARCHAR(40)
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // INTEGER
inline constexpr Column FlgB{u"FlgB", u"\"FlgB\""};  // INTEGER
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // INTEGER
inline constexpr Column 合計{u"合計", u"\"合計\""};  // INTEGER

inline constexpr std::array<Column, 6> kColumns{
    code,
    科目名,
    FlgA,
    FlgB,
    FlgC,
    合計,
};

}  // namespace core::tables::aaa::anbunwari
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table WKTBL1 of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::WKTBL1 {

inline constexpr Table kTable{u"WKTBL1", u"\"WKTBL1\""};

inline constexpr Column code1{u"code1", u"\"code1\""};  // VARCHAR(5)
inline constexpr Column renNo{u"renNo", u"\"renNo\""};  // SMALLINT
inline constexpr Column code2{u"code2", u"\"code2\""};  // VARCHAR(5)
inline constexpr Column F{u"F", u"\"F\""};  // SMALLINT

inline constexpr std::array<Column, 4> kColumns{
    code1,
    renNo,
    code2,
    F,
};

}  // namespace core::tables::www::WKTBL1
// clang-format on

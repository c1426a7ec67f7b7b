// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table WKTBL0 of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::WKTBL0 {

inline constexpr Table kTable{u"WKTBL0", u"\"WKTBL0\""};

inline constexpr Column renNo{u"renNo", u"\"renNo\""};  // SMALLINT
inline constexpr Column code1{u"code1", u"\"code1\""};  // VARCHAR(5)
inline constexpr Column F{u"F", u"\"F\""};  // SMALLINT

inline constexpr std::array<Column, 3> kColumns{
    renNo,
    code1,
    F,
};

}  // namespace core::tables::www::WKTBL0
// clang-format on

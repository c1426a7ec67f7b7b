// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table hojokamoku of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::hojokamoku {

inline constexpr Table kTable{u"hojokamoku", u"\"hojokamoku\""};

inline constexpr Column kamoku_CD{u"kamoku_CD", u"\"kamoku_CD\""};  // VARCHAR(5)
inline constexpr Column hojo_CD{u"hojo_CD", u"\"hojo_CD\""};  // VARCHAR(3)
inline constexpr Column 補助科目名{u"補助科目名", u"\"補助科目名\""};  // VARCHAR(20)

inline constexpr std::array<Column, 3> kColumns{
    kamoku_CD,
    hojo_CD,
    補助科目名,
};

}  // namespace core::tables::aaa::hojokamoku
// clang-format on

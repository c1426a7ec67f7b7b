// Written by scripts/gen-tables.py from resources/sql/MakeHeadM.sql; do not edit.
// The table PathRec of the program folder's database 'HM'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::hm::PathRec {

inline constexpr Table kTable{u"PathRec", u"\"PathRec\""};

inline constexpr Column No{u"No", u"\"No\""};  // INTEGER
inline constexpr Column 会計年度{u"会計年度", u"\"会計年度\""};  // VARCHAR(50)
inline constexpr Column データパス名{u"データパス名", u"\"データパス名\""};  // VARCHAR(4096)

inline constexpr std::array<Column, 3> kColumns{
    No,
    会計年度,
    データパス名,
};

}  // namespace core::tables::hm::PathRec
// clang-format on

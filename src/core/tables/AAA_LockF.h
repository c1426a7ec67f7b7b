// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table LockF of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::LockF {

inline constexpr Table kTable{u"LockF", u"\"LockF\""};

inline constexpr Column Fkey{u"Fkey", u"\"Fkey\""};  // INTEGER
inline constexpr Column Fdate{u"Fdate", u"\"Fdate\""};  // DATE

inline constexpr std::array<Column, 2> kColumns{
    Fkey,
    Fdate,
};

}  // namespace core::tables::aaa::LockF
// clang-format on

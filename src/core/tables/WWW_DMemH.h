// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table DMemH of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::DMemH {

inline constexpr Table kTable{u"DMemH", u"\"DMemH\""};

inline constexpr Column GID{u"GID", u"\"GID\""};  // INTEGER
inline constexpr Column ID{u"ID", u"\"ID\""};  // INTEGER
inline constexpr Column Name{u"Name", u"\"Name\""};  // VARCHAR(20)

inline constexpr std::array<Column, 3> kColumns{
    GID,
    ID,
    Name,
};

}  // namespace core::tables::www::DMemH
// clang-format on

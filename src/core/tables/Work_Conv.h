// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Conv$$ of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Conv {

inline constexpr Table kTable{u"Conv$$", u"\"Conv$$\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Conv$$\" (\n  \"OldCode\" VARCHAR(5), \"NewCode\" VARCHAR(5),\n  PRIMARY KEY (\"OldCode\")\n);"};

inline constexpr Column OldCode{u"OldCode", u"\"OldCode\""};  // VARCHAR(5)
inline constexpr Column NewCode{u"NewCode", u"\"NewCode\""};  // VARCHAR(5)

inline constexpr std::array<Column, 2> kColumns{
    OldCode,
    NewCode,
};

}  // namespace core::tables::work::Conv
// clang-format on

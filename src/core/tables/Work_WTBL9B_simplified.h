// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table WTBL9B of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::WTBL9B_simplified {

inline constexpr Table kTable{u"WTBL9B", u"\"WTBL9B\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"WTBL9B\" (\n  \"SNo\" INTEGER, \"code\" VARCHAR(5), \"kamoku\" VARCHAR(40), \"FlgS\" VARCHAR(5),\n  \"tekiyo\" VARCHAR(60), \"kin\" MONEY, \"hizuke\" DATE, PRIMARY KEY (\"SNo\")\n);"};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column kamoku{u"kamoku", u"\"kamoku\""};  // VARCHAR(40)
inline constexpr Column FlgS{u"FlgS", u"\"FlgS\""};  // VARCHAR(5)
inline constexpr Column tekiyo{u"tekiyo", u"\"tekiyo\""};  // VARCHAR(60)
inline constexpr Column kin{u"kin", u"\"kin\""};  // MONEY
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE

inline constexpr std::array<Column, 7> kColumns{
    SNo,
    code,
    kamoku,
    FlgS,
    tekiyo,
    kin,
    hizuke,
};

}  // namespace core::tables::work::WTBL9B_simplified
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// The table Wyosan of the work tables the program creates while it computes and prints.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::work::Wyosan {

inline constexpr Table kTable{u"Wyosan", u"\"Wyosan\""};
inline constexpr Statement kCreate{u"CREATE TABLE IF NOT EXISTS \"Wyosan\" (\n  \"YSNo\" INTEGER, \"Ycode\" VARCHAR(5), \"Ykamokumei3\" VARCHAR(30),\n  \"Ykamokumei2\" VARCHAR(30), \"Ykamokumei\" VARCHAR(30), \"YTNo\" INTEGER,\n  \"yosangaku\" MONEY, \"kessangaku\" MONEY, \"tougaku\" MONEY, \"zangaku\" MONEY,\n  PRIMARY KEY (\"YSNo\", \"Ycode\")\n);"};

inline constexpr Column YSNo{u"YSNo", u"\"YSNo\""};  // INTEGER
inline constexpr Column Ycode{u"Ycode", u"\"Ycode\""};  // VARCHAR(5)
inline constexpr Column Ykamokumei3{u"Ykamokumei3", u"\"Ykamokumei3\""};  // VARCHAR(30)
inline constexpr Column Ykamokumei2{u"Ykamokumei2", u"\"Ykamokumei2\""};  // VARCHAR(30)
inline constexpr Column Ykamokumei{u"Ykamokumei", u"\"Ykamokumei\""};  // VARCHAR(30)
inline constexpr Column YTNo{u"YTNo", u"\"YTNo\""};  // INTEGER
inline constexpr Column yosangaku{u"yosangaku", u"\"yosangaku\""};  // MONEY
inline constexpr Column kessangaku{u"kessangaku", u"\"kessangaku\""};  // MONEY
inline constexpr Column tougaku{u"tougaku", u"\"tougaku\""};  // MONEY
inline constexpr Column zangaku{u"zangaku", u"\"zangaku\""};  // MONEY

inline constexpr std::array<Column, 10> kColumns{
    YSNo,
    Ycode,
    Ykamokumei3,
    Ykamokumei2,
    Ykamokumei,
    YTNo,
    yosangaku,
    kessangaku,
    tougaku,
    zangaku,
};

}  // namespace core::tables::work::Wyosan
// clang-format on

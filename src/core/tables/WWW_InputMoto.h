// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table InputMoto of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::InputMoto {

inline constexpr Table kTable{u"InputMoto", u"\"InputMoto\""};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column ACode{u"ACode", u"\"ACode\""};  // VARCHAR(5)
inline constexpr Column AHCode{u"AHCode", u"\"AHCode\""};  // VARCHAR(3)
inline constexpr Column BCode{u"BCode", u"\"BCode\""};  // VARCHAR(5)
inline constexpr Column BHcode{u"BHcode", u"\"BHcode\""};  // VARCHAR(3)
inline constexpr Column Okingaku{u"Okingaku", u"\"Okingaku\""};  // MONEY
inline constexpr Column Ikingaku{u"Ikingaku", u"\"Ikingaku\""};  // MONEY
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // VARCHAR(40)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // VARCHAR(40)
inline constexpr Column LflgS{u"LflgS", u"\"LflgS\""};  // SMALLINT
inline constexpr Column RflgS{u"RflgS", u"\"RflgS\""};  // SMALLINT
inline constexpr Column FlgT{u"FlgT", u"\"FlgT\""};  // SMALLINT
inline constexpr Column FlgU{u"FlgU", u"\"FlgU\""};  // SMALLINT
inline constexpr Column FlgV{u"FlgV", u"\"FlgV\""};  // SMALLINT
inline constexpr Column FlgW{u"FlgW", u"\"FlgW\""};  // SMALLINT

inline constexpr std::array<Column, 17> kColumns{
    SNo,
    Sub_No,
    hizuke,
    ACode,
    AHCode,
    BCode,
    BHcode,
    Okingaku,
    Ikingaku,
    tekiyou1,
    tekiyou2,
    LflgS,
    RflgS,
    FlgT,
    FlgU,
    FlgV,
    FlgW,
};

}  // namespace core::tables::www::InputMoto
// clang-format on

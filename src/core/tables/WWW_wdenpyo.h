// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table wdenpyo of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::wdenpyo {

inline constexpr Table kTable{u"wdenpyo", u"\"wdenpyo\""};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // INTEGER
inline constexpr Column hizuke{u"hizuke", u"\"hizuke\""};  // DATE
inline constexpr Column Lcode{u"Lcode", u"\"Lcode\""};  // VARCHAR(5)
inline constexpr Column Rcode{u"Rcode", u"\"Rcode\""};  // VARCHAR(5)
inline constexpr Column LHcode{u"LHcode", u"\"LHcode\""};  // VARCHAR(3)
inline constexpr Column RHcode{u"RHcode", u"\"RHcode\""};  // VARCHAR(3)
inline constexpr Column Lkingaku{u"Lkingaku", u"\"Lkingaku\""};  // MONEY
inline constexpr Column Rkingaku{u"Rkingaku", u"\"Rkingaku\""};  // MONEY
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // VARCHAR(40)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // VARCHAR(40)
inline constexpr Column LflgS{u"LflgS", u"\"LflgS\""};  // SMALLINT
inline constexpr Column RflgS{u"RflgS", u"\"RflgS\""};  // SMALLINT
inline constexpr Column FlgT{u"FlgT", u"\"FlgT\""};  // SMALLINT
inline constexpr Column FlgU{u"FlgU", u"\"FlgU\""};  // SMALLINT
inline constexpr Column FlgV{u"FlgV", u"\"FlgV\""};  // SMALLINT
inline constexpr Column FlgW{u"FlgW", u"\"FlgW\""};  // SMALLINT
inline constexpr Column Lkamokumei{u"Lkamokumei", u"\"Lkamokumei\""};  // VARCHAR(40)
inline constexpr Column Rkamokumei{u"Rkamokumei", u"\"Rkamokumei\""};  // VARCHAR(40)
inline constexpr Column LHkamokumei{u"LHkamokumei", u"\"LHkamokumei\""};  // VARCHAR(20)
inline constexpr Column RHkamokumei{u"RHkamokumei", u"\"RHkamokumei\""};  // VARCHAR(20)
inline constexpr Column chkmdy{u"chkmdy", u"\"chkmdy\""};  // BOOLEAN

inline constexpr std::array<Column, 22> kColumns{
    SNo,
    Sub_No,
    hizuke,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Lkingaku,
    Rkingaku,
    tekiyou1,
    tekiyou2,
    LflgS,
    RflgS,
    FlgT,
    FlgU,
    FlgV,
    FlgW,
    Lkamokumei,
    Rkamokumei,
    LHkamokumei,
    RHkamokumei,
    chkmdy,
};

}  // namespace core::tables::www::wdenpyo
// clang-format on

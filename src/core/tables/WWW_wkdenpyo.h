// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table wkdenpyo of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::wkdenpyo {

inline constexpr Table kTable{u"wkdenpyo", u"\"wkdenpyo\""};

inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column Sub_No{u"Sub_No", u"\"Sub_No\""};  // FLOAT
inline constexpr Column Hizuke{u"Hizuke", u"\"Hizuke\""};  // DATE
inline constexpr Column Lcode{u"Lcode", u"\"Lcode\""};  // CHAR(5)
inline constexpr Column Rcode{u"Rcode", u"\"Rcode\""};  // CHAR(5)
inline constexpr Column LHcode{u"LHcode", u"\"LHcode\""};  // CHAR(3)
inline constexpr Column RHcode{u"RHcode", u"\"RHcode\""};  // CHAR(3)
inline constexpr Column Lkamoku{u"Lkamoku", u"\"Lkamoku\""};  // CHAR(40)
inline constexpr Column Rkamoku{u"Rkamoku", u"\"Rkamoku\""};  // CHAR(40)
inline constexpr Column LHkamoku{u"LHkamoku", u"\"LHkamoku\""};  // CHAR(20)
inline constexpr Column RHkamoku{u"RHkamoku", u"\"RHkamoku\""};  // CHAR(20)
inline constexpr Column LKingaku{u"LKingaku", u"\"LKingaku\""};  // MONEY
inline constexpr Column RKingaku{u"RKingaku", u"\"RKingaku\""};  // MONEY
inline constexpr Column tekiyou1{u"tekiyou1", u"\"tekiyou1\""};  // CHAR(40)
inline constexpr Column tekiyou2{u"tekiyou2", u"\"tekiyou2\""};  // CHAR(40)
inline constexpr Column LflgF{u"LflgF", u"\"LflgF\""};  // INTEGER
inline constexpr Column RflgF{u"RflgF", u"\"RflgF\""};  // INTEGER
inline constexpr Column LflgS{u"LflgS", u"\"LflgS\""};  // INTEGER
inline constexpr Column RflgS{u"RflgS", u"\"RflgS\""};  // INTEGER
inline constexpr Column LkubunS{u"LkubunS", u"\"LkubunS\""};  // CHAR(10)
inline constexpr Column RkubunS{u"RkubunS", u"\"RkubunS\""};  // CHAR(10)
inline constexpr Column flgT{u"flgT", u"\"flgT\""};  // INTEGER
inline constexpr Column flgU{u"flgU", u"\"flgU\""};  // INTEGER
inline constexpr Column flgV{u"flgV", u"\"flgV\""};  // INTEGER
inline constexpr Column flgW{u"flgW", u"\"flgW\""};  // INTEGER
inline constexpr Column flgBumon{u"flgBumon", u"\"flgBumon\""};  // INTEGER
inline constexpr Column Bumonmei{u"Bumonmei", u"\"Bumonmei\""};  // CHAR(20)
inline constexpr Column naitoriBumonmei{u"naitoriBumonmei", u"\"naitoriBumonmei\""};  // CHAR(20)

inline constexpr std::array<Column, 28> kColumns{
    SNo,
    Sub_No,
    Hizuke,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Lkamoku,
    Rkamoku,
    LHkamoku,
    RHkamoku,
    LKingaku,
    RKingaku,
    tekiyou1,
    tekiyou2,
    LflgF,
    RflgF,
    LflgS,
    RflgS,
    LkubunS,
    RkubunS,
    flgT,
    flgU,
    flgV,
    flgW,
    flgBumon,
    Bumonmei,
    naitoriBumonmei,
};

}  // namespace core::tables::www::wkdenpyo
// clang-format on

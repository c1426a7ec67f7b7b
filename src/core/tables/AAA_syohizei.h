// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table syohizei of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::syohizei {

inline constexpr Table kTable{u"syohizei", u"\"syohizei\""};

inline constexpr Column zeiID{u"zeiID", u"\"zeiID\""};  // INTEGER
inline constexpr Column zeimei{u"zeimei", u"\"zeimei\""};  // CHAR(20)
inline constexpr Column zeiritu{u"zeiritu", u"\"zeiritu\""};  // FLOAT
inline constexpr Column kubun{u"kubun", u"\"kubun\""};  // INTEGER
inline constexpr Column P1{u"P1", u"\"P1\""};  // FLOAT
inline constexpr Column P2{u"P2", u"\"P2\""};  // FLOAT
inline constexpr Column P3{u"P3", u"\"P3\""};  // FLOAT
inline constexpr Column P4{u"P4", u"\"P4\""};  // FLOAT
inline constexpr Column P5{u"P5", u"\"P5\""};  // FLOAT
inline constexpr Column S1{u"S1", u"\"S1\""};  // CHAR(20)
inline constexpr Column S2{u"S2", u"\"S2\""};  // CHAR(20)
inline constexpr Column S3{u"S3", u"\"S3\""};  // CHAR(20)

inline constexpr std::array<Column, 12> kColumns{
    zeiID,
    zeimei,
    zeiritu,
    kubun,
    P1,
    P2,
    P3,
    P4,
    P5,
    S1,
    S2,
    S3,
};

}  // namespace core::tables::aaa::syohizei
// clang-format on

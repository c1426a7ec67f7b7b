// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table BUMON of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::BUMON {

inline constexpr Table kTable{u"BUMON", u"\"BUMON\""};

inline constexpr Column code{u"code", u"\"code\""};  // INTEGER
inline constexpr Column Bumonmei{u"Bumonmei", u"\"Bumonmei\""};  // VARCHAR(40)
inline constexpr Column Path{u"Path", u"\"Path\""};  // VARCHAR(200)
inline constexpr Column F1{u"F1", u"\"F1\""};  // INTEGER
inline constexpr Column F2{u"F2", u"\"F2\""};  // INTEGER
inline constexpr Column F3{u"F3", u"\"F3\""};  // INTEGER
inline constexpr Column F4{u"F4", u"\"F4\""};  // INTEGER
inline constexpr Column F5{u"F5", u"\"F5\""};  // INTEGER
inline constexpr Column F6{u"F6", u"\"F6\""};  // INTEGER
inline constexpr Column F7{u"F7", u"\"F7\""};  // INTEGER
inline constexpr Column F8{u"F8", u"\"F8\""};  // INTEGER
inline constexpr Column F9{u"F9", u"\"F9\""};  // INTEGER
inline constexpr Column F10{u"F10", u"\"F10\""};  // INTEGER
inline constexpr Column F11{u"F11", u"\"F11\""};  // INTEGER
inline constexpr Column F12{u"F12", u"\"F12\""};  // INTEGER
inline constexpr Column F13{u"F13", u"\"F13\""};  // INTEGER
inline constexpr Column F14{u"F14", u"\"F14\""};  // INTEGER
inline constexpr Column F15{u"F15", u"\"F15\""};  // INTEGER
inline constexpr Column S1{u"S1", u"\"S1\""};  // VARCHAR(10)
inline constexpr Column S2{u"S2", u"\"S2\""};  // VARCHAR(10)
inline constexpr Column S3{u"S3", u"\"S3\""};  // VARCHAR(10)
inline constexpr Column S4{u"S4", u"\"S4\""};  // VARCHAR(10)
inline constexpr Column S5{u"S5", u"\"S5\""};  // VARCHAR(10)

inline constexpr std::array<Column, 23> kColumns{
    code,
    Bumonmei,
    Path,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    S1,
    S2,
    S3,
    S4,
    S5,
};

}  // namespace core::tables::www::BUMON
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table Regist2 of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::Regist2 {

inline constexpr Table kTable{u"Regist2", u"\"Regist2\""};

inline constexpr Column ID{u"ID", u"\"ID\""};  // INTEGER
inline constexpr Column S1{u"S1", u"\"S1\""};  // VARCHAR(50)
inline constexpr Column S2{u"S2", u"\"S2\""};  // VARCHAR(50)
inline constexpr Column S3{u"S3", u"\"S3\""};  // VARCHAR(50)
inline constexpr Column S4{u"S4", u"\"S4\""};  // VARCHAR(50)
inline constexpr Column S5{u"S5", u"\"S5\""};  // VARCHAR(50)
inline constexpr Column S6{u"S6", u"\"S6\""};  // VARCHAR(50)
inline constexpr Column S7{u"S7", u"\"S7\""};  // VARCHAR(50)
inline constexpr Column S8{u"S8", u"\"S8\""};  // VARCHAR(50)
inline constexpr Column S9{u"S9", u"\"S9\""};  // VARCHAR(50)
inline constexpr Column S10{u"S10", u"\"S10\""};  // VARCHAR(50)
inline constexpr Column S11{u"S11", u"\"S11\""};  // VARCHAR(50)
inline constexpr Column S12{u"S12", u"\"S12\""};  // VARCHAR(50)
inline constexpr Column S13{u"S13", u"\"S13\""};  // VARCHAR(50)
inline constexpr Column S14{u"S14", u"\"S14\""};  // VARCHAR(50)
inline constexpr Column S15{u"S15", u"\"S15\""};  // VARCHAR(50)
inline constexpr Column S16{u"S16", u"\"S16\""};  // VARCHAR(50)
inline constexpr Column S17{u"S17", u"\"S17\""};  // VARCHAR(50)
inline constexpr Column S18{u"S18", u"\"S18\""};  // VARCHAR(50)
inline constexpr Column S19{u"S19", u"\"S19\""};  // VARCHAR(50)
inline constexpr Column S20{u"S20", u"\"S20\""};  // VARCHAR(50)
inline constexpr Column P1{u"P1", u"\"P1\""};  // INTEGER
inline constexpr Column P2{u"P2", u"\"P2\""};  // INTEGER
inline constexpr Column P3{u"P3", u"\"P3\""};  // INTEGER
inline constexpr Column P4{u"P4", u"\"P4\""};  // INTEGER
inline constexpr Column P5{u"P5", u"\"P5\""};  // INTEGER
inline constexpr Column P6{u"P6", u"\"P6\""};  // INTEGER
inline constexpr Column P7{u"P7", u"\"P7\""};  // INTEGER
inline constexpr Column P8{u"P8", u"\"P8\""};  // INTEGER
inline constexpr Column P9{u"P9", u"\"P9\""};  // INTEGER
inline constexpr Column P10{u"P10", u"\"P10\""};  // INTEGER
inline constexpr Column P11{u"P11", u"\"P11\""};  // INTEGER
inline constexpr Column P12{u"P12", u"\"P12\""};  // INTEGER
inline constexpr Column P13{u"P13", u"\"P13\""};  // INTEGER
inline constexpr Column P14{u"P14", u"\"P14\""};  // INTEGER
inline constexpr Column P15{u"P15", u"\"P15\""};  // INTEGER
inline constexpr Column P16{u"P16", u"\"P16\""};  // INTEGER
inline constexpr Column P17{u"P17", u"\"P17\""};  // INTEGER
inline constexpr Column P18{u"P18", u"\"P18\""};  // INTEGER
inline constexpr Column P19{u"P19", u"\"P19\""};  // INTEGER
inline constexpr Column P20{u"P20", u"\"P20\""};  // INTEGER
inline constexpr Column F1{u"F1", u"\"F1\""};  // FLOAT
inline constexpr Column F2{u"F2", u"\"F2\""};  // FLOAT
inline constexpr Column F3{u"F3", u"\"F3\""};  // FLOAT
inline constexpr Column F4{u"F4", u"\"F4\""};  // FLOAT
inline constexpr Column F5{u"F5", u"\"F5\""};  // FLOAT
inline constexpr Column F6{u"F6", u"\"F6\""};  // FLOAT
inline constexpr Column F7{u"F7", u"\"F7\""};  // FLOAT
inline constexpr Column F8{u"F8", u"\"F8\""};  // FLOAT
inline constexpr Column F9{u"F9", u"\"F9\""};  // FLOAT
inline constexpr Column F10{u"F10", u"\"F10\""};  // FLOAT
inline constexpr Column D1{u"D1", u"\"D1\""};  // DATE
inline constexpr Column D2{u"D2", u"\"D2\""};  // DATE
inline constexpr Column D3{u"D3", u"\"D3\""};  // DATE
inline constexpr Column D4{u"D4", u"\"D4\""};  // DATE
inline constexpr Column D5{u"D5", u"\"D5\""};  // DATE
inline constexpr Column D6{u"D6", u"\"D6\""};  // DATE
inline constexpr Column D7{u"D7", u"\"D7\""};  // DATE
inline constexpr Column D8{u"D8", u"\"D8\""};  // DATE
inline constexpr Column D9{u"D9", u"\"D9\""};  // DATE
inline constexpr Column D10{u"D10", u"\"D10\""};  // DATE

inline constexpr std::array<Column, 61> kColumns{
    ID,
    S1,
    S2,
    S3,
    S4,
    S5,
    S6,
    S7,
    S8,
    S9,
    S10,
    S11,
    S12,
    S13,
    S14,
    S15,
    S16,
    S17,
    S18,
    S19,
    S20,
    P1,
    P2,
    P3,
    P4,
    P5,
    P6,
    P7,
    P8,
    P9,
    P10,
    P11,
    P12,
    P13,
    P14,
    P15,
    P16,
    P17,
    P18,
    P19,
    P20,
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
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    D10,
};

}  // namespace core::tables::aaa::Regist2
// clang-format on

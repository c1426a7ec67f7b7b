// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table kamoku of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::kamoku {

inline constexpr Table kTable{u"kamoku", u"\"kamoku\""};

inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)
inline constexpr Column 科目名{u"科目名", u"\"科目名\""};  // VARCHAR(40)
inline constexpr Column FlgA{u"FlgA", u"\"FlgA\""};  // SMALLINT
inline constexpr Column FlgB{u"FlgB", u"\"FlgB\""};  // SMALLINT
inline constexpr Column FlgC{u"FlgC", u"\"FlgC\""};  // SMALLINT
inline constexpr Column FlgD{u"FlgD", u"\"FlgD\""};  // SMALLINT
inline constexpr Column FlgE{u"FlgE", u"\"FlgE\""};  // SMALLINT
inline constexpr Column FlgF{u"FlgF", u"\"FlgF\""};  // SMALLINT
inline constexpr Column FlgG{u"FlgG", u"\"FlgG\""};  // SMALLINT
inline constexpr Column FlgH{u"FlgH", u"\"FlgH\""};  // SMALLINT
inline constexpr Column FlgI{u"FlgI", u"\"FlgI\""};  // SMALLINT
inline constexpr Column FlgJ{u"FlgJ", u"\"FlgJ\""};  // SMALLINT
inline constexpr Column FlgK{u"FlgK", u"\"FlgK\""};  // SMALLINT
inline constexpr Column FlgL{u"FlgL", u"\"FlgL\""};  // SMALLINT
inline constexpr Column FlgAN{u"FlgAN", u"\"FlgAN\""};  // SMALLINT
inline constexpr Column A00{u"A00", u"\"A00\""};  // SMALLINT
inline constexpr Column A01{u"A01", u"\"A01\""};  // SMALLINT
inline constexpr Column A02{u"A02", u"\"A02\""};  // SMALLINT
inline constexpr Column A03{u"A03", u"\"A03\""};  // SMALLINT
inline constexpr Column A04{u"A04", u"\"A04\""};  // SMALLINT
inline constexpr Column A05{u"A05", u"\"A05\""};  // SMALLINT
inline constexpr Column A06{u"A06", u"\"A06\""};  // SMALLINT
inline constexpr Column A07{u"A07", u"\"A07\""};  // SMALLINT
inline constexpr Column A08{u"A08", u"\"A08\""};  // SMALLINT
inline constexpr Column A09{u"A09", u"\"A09\""};  // SMALLINT
inline constexpr Column A10{u"A10", u"\"A10\""};  // SMALLINT
inline constexpr Column A11{u"A11", u"\"A11\""};  // SMALLINT
inline constexpr Column A12{u"A12", u"\"A12\""};  // SMALLINT
inline constexpr Column A13{u"A13", u"\"A13\""};  // SMALLINT
inline constexpr Column A14{u"A14", u"\"A14\""};  // SMALLINT
inline constexpr Column A15{u"A15", u"\"A15\""};  // SMALLINT
inline constexpr Column A16{u"A16", u"\"A16\""};  // SMALLINT
inline constexpr Column A17{u"A17", u"\"A17\""};  // SMALLINT
inline constexpr Column A18{u"A18", u"\"A18\""};  // SMALLINT
inline constexpr Column A19{u"A19", u"\"A19\""};  // SMALLINT
inline constexpr Column A20{u"A20", u"\"A20\""};  // SMALLINT
inline constexpr Column A21{u"A21", u"\"A21\""};  // SMALLINT
inline constexpr Column A22{u"A22", u"\"A22\""};  // SMALLINT
inline constexpr Column A23{u"A23", u"\"A23\""};  // SMALLINT
inline constexpr Column A24{u"A24", u"\"A24\""};  // SMALLINT
inline constexpr Column A25{u"A25", u"\"A25\""};  // SMALLINT
inline constexpr Column B00{u"B00", u"\"B00\""};  // INTEGER
inline constexpr Column B01{u"B01", u"\"B01\""};  // INTEGER
inline constexpr Column B02{u"B02", u"\"B02\""};  // INTEGER
inline constexpr Column B03{u"B03", u"\"B03\""};  // INTEGER
inline constexpr Column B04{u"B04", u"\"B04\""};  // INTEGER
inline constexpr Column B05{u"B05", u"\"B05\""};  // INTEGER
inline constexpr Column B06{u"B06", u"\"B06\""};  // INTEGER
inline constexpr Column B07{u"B07", u"\"B07\""};  // INTEGER
inline constexpr Column B08{u"B08", u"\"B08\""};  // INTEGER
inline constexpr Column B09{u"B09", u"\"B09\""};  // INTEGER
inline constexpr Column B10{u"B10", u"\"B10\""};  // INTEGER
inline constexpr Column B11{u"B11", u"\"B11\""};  // INTEGER
inline constexpr Column B12{u"B12", u"\"B12\""};  // INTEGER
inline constexpr Column B13{u"B13", u"\"B13\""};  // INTEGER
inline constexpr Column B14{u"B14", u"\"B14\""};  // INTEGER
inline constexpr Column B15{u"B15", u"\"B15\""};  // INTEGER
inline constexpr Column B16{u"B16", u"\"B16\""};  // INTEGER
inline constexpr Column B17{u"B17", u"\"B17\""};  // INTEGER
inline constexpr Column B18{u"B18", u"\"B18\""};  // INTEGER
inline constexpr Column B19{u"B19", u"\"B19\""};  // INTEGER
inline constexpr Column B20{u"B20", u"\"B20\""};  // INTEGER
inline constexpr Column B21{u"B21", u"\"B21\""};  // INTEGER
inline constexpr Column B22{u"B22", u"\"B22\""};  // INTEGER
inline constexpr Column B23{u"B23", u"\"B23\""};  // INTEGER
inline constexpr Column B24{u"B24", u"\"B24\""};  // INTEGER
inline constexpr Column B25{u"B25", u"\"B25\""};  // INTEGER
inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
inline constexpr Column FlgM{u"FlgM", u"\"FlgM\""};  // INTEGER
inline constexpr Column FlgN{u"FlgN", u"\"FlgN\""};  // INTEGER
inline constexpr Column FlgP{u"FlgP", u"\"FlgP\""};  // INTEGER

inline constexpr std::array<Column, 71> kColumns{
    code,
    科目名,
    FlgA,
    FlgB,
    FlgC,
    FlgD,
    FlgE,
    FlgF,
    FlgG,
    FlgH,
    FlgI,
    FlgJ,
    FlgK,
    FlgL,
    FlgAN,
    A00,
    A01,
    A02,
    A03,
    A04,
    A05,
    A06,
    A07,
    A08,
    A09,
    A10,
    A11,
    A12,
    A13,
    A14,
    A15,
    A16,
    A17,
    A18,
    A19,
    A20,
    A21,
    A22,
    A23,
    A24,
    A25,
    B00,
    B01,
    B02,
    B03,
    B04,
    B05,
    B06,
    B07,
    B08,
    B09,
    B10,
    B11,
    B12,
    B13,
    B14,
    B15,
    B16,
    B17,
    B18,
    B19,
    B20,
    B21,
    B22,
    B23,
    B24,
    B25,
    SNo,
    FlgM,
    FlgN,
    FlgP,
};

}  // namespace core::tables::aaa::kamoku
// clang-format on

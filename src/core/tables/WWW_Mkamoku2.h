// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table Mkamoku2 of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::Mkamoku2 {

inline constexpr Table kTable{u"Mkamoku2", u"\"Mkamoku2\""};

inline constexpr Column B_ID{u"B_ID", u"\"B_ID\""};  // SMALLINT
inline constexpr Column SNo{u"SNo", u"\"SNo\""};  // INTEGER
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
inline constexpr Column 当初予算{u"当初予算", u"\"当初予算\""};  // MONEY
inline constexpr Column 補正額１{u"補正額１", u"\"補正額１\""};  // MONEY
inline constexpr Column 補正額２{u"補正額２", u"\"補正額２\""};  // MONEY
inline constexpr Column 補正額３{u"補正額３", u"\"補正額３\""};  // MONEY
inline constexpr Column 補正額４{u"補正額４", u"\"補正額４\""};  // MONEY
inline constexpr Column 補正額５{u"補正額５", u"\"補正額５\""};  // MONEY
inline constexpr Column 予算{u"予算", u"\"予算\""};  // MONEY
inline constexpr Column 前年度予算{u"前年度予算", u"\"前年度予算\""};  // MONEY
inline constexpr Column 予算増減額{u"予算増減額", u"\"予算増減額\""};  // MONEY
inline constexpr Column 期首繰越{u"期首繰越", u"\"期首繰越\""};  // MONEY
inline constexpr Column 前残高{u"前残高", u"\"前残高\""};  // MONEY
inline constexpr Column 借方{u"借方", u"\"借方\""};  // MONEY
inline constexpr Column 貸方{u"貸方", u"\"貸方\""};  // MONEY
inline constexpr Column 残高{u"残高", u"\"残高\""};  // MONEY
inline constexpr Column 残高合計{u"残高合計", u"\"残高合計\""};  // MONEY
inline constexpr Column 差異{u"差異", u"\"差異\""};  // MONEY
inline constexpr Column 比{u"比", u"\"比\""};  // FLOAT
inline constexpr Column 次年度予算{u"次年度予算", u"\"次年度予算\""};  // MONEY
inline constexpr Column 予算増減額２{u"予算増減額２", u"\"予算増減額２\""};  // MONEY
inline constexpr Column 注記{u"注記", u"\"注記\""};  // VARCHAR(40)
inline constexpr Column 注記２{u"注記２", u"\"注記２\""};  // VARCHAR(40)
inline constexpr Column code{u"code", u"\"code\""};  // VARCHAR(5)

inline constexpr std::array<Column, 38> kColumns{
    B_ID,
    SNo,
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
    当初予算,
    補正額１,
    補正額２,
    補正額３,
    補正額４,
    補正額５,
    予算,
    前年度予算,
    予算増減額,
    期首繰越,
    前残高,
    借方,
    貸方,
    残高,
    残高合計,
    差異,
    比,
    次年度予算,
    予算増減額２,
    注記,
    注記２,
    code,
};

}  // namespace core::tables::www::Mkamoku2
// clang-format on

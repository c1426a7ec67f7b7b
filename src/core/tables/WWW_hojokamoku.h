// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table hojokamoku of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::hojokamoku {

inline constexpr Table kTable{u"hojokamoku", u"\"hojokamoku\""};

inline constexpr Column kamoku_CD{u"kamoku_CD", u"\"kamoku_CD\""};  // VARCHAR(5)
inline constexpr Column hojo_CD{u"hojo_CD", u"\"hojo_CD\""};  // VARCHAR(3)
inline constexpr Column 補助科目名{u"補助科目名", u"\"補助科目名\""};  // VARCHAR(20)
inline constexpr Column 予算{u"予算", u"\"予算\""};  // MONEY
inline constexpr Column 期首繰越{u"期首繰越", u"\"期首繰越\""};  // MONEY
inline constexpr Column 前残高{u"前残高", u"\"前残高\""};  // MONEY
inline constexpr Column 借方{u"借方", u"\"借方\""};  // MONEY
inline constexpr Column 貸方{u"貸方", u"\"貸方\""};  // MONEY
inline constexpr Column 残高{u"残高", u"\"残高\""};  // MONEY
inline constexpr Column 残高合計{u"残高合計", u"\"残高合計\""};  // MONEY
inline constexpr Column 差異{u"差異", u"\"差異\""};  // MONEY
inline constexpr Column 比{u"比", u"\"比\""};  // FLOAT

inline constexpr std::array<Column, 12> kColumns{
    kamoku_CD,
    hojo_CD,
    補助科目名,
    予算,
    期首繰越,
    前残高,
    借方,
    貸方,
    残高,
    残高合計,
    差異,
    比,
};

}  // namespace core::tables::www::hojokamoku
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table TEKIYOU of the work folder's database 'WWW'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::www::TEKIYOU {

inline constexpr Table kTable{u"TEKIYOU", u"\"TEKIYOU\""};

inline constexpr Column code1{u"code1", u"\"code1\""};  // VARCHAR(5)
inline constexpr Column code2{u"code2", u"\"code2\""};  // VARCHAR(5)
inline constexpr Column RenNo{u"RenNo", u"\"RenNo\""};  // SMALLINT
inline constexpr Column 摘要名{u"摘要名", u"\"摘要名\""};  // VARCHAR(60)
inline constexpr Column BMNFlg{u"BMNFlg", u"\"BMNFlg\""};  // SMALLINT

inline constexpr std::array<Column, 5> kColumns{
    code1,
    code2,
    RenNo,
    摘要名,
    BMNFlg,
};

}  // namespace core::tables::www::TEKIYOU
// clang-format on

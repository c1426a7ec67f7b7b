// Written by scripts/gen-tables.py from resources/sql/MakeHeadM.sql; do not edit.
// The table HeadM of the program folder's database 'HM'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::hm::HeadM {

inline constexpr Table kTable{u"HeadM", u"\"HeadM\""};

inline constexpr Column 法人名{u"法人名", u"\"法人名\""};  // VARCHAR(100)
inline constexpr Column 施設名{u"施設名", u"\"施設名\""};  // VARCHAR(100)
inline constexpr Column 代表者{u"代表者", u"\"代表者\""};  // VARCHAR(20)
inline constexpr Column 郵便番号{u"郵便番号", u"\"郵便番号\""};  // VARCHAR(15)
inline constexpr Column 住所{u"住所", u"\"住所\""};  // VARCHAR(100)
inline constexpr Column 電話{u"電話", u"\"電話\""};  // VARCHAR(15)
inline constexpr Column PM1{u"PM1", u"\"PM1\""};  // INTEGER
inline constexpr Column PM2{u"PM2", u"\"PM2\""};  // INTEGER
inline constexpr Column PM3{u"PM3", u"\"PM3\""};  // INTEGER
inline constexpr Column PM4{u"PM4", u"\"PM4\""};  // INTEGER
inline constexpr Column PM5{u"PM5", u"\"PM5\""};  // INTEGER
inline constexpr Column PM6{u"PM6", u"\"PM6\""};  // INTEGER
inline constexpr Column PM7{u"PM7", u"\"PM7\""};  // INTEGER
inline constexpr Column PM8{u"PM8", u"\"PM8\""};  // INTEGER
inline constexpr Column PM9{u"PM9", u"\"PM9\""};  // INTEGER
inline constexpr Column PM10{u"PM10", u"\"PM10\""};  // INTEGER
inline constexpr Column PM11{u"PM11", u"\"PM11\""};  // INTEGER
inline constexpr Column PM12{u"PM12", u"\"PM12\""};  // INTEGER
inline constexpr Column PM13{u"PM13", u"\"PM13\""};  // INTEGER
inline constexpr Column PM14{u"PM14", u"\"PM14\""};  // INTEGER
inline constexpr Column PM15{u"PM15", u"\"PM15\""};  // INTEGER
inline constexpr Column PassWord{u"PassWord", u"\"PassWord\""};  // VARCHAR(10)
inline constexpr Column PassWord1{u"PassWord1", u"\"PassWord1\""};  // VARCHAR(10)
inline constexpr Column PassWord2{u"PassWord2", u"\"PassWord2\""};  // VARCHAR(10)
inline constexpr Column PassCheck{u"PassCheck", u"\"PassCheck\""};  // BOOLEAN
inline constexpr Column PathName1{u"PathName1", u"\"PathName1\""};  // VARCHAR(4096)
inline constexpr Column PathName2{u"PathName2", u"\"PathName2\""};  // VARCHAR(4096)
inline constexpr Column PathName3{u"PathName3", u"\"PathName3\""};  // VARCHAR(4096)
inline constexpr Column UserPassHash{u"UserPassHash", u"\"UserPassHash\""};  // VARCHAR(200)
inline constexpr Column ViewPassHash{u"ViewPassHash", u"\"ViewPassHash\""};  // VARCHAR(200)
inline constexpr Column MasterPassHash{u"MasterPassHash", u"\"MasterPassHash\""};  // VARCHAR(200)
inline constexpr Column DefUserPassHash{u"DefUserPassHash", u"\"DefUserPassHash\""};  // VARCHAR(200)
inline constexpr Column DefViewPassHash{u"DefViewPassHash", u"\"DefViewPassHash\""};  // VARCHAR(200)

inline constexpr std::array<Column, 33> kColumns{
    法人名,
    施設名,
    代表者,
    郵便番号,
    住所,
    電話,
    PM1,
    PM2,
    PM3,
    PM4,
    PM5,
    PM6,
    PM7,
    PM8,
    PM9,
    PM10,
    PM11,
    PM12,
    PM13,
    PM14,
    PM15,
    PassWord,
    PassWord1,
    PassWord2,
    PassCheck,
    PathName1,
    PathName2,
    PathName3,
    UserPassHash,
    ViewPassHash,
    MasterPassHash,
    DefUserPassHash,
    DefViewPassHash,
};

}  // namespace core::tables::hm::HeadM
// clang-format on

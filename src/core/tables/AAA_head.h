// Written by scripts/gen-tables.py from resources/sql/MakeTableA.sql; do not edit.
// The table head of the data folder's database 'AAA'.
// clang-format off
#pragma once

#include <array>

#include "core/tables/Identifier.h"

namespace core::tables::aaa::head {

inline constexpr Table kTable{u"head", u"\"head\""};

inline constexpr Column 法人名{u"法人名", u"\"法人名\""};  // VARCHAR(100)
inline constexpr Column 施設名{u"施設名", u"\"施設名\""};  // VARCHAR(40)
inline constexpr Column 代表者{u"代表者", u"\"代表者\""};  // VARCHAR(20)
inline constexpr Column 郵便番号{u"郵便番号", u"\"郵便番号\""};  // VARCHAR(10)
inline constexpr Column 住所{u"住所", u"\"住所\""};  // VARCHAR(40)
inline constexpr Column 電話{u"電話", u"\"電話\""};  // VARCHAR(15)
inline constexpr Column PM1{u"PM1", u"\"PM1\""};  // INTEGER
inline constexpr Column PM2{u"PM2", u"\"PM2\""};  // INTEGER
inline constexpr Column PM3{u"PM3", u"\"PM3\""};  // INTEGER
inline constexpr Column PM4{u"PM4", u"\"PM4\""};  // INTEGER
inline constexpr Column PM5{u"PM5", u"\"PM5\""};  // INTEGER
inline constexpr Column 会計期首{u"会計期首", u"\"会計期首\""};  // DATE
inline constexpr Column 自期日{u"自期日", u"\"自期日\""};  // DATE
inline constexpr Column 至期日{u"至期日", u"\"至期日\""};  // DATE
inline constexpr Column PassWord{u"PassWord", u"\"PassWord\""};  // VARCHAR(10)
inline constexpr Column PathName1{u"PathName1", u"\"PathName1\""};  // VARCHAR(30)
inline constexpr Column PathName2{u"PathName2", u"\"PathName2\""};  // VARCHAR(30)
inline constexpr Column 職印１{u"職印１", u"\"職印１\""};  // VARCHAR(12)
inline constexpr Column 職印２{u"職印２", u"\"職印２\""};  // VARCHAR(12)
inline constexpr Column 職印３{u"職印３", u"\"職印３\""};  // VARCHAR(12)
inline constexpr Column 職印４{u"職印４", u"\"職印４\""};  // VARCHAR(12)
inline constexpr Column 職印５{u"職印５", u"\"職印５\""};  // VARCHAR(12)
inline constexpr Column 開始科目code{u"開始科目code", u"\"開始科目code\""};  // VARCHAR(5)
inline constexpr Column 開始科目名{u"開始科目名", u"\"開始科目名\""};  // VARCHAR(40)
inline constexpr Column 終了科目code{u"終了科目code", u"\"終了科目code\""};  // VARCHAR(5)
inline constexpr Column 終了科目名{u"終了科目名", u"\"終了科目名\""};  // VARCHAR(40)
inline constexpr Column 開始補助code1{u"開始補助code1", u"\"開始補助code1\""};  // VARCHAR(5)
inline constexpr Column 開始補助code2{u"開始補助code2", u"\"開始補助code2\""};  // VARCHAR(3)
inline constexpr Column 終了補助code1{u"終了補助code1", u"\"終了補助code1\""};  // VARCHAR(5)
inline constexpr Column 終了補助code2{u"終了補助code2", u"\"終了補助code2\""};  // VARCHAR(3)
inline constexpr Column K1{u"K1", u"\"K1\""};  // VARCHAR(40)
inline constexpr Column K2{u"K2", u"\"K2\""};  // VARCHAR(20)
inline constexpr Column K3{u"K3", u"\"K3\""};  // VARCHAR(40)
inline constexpr Column K4{u"K4", u"\"K4\""};  // VARCHAR(20)
inline constexpr Column chk0{u"chk0", u"\"chk0\""};  // BOOLEAN
inline constexpr Column chk1{u"chk1", u"\"chk1\""};  // BOOLEAN
inline constexpr Column chk2{u"chk2", u"\"chk2\""};  // BOOLEAN
inline constexpr Column chk3{u"chk3", u"\"chk3\""};  // BOOLEAN
inline constexpr Column chk4{u"chk4", u"\"chk4\""};  // BOOLEAN
inline constexpr Column chk5{u"chk5", u"\"chk5\""};  // BOOLEAN
inline constexpr Column image1{u"image1", u"\"image1\""};  // BLOB
inline constexpr Column image2{u"image2", u"\"image2\""};  // BLOB
inline constexpr Column image3{u"image3", u"\"image3\""};  // BLOB
inline constexpr Column image4{u"image4", u"\"image4\""};  // BLOB
inline constexpr Column image5{u"image5", u"\"image5\""};  // BLOB
inline constexpr Column PM6{u"PM6", u"\"PM6\""};  // INTEGER
inline constexpr Column PM7{u"PM7", u"\"PM7\""};  // INTEGER
inline constexpr Column PM8{u"PM8", u"\"PM8\""};  // INTEGER
inline constexpr Column PM9{u"PM9", u"\"PM9\""};  // INTEGER
inline constexpr Column PM10{u"PM10", u"\"PM10\""};  // INTEGER

inline constexpr std::array<Column, 50> kColumns{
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
    会計期首,
    自期日,
    至期日,
    PassWord,
    PathName1,
    PathName2,
    職印１,
    職印２,
    職印３,
    職印４,
    職印５,
    開始科目code,
    開始科目名,
    終了科目code,
    終了科目名,
    開始補助code1,
    開始補助code2,
    終了補助code1,
    終了補助code2,
    K1,
    K2,
    K3,
    K4,
    chk0,
    chk1,
    chk2,
    chk3,
    chk4,
    chk5,
    image1,
    image2,
    image3,
    image4,
    image5,
    PM6,
    PM7,
    PM8,
    PM9,
    PM10,
};

}  // namespace core::tables::aaa::head
// clang-format on

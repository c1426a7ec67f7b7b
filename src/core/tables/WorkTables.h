// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// Every work table with its statement and columns, for the check that each
// statement makes the columns its header lists.
// clang-format off
#pragma once

#include <span>

#include "core/tables/Work_Stock1.h"
#include "core/tables/Work_Stock2.h"
#include "core/tables/Work_WTBL7.h"
#include "core/tables/Work_WTBL8.h"
#include "core/tables/Work_Wktbl4.h"
#include "core/tables/Work_WTBL.h"
#include "core/tables/Work_WTBL2.h"
#include "core/tables/Work_WTBL2C.h"
#include "core/tables/Work_WKTBL_books.h"
#include "core/tables/Work_WKTBL_masters.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9_simplified.h"
#include "core/tables/Work_WTBL9B_simplified.h"
#include "core/tables/Work_Conv.h"
#include "core/tables/Work_WTBL10.h"
#include "core/tables/Work_WTBL7_renumber.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "core/tables/Work_Wyosan2.h"
#include "core/tables/Work_Wyosan.h"
#include "core/tables/Work_Cyosyo.h"
#include "core/tables/Work_HeadM2.h"

namespace core::tables::work {

struct WorkTable {
  Table table;
  Statement create;
  std::span<const Column> columns;
};

inline constexpr WorkTable kAll[] = {
    {Stock1::kTable, Stock1::kCreate, Stock1::kColumns},
    {Stock2::kTable, Stock2::kCreate, Stock2::kColumns},
    {WTBL7::kTable, WTBL7::kCreate, WTBL7::kColumns},
    {WTBL8::kTable, WTBL8::kCreate, WTBL8::kColumns},
    {Wktbl4::kTable, Wktbl4::kCreate, Wktbl4::kColumns},
    {WTBL::kTable, WTBL::kCreate, WTBL::kColumns},
    {WTBL2::kTable, WTBL2::kCreate, WTBL2::kColumns},
    {WTBL2C::kTable, WTBL2C::kCreate, WTBL2C::kColumns},
    {WKTBL_books::kTable, WKTBL_books::kCreate, WKTBL_books::kColumns},
    {WKTBL_masters::kTable, WKTBL_masters::kCreate, WKTBL_masters::kColumns},
    {WTBL9a::kTable, WTBL9a::kCreate, WTBL9a::kColumns},
    {WTBL9b_general::kTable, WTBL9b_general::kCreate, WTBL9b_general::kColumns},
    {WTBL9_general::kTable, WTBL9_general::kCreate, WTBL9_general::kColumns},
    {WTBL9_simplified::kTable, WTBL9_simplified::kCreate, WTBL9_simplified::kColumns},
    {WTBL9B_simplified::kTable, WTBL9B_simplified::kCreate, WTBL9B_simplified::kColumns},
    {Conv::kTable, Conv::kCreate, Conv::kColumns},
    {WTBL10::kTable, WTBL10::kCreate, WTBL10::kColumns},
    {WTBL7_renumber::kTable, WTBL7_renumber::kCreate, WTBL7_renumber::kColumns},
    {WTBL8_pages::kTable, WTBL8_pages::kCreate, WTBL8_pages::kColumns},
    {Wyosan2::kTable, Wyosan2::kCreate, Wyosan2::kColumns},
    {Wyosan::kTable, Wyosan::kCreate, Wyosan::kColumns},
    {Cyosyo::kTable, Cyosyo::kCreate, Cyosyo::kColumns},
    {HeadM2::kTable, HeadM2::kCreate, HeadM2::kColumns},
};

}  // namespace core::tables::work
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// Every work table with its statement and columns, for the check that each
// statement makes the columns its header lists.
// clang-format off
#pragma once

#include <span>

#include "core/tables/Work_WTBL7.h"
#include "core/tables/Work_WTBL8.h"
#include "core/tables/Work_WKTBL_masters.h"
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
    {WTBL7::kTable, WTBL7::kCreate, WTBL7::kColumns},
    {WTBL8::kTable, WTBL8::kCreate, WTBL8::kColumns},
    {WKTBL_masters::kTable, WKTBL_masters::kCreate, WKTBL_masters::kColumns},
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

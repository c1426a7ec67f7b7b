// Written by scripts/gen-tables.py from resources/sql/MakeWorkTables.sql; do not edit.
// Every work table with its statement and columns, for the check that each
// statement makes the columns its header lists.
// clang-format off
#pragma once

#include <span>

#include "core/tables/Work_WTBL7.h"
#include "core/tables/Work_WTBL8.h"
#include "core/tables/Work_WKTBL_masters.h"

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
};

}  // namespace core::tables::work
// clang-format on

// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table head of the work folder's database 'WWW': the layout of AAA_head.h.
#pragma once

#include "core/tables/AAA_head.h"

namespace core::tables::www {
namespace head = aaa::head;
}  // namespace core::tables::www

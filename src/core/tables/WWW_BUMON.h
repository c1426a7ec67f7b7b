// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table BUMON of the work folder's database 'WWW': the layout of AAA_BUMON.h.
#pragma once

#include "core/tables/AAA_BUMON.h"

namespace core::tables::www {
namespace BUMON = aaa::BUMON;
}  // namespace core::tables::www

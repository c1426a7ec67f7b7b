// Written by scripts/gen-tables.py from resources/sql/MakeTableW.sql; do not edit.
// The table Mhojokamoku of the work folder's database 'WWW': the layout of AAA_Mhojokamoku.h.
#pragma once

#include "core/tables/AAA_Mhojokamoku.h"

namespace core::tables::www {
namespace Mhojokamoku = aaa::Mhojokamoku;
}  // namespace core::tables::www

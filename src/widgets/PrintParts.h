#pragma once
// Pieces every print form uses: the option fields of its Regist row and the
// light-grey shading of the level-3 rows.

#include <QString>

class QSqlRecord;

namespace report {
class Report;
}

namespace printparts {

// A field of a Regist row, or the fallback when it is empty.
int registInt(const QSqlRecord& row, const char* field, int fallback);
QString registText(const QSqlRecord& row, const char* field, const QString& fallback);

// Shading of the level-3 rows through the shape "ShapeColor" of "MasterData1":
// light grey ($00E0E0E0) on rows whose FlgA is 3, white elsewhere; without
// shading the shape is left unfilled (it still gives the row its height).
void shadeLargeAccounts(report::Report& r, bool on);

}  // namespace printparts

#pragma once
// Pieces every print form uses: the light-grey shading of the level-3 rows.

namespace report {
class Report;
}

namespace printparts {

// Shading of the level-3 rows through the shape "ShapeColor" of "MasterData1":
// light grey ($00E0E0E0) on rows whose FlgA is 3, white elsewhere; without
// shading the shape is left unfilled (it still gives the row its height).
void shadeLargeAccounts(report::Report& r, bool on);

}  // namespace printparts

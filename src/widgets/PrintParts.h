#pragma once
// Pieces every print form uses: the line spacing and font size boxes, the
// row height they give and the light-grey shading of the level-3 rows.

#include <initializer_list>

class QString;
class QWidget;

namespace report {
class Report;
}

namespace widgets {

class RadioGroup;

// The whole number 1 to 99 typed in a size box; otherwise the message
// "<box>は1から99までの整数で入力してください。" and a silent abort (failWith).
int sizeNumber(const QString& text, const QString& box);

// A print form keeps its layout while its options show and hide other options
// or buttons (the buttons stay where the pointer is): each of these widgets
// keeps its place, left blank, while it is hidden.
void keepPlaces(std::initializer_list<QWidget*> widgets);

// An option that only matters for the second choice of another ("大科目の0円"
// after "０円の科目" = "印刷しない"): follower shows while choice stands at its
// second item, is hidden at the first, and keeps its place while hidden.
void showWithSecondItem(RadioGroup* choice, QWidget* follower);

// Row height in millimetres for a line spacing in whole millimetres:
// Trunc(mm × 3.7795) report units.
double rowHeightMm(int spacingMm);

// Sets the row height (rowHeightMm of the line spacing) and the font size of
// a row band: the band and every object in it but its lines.
void setRowBand(report::Report& r, const QString& band, int spacingMm, int fontSize);

// Shading of the level-3 rows through the shape "ShapeColor" of "MasterData1":
// light grey ($00E0E0E0) on rows whose FlgA is 3, white elsewhere; without
// shading the shape is left unfilled (it still gives the row its height).
void shadeLargeAccounts(report::Report& r, bool on);

}  // namespace widgets

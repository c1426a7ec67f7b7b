#pragma once
// Pieces the print modules share: the numbers of the size boxes of a print
// form, the row height they give, a row band set to them and the light-grey
// shading of the level-3 rows.

class QString;

namespace report {
class Report;
}

namespace printcommon {

// The whole number 1 to 99 typed in a size box; otherwise the message
// "<box>は1から99までの整数で入力してください。" and a silent abort (failWith).
int sizeNumber(const QString& text, const QString& box);

// The conversion message for a box that does not hold a whole number.
QString notAnIntegerText(const QString& text);
// The whole number a box holds; fails with the conversion message otherwise.
int wholeNumber(const QString& text);
// The whole number a box holds, or the fallback when it holds none.
int numberOr(const QString& text, int fallback);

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

}  // namespace printcommon

#pragma once
// Pieces every print form uses: the line spacing and font size boxes and the
// light-grey shading of the level-3 rows.

class QGridLayout;
class QLineEdit;

namespace report {
class Report;
}

namespace printparts {

// The boxes "Edit1" (line spacing, "行間隔\n(標準　5mm)") and "Edit2" (font
// size, "フォントサイズ\n(標準　8)"), two digits each, laid out with their labels.
QGridLayout* sizeBoxes(QLineEdit*& spacing, QLineEdit*& fontSize);

// Shading of the level-3 rows through the shape "ShapeColor" of "MasterData1":
// light grey ($00E0E0E0) on rows whose FlgA is 3, white elsewhere; without
// shading the shape is left unfilled (it still gives the row its height).
void shadeLargeAccounts(report::Report& r, bool on);

}  // namespace printparts

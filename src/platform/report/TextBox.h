#pragma once
// Text in a box: line breaking and drawing shared by layout and output. Lines
// are laid out with the font's design metrics, so a text breaks into the same
// lines at every resolution: when a growing box is measured, on the screen, in
// PDF files and on paper.

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace report {

struct TextStyle;

// The resolution of PDF files and of measurements.
inline constexpr double kLayoutDpi = 1200;

// Inner margins of a text box, mm.
inline constexpr double kTextPaddingX = 0.5;
inline constexpr double kTextPaddingY = 0.2;

// Height in mm that `text` needs, wrapped to a box `widthMm` wide, paddings included.
double measureTextHeight(const QString& text, const QFont& font, double widthMm);

// How many characters of `text` fill whole lines within `heightMm` of a box
// `widthMm` wide (paddings included); with `atLeastOneLine` never fewer than
// the first line's.
qsizetype splitTextToHeight(const QString& text, const QFont& font, double widthMm, double heightMm,
                            bool atLeastOneLine);

// Draws `text` inside `box` (device coordinates, paddings not yet taken off)
// with the style's font, colour and alignment; what does not fit is cut off.
void drawTextBox(QPainter& painter, const QRectF& box, double pxPerMm, const QString& text,
                 const TextStyle& style);

// One character of vertical writing: its cell in mm from the box's top-left
// corner; `turned` characters (long vowel mark, dashes, brackets) are drawn
// turned a quarter clockwise, `raised` ones (、。) in the cell's upper right.
struct VerticalGlyph {
  QString text;
  QRectF cell;
  bool turned = false;
  bool raised = false;
};

// Vertical writing of `text` in a box of `boxMm`: one character a cell of the
// font's size, columns from the right edge leftwards, a new column at a line
// break or when the column is full.
std::vector<VerticalGlyph> layoutVertical(const QString& text, const QFont& font,
                                          const QSizeF& boxMm);

}  // namespace report

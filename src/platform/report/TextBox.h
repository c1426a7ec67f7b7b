#pragma once
// Text in a box: line breaking and drawing shared by layout and output. Lines
// are laid out with the font's design metrics, so a text breaks into the same
// lines at every resolution: when a growing box is measured, on the screen, in
// PDF files and on paper.

#include <QFont>
#include <QRectF>
#include <QString>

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

}  // namespace report

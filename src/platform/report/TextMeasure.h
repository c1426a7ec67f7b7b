#pragma once
// Text metrics shared by layout and drawing, so that a text measured to fit
// its box when the pages are laid out also fits when they are drawn.

#include <QFont>
#include <QString>

namespace report {

// Inner margins of a text box, mm.
inline constexpr double kTextPaddingX = 0.5;
inline constexpr double kTextPaddingY = 0.2;

// Height in mm that `text` needs, wrapped to a box `widthMm` wide, paddings included.
double measureTextHeight(const QString& text, const QFont& font, double widthMm);

}  // namespace report

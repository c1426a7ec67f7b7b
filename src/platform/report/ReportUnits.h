#pragma once
// Units and colours of report templates.
//
// Templates and the object API measure in millimetres. Code ported from forms
// that computed positions in screen pixels (1/96 inch, 3.7795 per millimetre)
// converts with unitsToMm; a row height of Trunc(5 mm x 3.7795) = 18 units is
// unitsToMm(18).

#include <QColor>
#include <QtGlobal>

namespace report {

inline constexpr double kUnitsPerMm = 3.7795;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

constexpr double unitsToMm(double units) { return units / kUnitsPerMm; }
constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }
constexpr double pointsToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }

// A colour written as a Windows TColor value $00BBGGRR.
inline QColor colorFromTColor(quint32 bgr) {
  return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

}  // namespace report

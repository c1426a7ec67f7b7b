/*
 * Gives the height a word-wrapped text needs in a box of a given width, using QFontMetricsF on a
 * 1×1 image set to 1200 dpi so that the result does not depend on the screen. The width is
 * converted to reference pixels with the paddings taken off, and the height back to mm with them
 * added.
 */
#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>

#include "platform/report/ReportUnits.h"

namespace report {
namespace {

constexpr double kReferenceDpi = 1200;

// A device at the resolution of the PDF output, for metrics only.
const QImage& referenceDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

}  // namespace

double measureTextHeight(const QString& text, const QFont& font, double widthMm) {
  const double pxPerMm = kReferenceDpi / kMmPerInch;
  const QFontMetricsF metrics(font, &referenceDevice());
  const double width = std::max(1.0, (widthMm - 2 * kTextPaddingX) * pxPerMm);
  // The 1e9 px height never limits the bound. Empty text is measured as one space.
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e9),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                             text.isEmpty() ? QStringLiteral(" ") : text);
  return bounds.height() / pxPerMm + 2 * kTextPaddingY;
}

}  // namespace report

/*
 * Lays out, measures, splits and draws the text of report boxes with QTextLayout, breaking lines
 * at the layout resolution so that measuring and drawing agree. measureTextHeight and
 * splitTextToHeight lay the text out on a shared 1×1 reference image whose dots per meter give
 * that resolution, then turn pixel heights back into mm. drawTextBox lays out the same way, then
 * either draws the layout as it is, when the painter's device has the layout resolution, or
 * redraws each laid-out line at the device's own font size at that line's scaled position. Line
 * feeds become line separators one for one, so layout positions index the caller's text.
 * layoutVertical is separate: it places one em-square cell per character, in columns running
 * leftwards from the right edge.
 */
#include "platform/report/TextBox.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportUnits.h"

namespace report {
namespace {

// A device at the layout resolution, for measurements only.
QImage& referenceDevice() {
  // Built on the first call and shared by every later measurement. The rate is 1200 dpi divided by
  // 0.0254 m per inch, which qRound makes 47244 dots per meter.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

// HAlign::Left, and any value not listed, falls through to Qt::AlignLeft.
Qt::Alignment horizontal(HAlign a) {
  switch (a) {
    case HAlign::Center:
      return Qt::AlignHCenter;
    case HAlign::Right:
      return Qt::AlignRight;
    case HAlign::Justify:
      return Qt::AlignJustify;
    case HAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

// Breaks the text into lines of at most `width` (when wrapping); returns the
// height of all lines and whether any line is wider than `width`.
double layOut(QTextLayout& layout, double width, bool wrap, Qt::Alignment align, bool* overflow) {
  QTextOption option(align);
  // Without design metrics, advances would be hinted to the device's pixels, and breaks could
  // differ between the reference image and a painter's device.
  option.setUseDesignMetrics(true);
  // With wrapping, a word longer than the width is broken mid-word. With NoWrap, each paragraph
  // stays one line and may be wider than the width, which `overflow` reports.
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  double y = 0;
  bool wide = false;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Lines are stacked top to bottom; y sums their heights, so the return value is the height of
    // all lines together.
    line.setPosition(QPointF(0, y));
    y += line.height();
    // The 0.01 px tolerance keeps a line that exactly fills the width from counting as wide
    // through rounding.
    wide = wide || line.naturalTextWidth() > width + 0.01;
  }
  layout.endLayout();
  if (overflow) *overflow = wide;
  return y;
}

// Same length as the text, so that positions in the layout are positions in the text.
QString withLineSeparators(QString text) {
  // QTextLayout breaks the line at QChar::LineSeparator, and each replacement swaps one character
  // for one, keeping positions unchanged.
  text.replace(u'\n', QChar::LineSeparator);
  text.replace(u'\r', QChar::LineSeparator);
  return text;
}

}  // namespace

double measureTextHeight(const QString& text, const QFont& font, double widthMm) {
  const double pxPerMm = kLayoutDpi / kMmPerInch;
  // Empty text is laid out as one space, so an empty box still measures one line plus the
  // paddings.
  QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : withLineSeparators(text), font,
                     &referenceDevice());
  // For a 20 mm box this is (20 - 1) × 1200 / 25.4 ≈ 897.6 px. The minimum of 1 px keeps a box
  // narrower than its paddings layable.
  const double width = std::max(1.0, (widthMm - 2 * kTextPaddingX) * pxPerMm);
  const double height = layOut(layout, width, true, Qt::AlignLeft, nullptr);
  // A single 60 px line gives 60 / 47.24 ≈ 1.27 mm, plus 0.4 mm of padding.
  return height / pxPerMm + 2 * kTextPaddingY;
}

qsizetype splitTextToHeight(const QString& text, const QFont& font, double widthMm, double heightMm,
                            bool atLeastOneLine) {
  const double pxPerMm = kLayoutDpi / kMmPerInch;
  QTextLayout layout(withLineSeparators(text), font, &referenceDevice());
  layOut(layout, std::max(1.0, (widthMm - 2 * kTextPaddingX) * pxPerMm), true, Qt::AlignLeft,
         nullptr);
  const double room = (heightMm - 2 * kTextPaddingY) * pxPerMm;
  qsizetype cut = 0;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    if ((i > 0 || !atLeastOneLine) && line.y() + line.height() > room) break;
    // A count in the caller's text, including the separator that ends the line.
    cut = line.textStart() + line.textLength();
  }
  return cut;
}

void drawTextBox(QPainter& painter, const QRectF& box, double pxPerMm, const QString& text,
                 const TextStyle& style) {
  if (text.isEmpty()) return;
  // Paddings are in mm, so they are scaled to device pixels first.
  const QRectF inner = box.adjusted(kTextPaddingX * pxPerMm, kTextPaddingY * pxPerMm,
                                    -kTextPaddingX * pxPerMm, -kTextPaddingY * pxPerMm);
  const QString lines = withLineSeparators(text);
  const Qt::Alignment align = horizontal(style.hAlign);
  const double width = std::max(1.0, inner.width());
  QPaintDevice* device = painter.device();
  // Lines break where they break at the layout resolution. A device of another
  // resolution rounds font sizes to whole pixels, which would move the breaks.
  const bool layoutResolution = qAbs(device->logicalDpiY() - kLayoutDpi) < 0.5;
  // Factor from layout pixels to device pixels, 96 / 1200 = 0.08 on a 96 dpi screen. The width is
  // divided by it so that lines break at the layout resolution, and the height is multiplied back.
  const double toDevice = device->logicalDpiY() / kLayoutDpi;
  QTextLayout layout(lines, style.font, layoutResolution ? device : &referenceDevice());
  bool wide = false;
  const double height = layOut(layout, width / toDevice, style.wrap, align, &wide) * toDevice;

  double top = inner.top();
  // When the text is taller than the inner box, Center and Bottom move `top` above it, and the
  // clip below cuts the overflow.
  if (style.vAlign == VAlign::Center)
    top += (inner.height() - height) / 2;
  else if (style.vAlign == VAlign::Bottom)
    top += inner.height() - height;
  // The clip is the whole box, paddings included. save and restore are paired through the same
  // flag.
  const bool clip = (!style.wrap && wide) || height > inner.height() + 0.01;
  painter.setPen(style.color);
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  if (layoutResolution) {
    layout.draw(&painter, QPointF(inner.left(), top));
  } else {
    // Each line again at the device's font size, aligned in the box. The size
    // is rounded down to whole pixels, so that a line never gets wider than it
    // was laid out.
    QFont font = style.font;
    // A 10.5 pt font at 96 dpi is exactly 14 px; the 1e-6 keeps a product such as 13.9999999 from
    // flooring to 13. The size is never below 1 px.
    font.setPixelSize(
        std::max(1, int(std::floor(style.font.pointSizeF() * device->logicalDpiY() / 72 + 1e-6))));
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine ref = layout.lineAt(i);
      QString part = lines.mid(ref.textStart(), ref.textLength());
      // A line ending in a separator ends its paragraph, and so does the last line.
      const bool lastOfParagraph =
          part.endsWith(QChar::LineSeparator) || i + 1 == layout.lineCount();
      while (part.endsWith(QChar::LineSeparator)) part.chop(1);
      QTextLayout line(part, font, device);
      // A justified paragraph's last line is drawn left-aligned, as it is in the reference layout.
      const Qt::Alignment lineAlign =
          align == Qt::AlignJustify && lastOfParagraph ? Qt::AlignLeft : align;
      // Laid out unwrapped across the full inner width, so the line aligns in the box with the
      // device font and stays one line.
      layOut(line, width, false, lineAlign, nullptr);
      line.draw(&painter, QPointF(inner.left(), top + ref.y() * toDevice));
    }
  }
  if (clip) painter.restore();
}

std::vector<VerticalGlyph> layoutVertical(const QString& text, const QFont& font,
                                          const QSizeF& boxMm) {
  static const QString turned =
      QStringLiteral("ー－—―‐-…‥〜～（）()「」『』【】［］｛｝〔〕〈〉《》＝=");
  static const QString raised = QStringLiteral("、。，．");
  // The font's em in mm: 10 pt gives 3.53 mm.
  const double em = font.pointSizeF() * 25.4 / 72.0;
  std::vector<VerticalGlyph> out;
  int column = 0;
  double y = kTextPaddingY;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is taken as one character and one cell.
    QString ch = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
    i += ch.size() - 1;
    if (ch == QLatin1String("\n") || ch == QLatin1String("\r")) {
      // "\r\n" counts as one break, not two columns.
      if (ch == QLatin1String("\r") && text.mid(i + 1, 1) == QLatin1String("\n")) ++i;
      ++column;
      y = kTextPaddingY;
      continue;
    }
    // A new column starts when the next cell would pass the bottom padding, but never at a
    // column's first cell, so a box shorter than one em still gets one character per column.
    if (y + em > boxMm.height() - kTextPaddingY + 1e-6 && y > kTextPaddingY) {
      ++column;
      y = kTextPaddingY;
    }
    // In a 30 mm wide box with a 3.53 mm em, column 0 is at x = 25.97 and column 1 at x = 22.44.
    const double x = boxMm.width() - kTextPaddingX - em * (column + 1);
    out.push_back({ch, QRectF(x, y, em, em), turned.contains(ch), raised.contains(ch)});
    y += em;
  }
  return out;
}

}  // namespace report

/*
 * Draws the items of a prepared report's pages through a QPainter, turning millimetre geometry and
 * point sizes into device units from the device's logical resolution. paintPage walks one page's
 * items and hands each, by kind, to the local Painter, which holds the scale factors for that
 * device. renderPage, writePdf and printPages each set up their device (an image, a PDF writer, a
 * printer) and call paintPage once per page. Page numbers inside texts are resolved by
 * PreparedReport::textOf at the moment a page is drawn. The PDF and printer paths give each page
 * its own page layout before starting it, so a report that mixes paper sizes keeps each page's
 * paper.
 */
#include "platform/report/PageRenderer.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/report/ReportUnits.h"
#include "platform/report/TextBox.h"

namespace report {
namespace {

// Wraps one QPainter with the scales of one device: scale_ turns mm into device units and ptScale_
// turns points into device units, so at 300 dpi a 10 mm box becomes 10 × 300 / kMmPerInch units
// wide.
class Painter {
 public:
  Painter(QPainter& p, double dpi)
      : p_(p), scale_(dpi / kMmPerInch), ptScale_(dpi / kPointsPerInch) {
    // Lines stay at least one device pixel wide when the drawing is scaled down.
    const double m = p.worldTransform().m11();
    // m11 is the horizontal scale of the world transform, so a pen 1/m wide comes out one device
    // pixel wide: a preview drawn at half size gives minPen_ 2; a zero or negative scale falls
    // back to 1.
    minPen_ = m > 0 ? 1.0 / m : 1.0;
  }

  QPointF at(double x, double y) const { return QPointF(x * scale_, y * scale_); }
  QRectF rect(const QRectF& mm) const {
    return QRectF(mm.x() * scale_, mm.y() * scale_, mm.width() * scale_, mm.height() * scale_);
  }
  // Flat caps end a line exactly at its end points; frames switch to square caps themselves.
  QPen pen(const QColor& color, double points) const {
    QPen pen(color, std::max(points * ptScale_, minPen_));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
  }

  // The fill goes first so that the text and then the frame are drawn over it.
  void text(const PreparedItem& item, const QString& text) {
    const TextStyle& s = *item.style();
    const QRectF box = rect(item.rect);
    if (s.fill.isValid()) p_.fillRect(box, s.fill);
    if (s.vertical) {
      verticalText(item, text);
    } else if (s.rotation != 0) {
      // Turned about the box's centre, laid out in the box turned the other way.
      p_.save();
      p_.translate(box.center());
      // A rotation of 270 turns the painter by +90 and any other non-zero rotation by -90; the
      // text box is centred on the origin with width and height swapped, so a 400×100 box is laid
      // out as 100×400 and fills the original box once turned.
      p_.rotate(s.rotation == 270 ? 90 : -90);
      const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
      drawTextBox(p_, turned, scale_, text, s);
      p_.restore();
    } else {
      drawTextBox(p_, box, scale_, text, s);
    }
    const Frame& f = s.frame;
    if (f.any()) {
      // A side is drawn only when it is on; its square cap reaches half the pen width past each
      // end, which is what lets neighbouring sides meet at the corners.
      auto side = [&](const FrameSide& fs, QPointF a, QPointF b) {
        if (!fs.on) return;
        QPen sidePen = pen(f.color, fs.width);
        sidePen.setCapStyle(Qt::SquareCap);  // closes the corners
        p_.setPen(sidePen);
        p_.drawLine(a, b);
      };
      side(f.left, box.topLeft(), box.bottomLeft());
      side(f.top, box.topLeft(), box.topRight());
      side(f.right, box.topRight(), box.bottomRight());
      side(f.bottom, box.bottomLeft(), box.bottomRight());
    }
  }

  void verticalText(const PreparedItem& item, const QString& text) {
    const TextStyle& s = *item.style();
    QFont font = s.font;
    // The font is sized in device pixels from its point size, at least 1, so the glyphs match the
    // cell sizes that layoutVertical computed in mm.
    font.setPixelSize(std::max(1, qRound(s.font.pointSizeF() * ptScale_)));
    p_.setFont(font);
    p_.setPen(s.color);
    p_.save();
    // The clip keeps cells that overflow the box from printing outside it; save and restore undo
    // both the clip and any turn.
    p_.setClipRect(rect(item.rect));
    QRectF frame = item.rect;  // where the cells are laid out, in mm
    // When turned, the painter already sits at the box centre, so the cells are laid out in a
    // frame centred on the origin with width and height swapped, still in mm until rect() scales
    // them.
    if (s.rotation != 0) {
      // Written in the box turned the other way, then turned with it about its
      // centre (rotation 90: the columns run left to right, the characters
      // lying on their left side, as a vertical font prints across a box).
      p_.translate(rect(item.rect).center());
      p_.rotate(s.rotation == 270 ? 90 : -90);
      frame = QRectF(-item.rect.height() / 2, -item.rect.width() / 2, item.rect.height(),
                     item.rect.width());
    }
    for (const VerticalGlyph& g : layoutVertical(text, s.font, frame.size())) {
      QRectF cell = rect(g.cell.translated(frame.topLeft()));
      // A raised glyph moves right and up by 0.6 of its cell's width and height.
      if (g.raised) cell.translate(cell.width() * 0.6, -cell.height() * 0.6);
      // A turned glyph is rotated 90 degrees about its own cell centre: the painter moves to the
      // centre and the cell is drawn centred on the origin.
      if (g.turned) {
        p_.save();
        p_.translate(cell.center());
        p_.rotate(90);
        p_.drawText(cell.translated(-cell.center()), Qt::AlignCenter, g.text);
        p_.restore();
      } else {
        p_.drawText(cell, Qt::AlignCenter, g.text);
      }
    }
    p_.restore();
  }

  // Without a positive line width and a valid colour the shape gets no outline, only its fill if
  // any.
  void shape(const PreparedItem& item) {
    if (item.lineWidth() > 0 && item.color().isValid())
      p_.setPen(pen(item.color(), item.lineWidth()));
    else
      p_.setPen(Qt::NoPen);
    p_.setBrush(item.fill().isValid() ? QBrush(QColor(item.fill())) : QBrush(Qt::NoBrush));
    // Normalized so that a rectangle stored with a negative width or height still draws.
    const QRectF box = rect(item.rect.normalized());
    if (item.kind() == ReportObject::Kind::Rect)
      p_.drawRect(box);
    else
      p_.drawEllipse(box);
    // The brush is cleared so that later items drawn with this painter are not filled.
    p_.setBrush(Qt::NoBrush);
  }

  void line(const PreparedItem& item) {
    if (item.lineWidth() <= 0 || !item.color().isValid()) return;
    p_.setPen(pen(item.color(), item.lineWidth()));
    const QRectF& r = item.rect;
    // The end point is topLeft plus the size, not normalized, so a rect (10, 20, 30, -5) draws a
    // line from (10, 20) up to (40, 15).
    p_.drawLine(at(r.left(), r.top()), at(r.left() + r.width(), r.top() + r.height()));
  }

  void picture(const PreparedItem& item) {
    const QImage& image = item.image();
    if (image.isNull()) return;
    const QRectF box = rect(item.rect);
    QSizeF size = image.size();
    // The image is scaled to fit the box keeping its aspect ratio and centred: a 200×100 image in
    // a 50×50 box becomes 50×25 with 12.5 above and below.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p_.drawImage(target, image);
  }

 private:
  QPainter& p_;
  double scale_;
  double ptScale_;
  double minPen_;
};

}  // namespace

// Out-of-range pages draw nothing. The horizontal logical DPI scales both axes, and save and
// restore hand the painter back to the caller unchanged.
void paintPage(QPainter& painter, const PreparedReport& report, int page) {
  if (page < 0 || page >= report.pageCount()) return;
  const double dpi = painter.device()->logicalDpiX();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter p(painter, dpi);
  for (const PreparedItem& item : report.pages[size_t(page)].items) {
    switch (item.kind()) {
      case ReportObject::Kind::Text:
        p.text(item, report.textOf(item, page));
        break;
      case ReportObject::Kind::Line:
        p.line(item);
        break;
      case ReportObject::Kind::Rect:
      case ReportObject::Kind::Ellipse:
        p.shape(item);
        break;
      case ReportObject::Kind::Picture:
        p.picture(item);
        break;
      case ReportObject::Kind::Subreport:
      // Their contents arrive as ordinary items of the page, so nothing more is drawn here.
      case ReportObject::Kind::CrossTab:  // laid out into the items of the page
        break;
    }
  }
  painter.restore();
}

QImage renderPage(const PreparedReport& report, int page, double resolution) {
  if (page < 0 || page >= report.pageCount()) return QImage();
  // Devices report whole dots per inch; fonts are sized by that value.
  const int dpi = std::max(1, qRound(resolution));
  const QSizeF mm = report.pages[size_t(page)].paperMm;
  const double scale = dpi / kMmPerInch;
  // The image takes the paper's size at this resolution, at least one pixel each way.
  QImage image(std::max(1, qRound(mm.width() * scale)), std::max(1, qRound(mm.height() * scale)),
               QImage::Format_RGB32);
  // With 0.0254 metres to the inch, 96 dpi gives 3780 dots per metre; this makes the image's
  // logical DPI equal `dpi`, which paintPage reads back to set its scale.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(painter, report, page);
  return image;
}

static QPageLayout layoutOf(const PreparedPage& page) {
  // Zero margins put the painter's origin at the paper's corner, where paintPage expects it.
  return QPageLayout(page.size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool writePdf(const PreparedReport& report, const QString& path, QString* error,
              const std::function<void(int)>& progress) {
  QPdfWriter writer(path);
  // Drawing happens at kLayoutDpi, which paintPage then reads back from the writer as its logical
  // DPI.
  writer.setResolution(int(kLayoutDpi));
  writer.setCreator(QStringLiteral("労働組合会計"));
  // The document's title is the name its export proposes, as the user knows
  // the report, not the name of the template it was made from.
  const QString title = report.documentName.isEmpty() ? report.titleText() : report.documentName;
  // The title falls back from the proposed document name to the printed title and then to the
  // template's name.
  writer.setTitle(title.isEmpty() ? report.name : title);
  // The first page's layout must be set before begin(), which opens that page; every later page
  // sets its layout just before newPage().
  if (report.pageCount() > 0) writer.setPageLayout(layoutOf(report.pages.front()));
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error) *error = QStringLiteral("%1: cannot write the file").arg(path);
    return false;
  }
  for (int i = 0; i < report.pageCount(); ++i) {
    if (i > 0) {
      writer.setPageLayout(layoutOf(report.pages[size_t(i)]));
      writer.newPage();
    }
    paintPage(painter, report, i);
    // The callback gets the count of pages done, 1 after the first page.
    if (progress) progress(i + 1);
  }
  if (!painter.end()) {
    if (error) *error = QStringLiteral("%1: cannot write the file").arg(path);
    return false;
  }
  return true;
}

bool printPages(const PreparedReport& report, QPrinter& printer, QString* error) {
  // The printer's range is 1-based with 0 meaning none; it becomes 0-based indices clamped to the
  // last page, so a range of 2 to 5 on a three-page report prints indices 1 and 2.
  int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
  int to = printer.toPage() > 0 ? printer.toPage() - 1 : report.pageCount() - 1;
  to = std::min(to, report.pageCount() - 1);
  // Full-page mode puts the painter's origin at the paper's corner instead of the printable
  // area's.
  printer.setFullPage(true);
  // An empty report or range gives to below from and succeeds without opening the printer.
  if (from > to) return true;
  printer.setPageLayout(layoutOf(report.pages[size_t(from)]));
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("the printer cannot be opened");
    return false;
  }
  for (int i = from; i <= to; ++i) {
    if (i > from) {
      printer.setPageLayout(layoutOf(report.pages[size_t(i)]));
      printer.newPage();
    }
    paintPage(painter, report, i);
  }
  painter.end();
  return true;
}

}  // namespace report

#pragma once
// The pages of a prepared report: every printable item with its final position
// on the paper and its final text. Page numbers are filled in when a page is
// drawn or dumped, once the page count is known.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/report/ReportObjects.h"
#include "platform/report/TextTags.h"

namespace report {

struct TextStyle {
  QFont font;
  QColor color;
  QColor fill;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Center;
  bool wrap = false;
  Frame frame;
  bool vertical = false;  // top to bottom, columns right to left
  int rotation = 0;       // 0, 90 (reads upwards) or 270 (reads downwards)
};
bool operator==(const TextStyle& a, const TextStyle& b);

struct PreparedItem {
  ReportObject::Kind kind = ReportObject::Kind::Text;
  QString name;  // the template object's name
  QRectF rect;   // mm from the paper's top-left corner; a line runs from topLeft to bottomRight
  // Text
  QString text;
  std::vector<TextPart> pageParts;  // set when the text holds page numbers
  int pageOffset = 0;
  std::shared_ptr<const TextStyle> style;
  QVariant number;  // the value in yen when the text prints a numeric field or sum
  // Shapes
  QColor color;
  QColor fill;
  double lineWidth = 0;  // points
  // Picture
  QImage image;
};

struct PreparedPage {
  // Moved, never copied, when the pages of a long report grow (QPageSize
  // itself has no move constructor).
  PreparedPage() = default;
  PreparedPage(const PreparedPage&) = default;
  PreparedPage& operator=(const PreparedPage&) = default;
  PreparedPage(PreparedPage&&) noexcept = default;
  PreparedPage& operator=(PreparedPage&&) noexcept = default;

  QPageSize size;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paperMm;
  std::vector<PreparedItem> items;
  bool blank = false;  // inserted so that a group begins on an odd page
  // Within a group whose page numbers reset: the page's number in its group
  // and the group's page count; 0 elsewhere.
  int groupPage = 0;
  int groupPages = 0;
};

class PreparedReport {
 public:
  QString name;          // the template's
  QString documentName;  // what an export proposes as its file name (no extension)
  std::vector<PreparedPage> pages;

  int pageCount() const { return int(pages.size()); }
  // The text of an item as printed on page `page` (0-based).
  QString textOf(const PreparedItem& item, int page) const;
  // Every item of every page, one per line: kind, name, position and size in
  // mm, then the text or the colours. For tests and for reading a layout.
  QString dump() const;
  // The printed texts of one page, in order.
  QStringList texts(int page) const;
  // The report's title as printed: the first text named "memoTitle" (any
  // case) on the first page; empty without one.
  QString titleText() const;
};

}  // namespace report

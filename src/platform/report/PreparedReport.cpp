/*
 * Implements the parts of a prepared report that need more than a header: equality of text styles,
 * the arena that holds the memory for page items, the final text of an item once the page count is
 * known, and plain-text views of the pages. ItemArena::allocate hands out memory by moving a
 * pointer through blocks it keeps until it is destroyed; past the first large block, later large
 * blocks can come ready-made from ReadyBlocks. textOf resolves page-number parts, and dump, texts
 * and titleText all read item texts through it.
 */
#include "platform/report/PreparedReport.h"

#include <QStringList>
#include <system_error>

#include "platform/report/LargeBlocks.h"

namespace report {

static bool sameSide(const FrameSide& a, const FrameSide& b) {
  // A width counts only for a side that is on, so two sides that are off compare equal whatever
  // their widths.
  return a.on == b.on && (!a.on || a.width == b.width);
}

bool operator==(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.color == b.color && a.fill == b.fill && a.hAlign == b.hAlign &&
         a.vAlign == b.vAlign && a.wrap == b.wrap && sameSide(a.frame.left, b.frame.left) &&
         sameSide(a.frame.top, b.frame.top) && sameSide(a.frame.right, b.frame.right) &&
         sameSide(a.frame.bottom, b.frame.bottom) && a.frame.color == b.frame.color &&
         a.vertical == b.vertical && a.rotation == b.rotation;
}

namespace {
// A short report's items fit the first block; a long report's go on in large
// blocks.
constexpr size_t kFirstBlock = size_t(256) << 10;
// Each request is rounded up to this alignment, so every address handed out keeps the alignment
// its block started with.
constexpr size_t kArenaAlign = alignof(std::max_align_t);
// Blocks made ready ahead of a long layout at most: 16 MB, some 200,000 items.
constexpr size_t kBlocksAhead = 8;
}  // namespace

ItemArena::ItemArena() = default;

ItemArena::~ItemArena() {
  // The readier goes before the blocks are freed. A block whose size is a whole number of large
  // blocks came from the large-block path and goes back there; any other came from operator new.
  readier_.reset();
  for (const auto& [block, size] : blocks_) {
    if (size % kLargeBlock == 0)
      freeLargeBlock(block, size);
    else
      ::operator delete(block);
  }
}

void* ItemArena::allocate(size_t bytes) {
  // Rounds up to a multiple of kArenaAlign: with an alignment of 16, 40 bytes take 48.
  bytes = (bytes + kArenaAlign - 1) / kArenaAlign * kArenaAlign;
  // A request that does not fit opens a new block and leaves the rest of the current one unused;
  // the first block uses kFirstBlock as its unit, later ones kLargeBlock, rounded up to whole
  // units.
  if (bytes > left_) {
    const size_t unit = blocks_.empty() ? kFirstBlock : kLargeBlock;
    const size_t size = (bytes + unit - 1) / unit * unit;
    // Growing the vector before the block is taken means a throw from that growth cannot lose a
    // block already obtained.
    blocks_.emplace_back(nullptr, size);  // freed even when the allocation throws
    void* block = nullptr;
    // A readier starts only for a block of exactly one large unit once a large block already
    // exists, so from the second large block on; if no thread can be started, readying stops for
    // good and blocks are allocated directly.
    if (size == kLargeBlock && readying_ && !readier_ && largeBlocks_ > 0) {
      // The report goes on past its first large block: the next ones are
      // made ready ahead from now on (where a thread can be had).
      try {
        readier_ = std::make_unique<ReadyBlocks>(kBlocksAhead);
      } catch (const std::system_error&) {
        readying_ = false;
      }
    }
    if (size == kLargeBlock && readier_) {
      block = readier_->take();
    } else {
      block = size % kLargeBlock == 0 ? allocateLargeBlock(size) : ::operator new(size);
    }
    blocks_.back().first = block;
    // This count is what lets the next large block start the readier.
    if (size % kLargeBlock == 0) ++largeBlocks_;
    next_ = static_cast<char*>(block);
    left_ = size;
  }
  // Memory comes from the front of the current block; nothing is given back before the destructor.
  void* out = next_;
  next_ += bytes;
  left_ -= bytes;
  return out;
}

void ItemArena::stopReadying() {
  // Clearing the flag as well keeps allocate from starting another readier later.
  readying_ = false;
  readier_.reset();
}

QString PreparedReport::textOf(const PreparedItem& item, int page) const {
  // An item with no page-number parts prints its stored text unchanged.
  if (!item.hasPageParts()) return item.text;
  QString out;
  for (const TextPart& part : item.pageParts()) {
    switch (part.kind) {
      case TextPart::Page:
        // Pages print 1-based plus the look's offset: index 2 with an offset of -1 prints 2.
        out += QString::number(page + 1 + item.pageOffset());
        break;
      case TextPart::TotalPages:
        out += QString::number(pageCount());
        break;
      case TextPart::GroupPage: {
        const int inGroup = pages[size_t(page)].groupPage;
        // Outside a group whose numbering resets, groupPage is 0 and the report's own page number
        // is printed instead; here too the offset is added.
        out += QString::number((inGroup > 0 ? inGroup : page + 1) + item.pageOffset());
        break;
      }
      case TextPart::GroupTotalPages: {
        const int inGroup = pages[size_t(page)].groupPages;
        // Falls back to the report's page count when the page is in no such group; no offset is
        // added to totals.
        out += QString::number(inGroup > 0 ? inGroup : pageCount());
        break;
      }
      default:
        out += part.text;
    }
  }
  return out;
}

// One decimal place, the precision every position and size in the dump uses.
static QString mm(double v) { return QString::number(v, 'f', 1); }

static QString colorName(const QColor& c) {
  return c.isValid() ? c.name() : QStringLiteral("none");
}

QString PreparedReport::dump() const {
  QString out;
  for (int p = 0; p < pageCount(); ++p) {
    const PreparedPage& page = pages[size_t(p)];
    // Each page starts with its 1-based number, paper size in mm and a blank marker; its items
    // follow, indented one per line.
    out += QStringLiteral("page %1 %2x%3%4\n")
               .arg(p + 1)
               .arg(mm(page.paperMm.width()), mm(page.paperMm.height()),
                    page.blank ? QStringLiteral(" blank") : QString());
    for (const PreparedItem& item : page.items) {
      const QString name = item.name().isEmpty() ? QStringLiteral("-") : item.name();
      const QRectF& r = item.rect;
      switch (item.kind()) {
        case ReportObject::Kind::Text: {
          QString text = textOf(item, p);
          // Newlines are escaped so that every item stays on a single line of the dump.
          text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
          out += QStringLiteral("  text %1 %2,%3 %4x%5 \"%6\"")
                     .arg(name, mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), text);
          if (item.style() && item.style()->fill.isValid())
            out += QStringLiteral(" fill=%1").arg(item.style()->fill.name());
          if (item.style() && item.style()->vertical) out += QStringLiteral(" vertical");
          if (item.style() && item.style()->rotation)
            out += QStringLiteral(" rotation=%1").arg(item.style()->rotation);
          out += QLatin1Char('\n');
          break;
        }
        case ReportObject::Kind::Line:
          // Lines print their two end points, computed as in the painter, instead of a size.
          out += QStringLiteral("  line %1 %2,%3 -> %4,%5 w=%6\n")
                     .arg(name, mm(r.left()), mm(r.top()), mm(r.left() + r.width()),
                          mm(r.top() + r.height()), QString::number(item.lineWidth()));
          break;
        case ReportObject::Kind::Rect:
        case ReportObject::Kind::Ellipse:
          out += QStringLiteral("  %1 %2 %3,%4 %5x%6 fill=%7\n")
                     .arg(item.kind() == ReportObject::Kind::Rect ? QStringLiteral("rect")
                                                                  : QStringLiteral("ellipse"),
                          name, mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()),
                          colorName(item.fill()));
          break;
        case ReportObject::Kind::Picture:
          out += QStringLiteral("  picture %1 %2,%3 %4x%5 image=%6x%7\n")
                     .arg(name, mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()))
                     .arg(item.image().width())
                     .arg(item.image().height());
          break;
        case ReportObject::Kind::Subreport:
        case ReportObject::Kind::CrossTab:
          // These produce no line of their own, since their contents appear as separate items.
          break;
      }
    }
  }
  return out;
}

QStringList PreparedReport::texts(int page) const {
  QStringList out;
  // An out-of-range page gives an empty list.
  if (page < 0 || page >= pageCount()) return out;
  for (const PreparedItem& item : pages[size_t(page)].items)
    if (item.kind() == ReportObject::Kind::Text) out.append(textOf(item, page));
  return out;
}

QString PreparedReport::titleText() const {
  if (pages.empty()) return {};
  // Only the first page is searched and the first matching text wins, with any page numbers
  // resolved as on page 1.
  for (const PreparedItem& item : pages.front().items)
    if (item.kind() == ReportObject::Kind::Text &&
        item.name().compare(QLatin1String("memoTitle"), Qt::CaseInsensitive) == 0)
      return textOf(item, 0);
  return {};
}

}  // namespace report

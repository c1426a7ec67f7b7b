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
#include <QSharedData>
#include <QString>
#include <QVariant>
#include <cmath>
#include <limits>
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

// A colour of a prepared item as 8-bit RGBA (what templates and print callbacks
// set), in 8 bytes instead of a QColor's 16; it reads as a QColor.
class ItemColor {
 public:
  ItemColor() = default;
  ItemColor(const QColor& c) : rgba_(c.rgba()), valid_(c.isValid()) {}
  ItemColor(Qt::GlobalColor c) : ItemColor(QColor(c)) {}
  operator QColor() const { return valid_ ? QColor::fromRgba(rgba_) : QColor(); }
  bool isValid() const { return valid_; }
  QString name() const { return QColor(*this).name(); }
  friend bool operator==(const ItemColor& a, const ItemColor& b) {
    return a.valid_ == b.valid_ && (!a.valid_ || a.rgba_ == b.rgba_);
  }
  friend bool operator==(const ItemColor& a, const QColor& b) { return QColor(a) == b; }

 private:
  QRgb rgba_ = 0;
  bool valid_ = false;
};

// What the items printed from one template object in one state share: its
// kind, name and look, and the parts of a text that prints page numbers or a
// picture's image (these two belong to the one item that carries them).
// Immutable once made; the layout hands out the same one for as long as the
// object stays unchanged.
struct ItemLook : QSharedData {
  ReportObject::Kind kind = ReportObject::Kind::Text;
  int pageOffset = 0;  // added to the page numbers of pageParts
  QString name;        // the template object's name
  // Text
  std::shared_ptr<const TextStyle> style;
  // Shapes
  double lineWidth = 0;  // points
  ItemColor color;
  ItemColor fill;
  std::vector<TextPart> pageParts;
  QImage image;
};

using ItemLookRef = QExplicitlySharedDataPointer<const ItemLook>;

// One printed item. A long report holds millions of them: each keeps only what
// differs from item to item (its place, its text and value) and shares the rest
// with the other items of its template object.
struct PreparedItem {
  QRectF rect;  // mm from the paper's top-left corner; a line runs from topLeft to bottomRight
  QString text;
  // The value in yen when the text prints a numeric field or sum; NaN otherwise.
  double number = std::numeric_limits<double>::quiet_NaN();
  ItemLookRef look;  // never null in a prepared report

  ReportObject::Kind kind() const { return lookOrNone().kind; }
  const QString& name() const { return lookOrNone().name; }
  int pageOffset() const { return lookOrNone().pageOffset; }
  const std::shared_ptr<const TextStyle>& style() const { return lookOrNone().style; }
  double lineWidth() const { return lookOrNone().lineWidth; }
  ItemColor color() const { return lookOrNone().color; }
  ItemColor fill() const { return lookOrNone().fill; }

  bool hasNumber() const { return !std::isnan(number); }
  // The parts of a text that holds page numbers; empty for any other.
  const std::vector<TextPart>& pageParts() const { return lookOrNone().pageParts; }
  bool hasPageParts() const { return !pageParts().empty(); }
  // A picture's image; null for any other item.
  const QImage& image() const { return lookOrNone().image; }

 private:
  const ItemLook& lookOrNone() const {
    static const ItemLook none;
    return look ? *look : none;
  }
};

class ReadyBlocks;

// Memory for the items of the pages a layout prepares: taken in large blocks
// (which the system may back with large pages, sparing a fault for every few
// dozen items of a long report) and given back all at once when the last page
// holding any of it goes. Once a report outgrows its first large block, the
// next ones are made ready ahead on a thread of their own (ReadyBlocks) until
// stopReadying(). Not for use by two threads at once.
class ItemArena {
 public:
  ItemArena();
  ~ItemArena();
  ItemArena(const ItemArena&) = delete;
  ItemArena& operator=(const ItemArena&) = delete;

  void* allocate(size_t bytes);
  // Ends the making ready (the layout is done); later blocks are allocated
  // when needed.
  void stopReadying();

 private:
  std::vector<std::pair<void*, size_t>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t largeBlocks_ = 0;
  std::unique_ptr<ReadyBlocks> readier_;
  bool readying_ = true;
};

// Allocates from an arena when it has one (the layout's pages), from the heap
// otherwise (pages made or copied anywhere else).
template <class T>
class ItemAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  ItemAllocator() = default;
  explicit ItemAllocator(std::shared_ptr<ItemArena> arena) : arena_(std::move(arena)) {}
  template <class U>
  ItemAllocator(const ItemAllocator<U>& other) : arena_(other.arena_) {}

  T* allocate(size_t n) {
    if (!arena_) return std::allocator<T>().allocate(n);
    return static_cast<T*>(arena_->allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) {
    if (!arena_) std::allocator<T>().deallocate(p, n);
  }
  // A copy of a page takes its memory from the heap.
  ItemAllocator select_on_container_copy_construction() const { return ItemAllocator(); }

  friend bool operator==(const ItemAllocator& a, const ItemAllocator& b) {
    return a.arena_ == b.arena_;
  }

 private:
  template <class U>
  friend class ItemAllocator;
  std::shared_ptr<ItemArena> arena_;
};

using PreparedItems = std::vector<PreparedItem, ItemAllocator<PreparedItem>>;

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
  PreparedItems items;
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

/*
 * Lays out a report template against in-memory data sets into prepared pages. Impl first resolves
 * the band structure (single bands, groups, footers, child chains and detail links) and compiles
 * every text object. It then prints the title and page top, walks the master rows opening and
 * closing groups and printing linked detail rows, and ends with the summary and the last page
 * footer. A shared cursor y, the page limit bodyBottom and the hasContent flag decide when
 * printBand moves a band to a new page. newPage always closes the current page with its footer
 * before starting the next with its headers. Errors are thrown as Failure and turned into a false
 * result by run.
 */
#include "platform/report/LayoutEngine.h"
#include "platform/db/VariantKind.h"

#include <QHash>
#include <QImage>
#include <algorithm>
#include <limits>

#include "platform/report/TextBox.h"
#include "platform/report/TextTags.h"
#include "platform/report/ValueFormat.h"

namespace report {
namespace {

// Tolerance, in the report's millimetres, for comparing positions, so that rounding does not push
// a band that fits exactly onto the next page.
constexpr double kEpsilon = 1e-6;

// Thrown by fail() and caught only in LayoutEngine::run, which turns it into the error text.
struct Failure {
  QString message;
};

bool isDataBand(const Band* b) {
  return b->type() == BandType::MasterData || b->type() == BandType::DetailData;
}

bool isIntegral(const QVariant& v) { return db::isIntegerVariant(v); }

// A numeric value in yen (amounts are kept in 1/10000 yen); NaN for others.
double numberOf(const QVariant& v, bool amount) {
  // NaN marks a value that is not a number; callers store it in PreparedItem::number.
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (v.isNull()) return kNone;
  if (amount) {
    bool ok = false;
    // Amounts are integer counts of 1/10000 yen: 123450 gives 12.345.
    const qlonglong raw = v.toLongLong(&ok);
    return ok ? raw / 10000.0 : kNone;
  }
  if (isIntegral(v)) return v.toDouble();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return v.toDouble();
  return kNone;
}

// A field as a text object refers to it.
struct FieldRef {
  // Both unset means no field; resolveField never returns an unset reference because it fails
  // instead.
  const DataSet* data = nullptr;
  int field = -1;
};

// A template text split into parts, with its fields resolved.
struct CompiledText {
  // valid false makes compile rebuild the entry on first use.
  bool valid = false;
  QString text, field, sum;  // what it was compiled from
  bool literal = false;
  std::vector<TextPart> parts;
  std::vector<FieldRef> refs;  // per part (Field parts only)
  FieldRef fieldRef;           // the bound field
  // Set when any part is a page number, whose value is known only after all pages exist.
  bool hasPageParts = false;
  QString last;  // the text printed last
};

struct Sum {
  FieldRef ref;
  int group = -1;                // resets when this group starts; -1 never
  const Band* detail = nullptr;  // or when this detail band's list starts
  // Integer values sum exactly in whole until the first non-integral value arrives; from then on
  // real carries the total, starting from whole.
  qint64 whole = 0;
  double real = 0;
  bool isReal = false;
  void reset() {
    whole = 0;
    real = 0;
    isReal = false;
  }
};

// field is the master data set column whose change between consecutive rows starts a new group.
// active is true from the header's printing until the footer's.
struct Group {
  Band* header = nullptr;
  Band* footer = nullptr;
  int field = -1;
  bool active = false;
};

// Built once in resolveStructure. For a linked detail band, each key text maps to the detail rows
// carrying it, so a master row finds its details without a scan.
struct DetailIndex {
  int masterField = -1;
  QHash<QString, std::vector<int>> rows;  // key text -> rows in data order
  bool linked = false;
};

// One printing of a band, before it is placed on a page.
struct Instance {
  // suppress marks a text that prints blank when it equals its previous print on the page.
  struct Entry {
    PreparedItem item;
    const ReportObject* object = nullptr;
    bool suppress = false;
  };
  std::vector<Entry> entries;
  // The band's height after auto-height and growing texts are applied.
  double height = 0;
};

// Wraps a look in the shared reference items hold, so all items printed from an unchanged object
// share one look.
ItemLookRef makeLook(ItemLook&& look) { return ItemLookRef(new ItemLook(std::move(look))); }

// Null gives an empty string, so null and empty keys fall into the same key for detail links and
// cross-tab keys.
QString keyText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

struct LayoutEngine::Impl {
  const ReportTemplate& t;
  const std::map<QString, DataSet>& data;
  QDateTime now;
  PreparedReport* out = nullptr;
  // A subreport's area instead of the paper
  bool inArea = false;
  // The area's width and its height for every page but the first; the first page uses
  // areaFirstHeight instead.
  QSizeF areaSize;
  double areaFirstHeight = 0;

  // Structure
  Band* title = nullptr;
  Band* pageHeader = nullptr;
  Band* pageFooter = nullptr;
  Band* summary = nullptr;
  Band* master = nullptr;
  std::vector<Band*> details;
  std::vector<Group> groups;
  QHash<const Band*, Band*> childOf;   // parent -> child
  QHash<const Band*, Band*> footerOf;  // data band -> its data footer
  // Each data band's data set, looked up once so that printing needs no name search.
  QHash<const Band*, const DataSet*> dataOf;
  QHash<const Band*, DetailIndex> links;
  QHash<const TextObject*, CompiledText> compiled;
  std::vector<Sum> sums;
  QHash<const TextObject*, int> sumOf;

  // State
  QHash<const DataSet*, int> current;
  // y is the top of the next band on the page. bodyBottom is the lowest the body may reach: the
  // page bottom less the bottom margin and the footer height.
  double y = 0;
  double bodyBottom = 0;
  // False until a body band lands on the page. An empty page is never broken again, so a band
  // taller than a page still prints somewhere.
  bool hasContent = false;
  int column = 0;             // the page column data bands fill
  double columnTop = 0;       // where each column begins
  double columnsBottom = 0;   // the lowest a column reached on the page
  double xOffset = 0;         // of the bands being placed
  int pageRun = -1;           // the group run of page numbers the pages belong to
  std::vector<int> pageRuns;  // per page; -1 outside any
  int runs = 0;
  // For each suppressing object, the text it printed last; cleared at each new page and each group
  // start.
  QHash<const ReportObject*, QString> lastValues;
  QHash<const TextObject*, std::shared_ptr<const TextStyle>> styles;
  QHash<const ReportObject*, ItemLookRef> looks;
  // Page items are allocated from this arena; run stops its readying of blocks when the layout
  // ends.
  std::shared_ptr<ItemArena> arena = std::make_shared<ItemArena>();
  std::vector<TextPart> pageParts;  // of the text being resolved
  // Keyed by object: the bytes decoded last and their image, so a repeated picture is not decoded
  // again.
  QHash<const PictureObject*, std::pair<QByteArray, QImage>> pictures;

  Impl(const ReportTemplate& def, const std::map<QString, DataSet>& d, const QDateTime& n)
      : t(def), data(d), now(n) {}

  [[noreturn]] static void fail(const QString& message) { throw Failure{message}; }

  // ---- structure ----

  const DataSet* dataSet(const QString& name) const {
    // Lowers the name before the lookup, so data set names are matched against the map's keys in
    // lower case.
    const auto it = data.find(name.toLower());
    return it == data.end() ? nullptr : &it->second;
  }

  void resolveStructure() {
    // Each of these band kinds may appear only once; a second one fails the whole layout.
    auto single = [&](Band*& slot, Band* b) {
      if (slot) fail(QStringLiteral("two bands of the kind of %1").arg(b->name()));
      slot = b;
    };
    for (const auto& owned : t.bands) {
      Band* b = owned.get();
      switch (b->type()) {
        case BandType::Title:
          single(title, b);
          break;
        case BandType::PageHeader:
          single(pageHeader, b);
          break;
        case BandType::PageFooter:
          single(pageFooter, b);
          break;
        case BandType::Summary:
          single(summary, b);
          break;
        case BandType::MasterData:
          single(master, b);
          break;
        case BandType::DetailData:
          details.push_back(b);
          break;
        case BandType::GroupHeader:
          groups.push_back(Group{b, nullptr, -1, false});
          break;
        default:
          break;
      }
    }
    // Checked before group and detail fields are resolved against the master data set.
    if ((!details.empty() || !groups.empty()) && !master)
      fail(QStringLiteral("groups and detail bands need a master data band"));
    // A second pass is needed because footers and child bands refer by name to headers and data
    // bands that the first pass collected.
    for (const auto& owned : t.bands) {
      Band* b = owned.get();
      if (isDataBand(b)) {
        const DataSet* ds = dataSet(b->dataSet);
        if (!ds) fail(QStringLiteral("no data set %1 for band %2").arg(b->dataSet, b->name()));
        dataOf.insert(b, ds);
      }
      if (b->type() == BandType::GroupFooter) {
        // Matches a footer to its header by name, without regard to case; a header that already
        // has a footer is not free.
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
          return g.header->name().compare(b->groupHeader, Qt::CaseInsensitive) == 0;
        });
        if (g == groups.end() || g->footer)
          fail(QStringLiteral("group footer %1: no free group header %2")
                   .arg(b->name(), b->groupHeader));
        g->footer = b;
      } else if (b->type() == BandType::Child) {
        Band* parent = t.findBand(b->parent);
        // Each parent takes at most one child; longer chains are formed by children of children.
        if (!parent || parent == b || childOf.contains(parent))
          fail(QStringLiteral("child band %1: no free parent %2").arg(b->name(), b->parent));
        childOf.insert(parent, b);
      } else if (b->type() == BandType::DataFooter) {
        // A data footer that names no band closes the master band.
        Band* of = b->dataBand.isEmpty() ? master : t.findBand(b->dataBand);
        if (!of || !isDataBand(of) || footerOf.contains(of))
          fail(QStringLiteral("data footer %1: no data band to close").arg(b->name()));
        footerOf.insert(of, b);
      }
    }
    // A child chain must end at a band that is printed by itself.
    for (Band* child : childOf) {
      const Band* b = child;
      // Walks up the parents, allowing at most one step more than there are bands; a chain without
      // a cycle ends within the band count, so exceeding it means a cycle.
      for (int steps = 0; b->type() == BandType::Child; ++steps) {
        b = t.findBand(b->parent);
        if (steps > int(t.bands.size())) fail(QStringLiteral("child bands in a circle"));
      }
    }
    // Groups and detail bands require a master band (checked above), so masterData is set whenever
    // the loops below have anything to do.
    const DataSet* masterData = master ? dataOf.value(master) : nullptr;
    for (Group& g : groups) {
      // Resolved once to a column of the master data set; printData compares this column between
      // rows.
      g.field = masterData->fieldIndex(g.header->groupField);
      if (g.field < 0)
        fail(QStringLiteral("group %1: no field %2").arg(g.header->name(), g.header->groupField));
    }
    for (Band* d : details) {
      DetailIndex index;
      const DataSet* ds = dataOf.value(d);
      // Without a link field the index stays unlinked, and the detail band prints every row of its
      // data set for each master row.
      if (!d->linkField.isEmpty()) {
        const int detailField = ds->fieldIndex(d->linkField);
        index.masterField = masterData->fieldIndex(d->masterField);
        if (detailField < 0 || index.masterField < 0)
          fail(QStringLiteral("detail band %1: bad link %2=%3")
                   .arg(d->name(), d->linkField, d->masterField));
        index.linked = true;
        // Rows are indexed by key text, so master key 7 and detail key "7" match, since both give
        // the text 7.
        for (int r = 0; r < ds->rowCount(); ++r)
          index.rows[keyText(ds->value(r, detailField))].push_back(r);
      }
      links.insert(d, std::move(index));
    }
  }

  // The band whose data a band's [field] tags read.
  const Band* printedBand(const Band* b) const {
    while (b && b->type() == BandType::Child) b = t.findBand(b->parent);
    return b;
  }
  // Decides which data set unqualified fields read. That is the data band's own set, or for a data
  // footer the set of the band it closes; otherwise it is the master's set, or null without a
  // master.
  const DataSet* contextData(const Band* band) const {
    const Band* b = printedBand(band);
    if (!b) return nullptr;
    if (isDataBand(b)) return dataOf.value(b);
    if (b->type() == BandType::DataFooter) {
      const Band* of = b->dataBand.isEmpty() ? master : t.findBand(b->dataBand);
      if (of && isDataBand(of)) return dataOf.value(of);
    }
    return master ? dataOf.value(master) : nullptr;
  }

  FieldRef resolveField(const QString& ref, const TextObject& owner) {
    QString dsName, field;
    // An empty data set name means the field belongs to the owner's band context.
    splitFieldReference(ref, dsName, field);
    FieldRef r;
    r.data = dsName.isEmpty() ? contextData(owner.band()) : dataSet(dsName);
    if (!r.data) fail(QStringLiteral("%1: no data set for [%2]").arg(owner.name(), ref));
    r.field = r.data->fieldIndex(field);
    if (r.field < 0) fail(QStringLiteral("%1: no field [%2]").arg(owner.name(), ref));
    return r;
  }

  CompiledText& compile(const TextObject& o) {
    // Recompiles only when the text, data field, sum field or literal flag changed since the last
    // compile, so a beforePrint callback may change them between prints.
    CompiledText& c = compiled[&o];
    if (c.valid && c.literal == o.isLiteral() && c.text == o.text() && c.field == o.dataField() &&
        c.sum == o.sumField())
      return c;
    // A full reset, so no parts or references from the old text survive.
    c = CompiledText{};
    c.text = o.text();
    c.field = o.dataField();
    c.sum = o.sumField();
    c.literal = o.isLiteral();
    // A data field takes precedence over a sum field, and both over the template text.
    if (!o.dataField().isEmpty()) {
      c.fieldRef = resolveField(o.dataField(), o);
    } else if (!o.sumField().isEmpty()) {
      c.fieldRef = resolveField(o.sumField(), o);
      // Sums are registered at compile time, so compileAll registers every sum before the first
      // row prints.
      registerSum(o, c.fieldRef);
    } else if (!c.literal) {
      QString error;
      if (!parseTemplateText(o.text(), c.parts, &error))
        fail(QStringLiteral("%1: %2").arg(o.name(), error));
      c.refs.resize(c.parts.size());
      for (size_t i = 0; i < c.parts.size(); ++i) {
        const TextPart& p = c.parts[i];
        if (p.kind == TextPart::Field)
          c.refs[i] = resolveField(
              p.dataSet.isEmpty() ? p.text : p.dataSet + QStringLiteral(".\"") + p.text + u'"', o);
        if (p.kind == TextPart::Page || p.kind == TextPart::TotalPages ||
            p.kind == TextPart::GroupPage || p.kind == TextPart::GroupTotalPages)
          c.hasPageParts = true;
      }
    }
    c.valid = true;
    return c;
  }

  // A recompiled sum object keeps its slot and only updates its field, so its running total is
  // neither lost nor counted twice.
  void registerSum(const TextObject& o, const FieldRef& ref) {
    if (sumOf.contains(&o)) {
      sums[size_t(sumOf.value(&o))].ref = ref;
      return;
    }
    Sum s;
    s.ref = ref;
    // The band that actually prints decides when the sum resets: the group of a group footer, or
    // the detail band of a data footer. A sum in any other band runs for the whole report.
    const Band* b = printedBand(o.band());
    if (b && b->type() == BandType::GroupFooter) {
      for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g].footer == b) s.group = int(g);
    } else if (b && b->type() == BandType::DataFooter) {
      const Band* of = t.findBand(b->dataBand);
      // Only a data footer whose named band is a detail band resets with that band's list.
      if (of && of->type() == BandType::DetailData) s.detail = of;
    }
    sumOf.insert(&o, int(sums.size()));
    sums.push_back(s);
  }

  // Compiles every text up front, so that a template error shows even when the
  // band holding it never prints, and every sum counts from the first row.
  void compileAll() {
    for (const auto& b : t.bands)
      for (const auto& o : b->objects())
        if (o->kind() == ReportObject::Kind::Text) compile(static_cast<const TextObject&>(*o));
  }

  // ---- values ----

  QVariant valueOf(const FieldRef& r) const {
    // Reads the data set's current row, or row 0 before any row of it has been made current.
    return r.data->value(current.value(r.data, 0), r.field);
  }

  ValueFormat formatFor(const TextObject& o, const FieldRef& r) const {
    ValueFormat f;
    // The object's own format wins; the data set's field format applies only when the object has
    // none.
    f.pattern =
        o.displayFormat().isEmpty() && r.data ? r.data->displayFormat(r.field) : o.displayFormat();
    f.amount = r.data && r.data->isAmountField(r.field);
    f.hideZeros = o.hideZeros();
    return f;
  }

  QVariant sumValue(const Sum& s) const {
    // Becomes real once any summed value was not integral; otherwise it stays an exact integer.
    if (s.isReal) return s.real;
    return QVariant::fromValue(qlonglong(s.whole));
  }

  // Called after a data band prints. Its own sum texts therefore exclude the row just printed, and
  // a footer printed afterwards includes it.
  void accumulate(const DataSet* ds) {
    const int row = current.value(ds, 0);
    for (Sum& s : sums) {
      if (s.ref.data != ds) continue;
      const QVariant v = ds->value(row, s.ref.field);
      if (v.isNull()) continue;
      // Amount fields sum as integers even when they arrive as doubles, keeping 1/10000 yen totals
      // exact; nulls are skipped. Summing 1, 2, then 0.5 gives whole 3, then real 3.5.
      if (!s.isReal && (isIntegral(v) || ds->isAmountField(s.ref.field))) {
        s.whole += v.toLongLong();
      } else {
        if (!s.isReal) {
          s.real = double(s.whole);
          s.isReal = true;
        }
        s.real += v.toDouble();
      }
    }
  }

  // A group of -1 or a null detail turns that criterion off.
  void resetSums(int group, const Band* detail) {
    for (Sum& s : sums)
      if ((group >= 0 && s.group == group) || (detail && s.detail == detail)) s.reset();
  }

  // The text of a text object for the current rows; a text that prints page
  // numbers leaves its parts in `pageParts` instead. A text equal to the
  // object's last one shares its characters (dates, names and classes repeat
  // down a page).
  QString resolveText(const TextObject& o, PreparedItem& item, std::vector<TextPart>& pageParts) {
    // Cleared first so that parts of a previous text never carry into this one.
    pageParts.clear();
    CompiledText& c = compile(o);
    if (c.literal) return o.text();
    // Returns the stored last text when equal, so both strings share one buffer instead of holding
    // two copies.
    const auto shared = [&c](QString text) {
      if (text.isEmpty() || text == c.last) return text.isEmpty() ? text : c.last;
      c.last = text;
      return text;
    };
    if (!o.dataField().isEmpty() || !o.sumField().isEmpty()) {
      // A sum object reads its running total; a data field object reads the current row.
      const QVariant v =
          o.dataField().isEmpty() ? sumValue(sums[size_t(sumOf.value(&o))]) : valueOf(c.fieldRef);
      const ValueFormat f = formatFor(o, c.fieldRef);
      // The numeric value is kept on the item alongside its formatted text.
      item.number = numberOf(v, f.amount);
      return shared(formatValue(v, f));
    }
    QString text;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      const TextPart& p = c.parts[i];
      switch (p.kind) {
        case TextPart::Literal:
          text += p.text;
          break;
        case TextPart::Field:
          text += formatValue(valueOf(c.refs[i]), formatFor(o, c.refs[i]));
          break;
        // Date and time parts use the object's display format and the single moment given for the
        // whole run, so every page shows the same time.
        case TextPart::Date: {
          ValueFormat f{o.displayFormat(), false, false};
          text += formatValue(now.date(), f);
          break;
        }
        case TextPart::Time: {
          ValueFormat f{o.displayFormat(), false, false};
          // Without a format only the time prints; with one, the full date-time is formatted, so
          // the pattern may use both.
          text += o.displayFormat().isEmpty() ? formatValue(now.time(), f) : formatValue(now, f);
          break;
        }
        // A page-number part: the text built so far becomes a literal part, and the number stays a
        // part to be filled once pages are counted.
        default:
          if (!text.isEmpty()) pageParts.push_back({TextPart::Literal, text, {}});
          text.clear();
          pageParts.push_back(p);
      }
    }
    // A text with page parts returns empty, because all of it, including any trailing literal, now
    // lives in pageParts.
    if (c.hasPageParts) {
      if (!text.isEmpty()) pageParts.push_back({TextPart::Literal, text, {}});
      return QString();
    }
    return shared(std::move(text));
  }

  QFont fontFor(const FontSpec& own, const Band& band) const {
    // Each setting falls back from the object to its band, then to the template, then to
    // IPAMincho, size 9, not bold.
    const QString family = own.family.value_or(
        band.font().family.value_or(t.font.family.value_or(QStringLiteral("IPAMincho"))));
    const double size = own.size.value_or(band.font().size.value_or(t.font.size.value_or(9)));
    const bool bold = own.bold.value_or(band.font().bold.value_or(t.font.bold.value_or(false)));
    QFont font(family);
    // A zero or negative size falls back to 9.
    font.setPointSizeF(size > 0 ? size : 9);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
  }

  // The font of a text object, made again only when its settings changed
  // (making a QFont costs more than laying out its text).
  struct ResolvedFont {
    QString family;
    double size = 0;
    bool bold = false;
    QFont font;
  };
  QHash<const TextObject*, ResolvedFont> fonts;

  const QFont& fontOf(const TextObject& o) {
    const FontSpec& own = o.font();
    const FontSpec& band = o.band()->font();
    static const QString kDefaultFamily = QStringLiteral("IPAMincho");
    const QString& family = own.family      ? *own.family
                            : band.family   ? *band.family
                            : t.font.family ? *t.font.family
                                            : kDefaultFamily;
    const double size = own.size.value_or(band.size.value_or(t.font.size.value_or(9)));
    const bool bold = own.bold.value_or(band.bold.value_or(t.font.bold.value_or(false)));
    auto it = fonts.find(&o);
    // Rebuilds when the effective family, size or bold changed, which catches edits to the band or
    // template font as well as the object's own.
    if (it == fonts.end() || it->family != family || it->size != size || it->bold != bold)
      it = fonts.insert(&o, ResolvedFont{family, size, bold, fontFor(own, *o.band())});
    return it->font;
  }

  static bool sameSide(const FrameSide& a, const FrameSide& b) {
    // The widths of sides that are off do not matter.
    return a.on == b.on && (!a.on || a.width == b.width);
  }

  // The style made last for a text object still holds when nothing of the
  // object's settings changed (what comparing the styles would tell, without
  // making one).
  static bool stillHolds(const TextStyle& s, const TextObject& o, const QFont& font) {
    const Frame& f = o.frame();
    return s.font == font && s.color == o.color() && s.fill == o.fill() && s.hAlign == o.hAlign() &&
           s.vAlign == o.vAlign() && s.wrap == o.wordWrap() && sameSide(s.frame.left, f.left) &&
           sameSide(s.frame.top, f.top) && sameSide(s.frame.right, f.right) &&
           sameSide(s.frame.bottom, f.bottom) && s.frame.color == f.color &&
           s.vertical == o.isVertical() && s.rotation == o.rotation();
  }

  std::shared_ptr<const TextStyle> styleFor(const TextObject& o) {
    const QFont& font = fontOf(o);
    auto& cached = styles[&o];
    // Returning the same pointer while nothing changed lets textLook compare styles by pointer.
    if (cached && stillHolds(*cached, o, font)) return cached;
    TextStyle s;
    s.font = font;
    s.color = o.color();
    s.fill = o.fill();
    s.hAlign = o.hAlign();
    s.vAlign = o.vAlign();
    s.wrap = o.wordWrap();
    s.frame = o.frame();
    s.vertical = o.isVertical();
    s.rotation = o.rotation();
    cached = std::make_shared<const TextStyle>(std::move(s));
    return cached;
  }

  QImage pictureFor(const PictureObject& o) {
    // Without a data field the object's fixed image prints.
    if (o.dataField().isEmpty()) return o.image();
    QString dsName, field;
    splitFieldReference(o.dataField(), dsName, field);
    const DataSet* ds = dsName.isEmpty() ? contextData(o.band()) : dataSet(dsName);
    if (!ds || ds->fieldIndex(field) < 0)
      fail(QStringLiteral("%1: no field %2").arg(o.name(), o.dataField()));
    const QByteArray bytes = ds->value(current.value(ds, 0), ds->fieldIndex(field)).toByteArray();
    auto& cached = pictures[&o];
    // Decodes again when the bytes changed, or when the last decode failed on non-empty bytes.
    if (cached.first != bytes || (cached.second.isNull() && !bytes.isEmpty()))
      cached = {bytes, QImage::fromData(bytes)};
    return cached.second;
  }

  Row rowFor(const Band* b) const {
    const DataSet* ds = contextData(b);
    // With no data set the Row is invalid and answers null for every field.
    return ds ? Row(ds, current.value(ds, 0)) : Row();
  }

  // ---- bands ----

  // What an item of a text object shares with the object's other items: the
  // look made for its last item while the object stays as it was. A text
  // printing page numbers has a look of its own, holding its parts.
  ItemLookRef textLook(const TextObject& o, std::vector<TextPart>& pageParts) {
    std::shared_ptr<const TextStyle> style = styleFor(o);
    auto& cached = looks[&o];
    // Reuses the cached look when no page parts are pending and the style pointer is unchanged; a
    // style rebuilt by styleFor is a new pointer and so gets a new look.
    if (pageParts.empty() && cached && cached->style == style) return cached;
    ItemLook look;
    look.kind = ReportObject::Kind::Text;
    look.name = o.name();
    look.style = std::move(style);
    // A page-numbered text gets a fresh look at each print, holding its own parts, and that look
    // is never cached.
    if (!pageParts.empty()) {
      look.pageOffset = o.pageOffset();
      look.pageParts = std::move(pageParts);
      pageParts.clear();
      return makeLook(std::move(look));
    }
    cached = makeLook(std::move(look));
    return cached;
  }

  ItemLookRef shapeLook(const ShapeObject& o) {
    const ItemColor color = o.color(), fill = o.fill();
    auto& cached = looks[&o];
    if (cached && cached->color == color && cached->fill == fill &&
        cached->lineWidth == o.lineWidth())
      return cached;
    ItemLook look;
    look.kind = o.kind();
    look.name = o.name();
    look.color = color;
    look.fill = fill;
    look.lineWidth = o.lineWidth();
    cached = makeLook(std::move(look));
    return cached;
  }

  // Makes one printing of a band without placing it. It runs each object's beforePrint, skips
  // invisible objects, and resolves texts and looks. Growing texts are raised to their measured
  // height, then the band height is fixed and band-filling objects are stretched to it.
  Instance build(const Band& band, const Row& row) {
    Instance inst;
    inst.entries.reserve(band.objects().size());
    double grownBottom = 0;
    double contentBottom = 0;
    bool anyFixed = false;
    for (const auto& owned : band.objects()) {
      ReportObject& o = *owned;
      if (o.kind() == ReportObject::Kind::Subreport || o.kind() == ReportObject::Kind::CrossTab)
        continue;  // see printSubreports, printCrossTab
      // beforePrint runs before the visibility test, so a callback may hide the object for this
      // row.
      if (o.beforePrint) o.beforePrint(row);
      if (!o.isVisible()) continue;
      Instance::Entry e;
      e.object = &o;
      PreparedItem& item = e.item;
      item.rect = o.box();
      switch (o.kind()) {
        case ReportObject::Kind::Text: {
          const auto& text = static_cast<const TextObject&>(o);
          item.text = resolveText(text, item, pageParts);
          // CR LF pairs become single newlines before measuring and printing.
          if (item.text.contains(u'\r'))
            item.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
          item.look = textLook(text, pageParts);
          // A text with page numbers has no final text on this page yet, so it never suppresses.
          e.suppress = text.suppressRepeats() && !item.hasPageParts();
          if (text.grows()) {
            const double needed =
                measureTextHeight(item.text, item.style()->font, item.rect.width());
            // A growing text never shrinks: it keeps the larger of its box and the measured
            // height.
            if (needed > item.rect.height()) item.rect.setHeight(needed);
            grownBottom = std::max(grownBottom, item.rect.bottom());
          }
          break;
        }
        case ReportObject::Kind::Line:
        case ReportObject::Kind::Rect:
        case ReportObject::Kind::Ellipse:
          item.look = shapeLook(static_cast<const ShapeObject&>(o));
          break;
        case ReportObject::Kind::Picture: {
          ItemLook look;
          look.kind = o.kind();
          look.name = o.name();
          look.image = pictureFor(static_cast<const PictureObject&>(o));
          item.look = makeLook(std::move(look));
          break;
        }
        case ReportObject::Kind::Subreport:
        case ReportObject::Kind::CrossTab:
          break;
      }
      // Objects that stretch to the band do not count towards its automatic height.
      if (!o.stretchesToBand()) {
        anyFixed = true;
        // Taking the larger of top and bottom also handles a line drawn upward with a negative
        // height.
        contentBottom = std::max(contentBottom, std::max(item.rect.top(), item.rect.bottom()));
      }
      inst.entries.push_back(std::move(e));
    }
    inst.height = band.height();
    // Auto-height sets the band to its lowest fixed object, which can shrink it, and grown texts
    // may raise it again. A 20 mm band whose fixed objects end at 12 gets 12; a text grown to 25
    // makes it 25.
    if (band.autoHeight() && anyFixed) inst.height = contentBottom;
    inst.height = std::max(inst.height, grownBottom);
    for (auto& e : inst.entries)
      if (e.object->stretchesToBand()) e.item.rect.setHeight(inst.height - e.item.rect.top());
    return inst;
  }

  // Moves items from band coordinates onto the page, offset by the left margin plus the column
  // offset and by the given top.
  void place(Instance& inst, double top) {
    PreparedPage& page = out->pages.back();
    const QPointF origin(t.page.left + xOffset, top);
    for (auto& e : inst.entries) {
      if (e.suppress) {
        auto it = lastValues.find(e.object);
        // Compares against this object's previous text on the page; the first print after a page
        // or group start always shows.
        const bool repeated = it != lastValues.end() && *it == e.item.text;
        lastValues.insert(e.object, e.item.text);
        // Only the text is blanked; the item still prints, so its frame and fill stay.
        if (repeated) e.item.text.clear();
      }
      e.item.rect.translate(origin);
      page.items.push_back(std::move(e.item));
    }
  }

  static bool isGrowingText(const Instance::Entry& e) {
    return e.object->kind() == ReportObject::Kind::Text &&
           static_cast<const TextObject*>(e.object)->grows() && !e.item.hasPageParts();
  }
  static bool hasGrowingText(const Instance& inst) {
    return std::any_of(inst.entries.begin(), inst.entries.end(), isGrowingText);
  }

  // The body height of a new page under its page header.
  double freshRoom() const {
    // Only a visible page header takes room.
    const double header = pageHeader && pageHeader->isVisible() ? pageHeader->height() : 0;
    return bodyBottom - t.page.top - header;
  }

  // A band taller than a page: its growing texts continue on the following
  // pages, cut between lines; other objects print where they fall.
  void placeAcrossPages(Instance& inst) {
    // fresh says the current page holds nothing yet, which lets splitTextToHeight put at least
    // something there.
    bool fresh = !hasContent;
    // The guard bounds the loop at 10000 pages.
    for (int guard = 0; guard < 10000; ++guard) {
      const double room = std::max(0.0, bodyBottom - y);
      // A full page that already holds content is closed before anything is split.
      if (room <= kEpsilon && !fresh) {
        newPage();
        fresh = true;
        continue;
      }
      Instance here, later;
      for (auto& e : inst.entries) {
        const QRectF r = e.item.rect;
        // Entries starting at or below the room go to the next page, moved up by the room; an
        // entry at top 0 always stays here.
        if (r.top() >= room - kEpsilon && r.top() > 0) {
          e.item.rect.translate(0, -room);
          later.entries.push_back(std::move(e));
        } else if (isGrowingText(e) && r.bottom() > room + kEpsilon) {
          Instance::Entry rest = e;
          const qsizetype cut = splitTextToHeight(e.item.text, e.item.style()->font, r.width(),
                                                  room - r.top(), fresh);
          if (cut == 0) {  // not one line fits here
            e.item.rect.moveTop(0);
            later.entries.push_back(std::move(e));
            continue;
          }
          e.item.text = e.item.text.left(cut);
          // The part printed here fills the room down to the page's limit.
          e.item.rect.setHeight(room - r.top());
          e.suppress = false;
          rest.item.text = rest.item.text.mid(cut);
          // The cut fell on a line end, so the next page starts with the following line rather
          // than an empty one.
          if (rest.item.text.startsWith(u'\n')) rest.item.text.remove(0, 1);
          rest.item.rect =
              QRectF(r.left(), 0, r.width(),
                     measureTextHeight(rest.item.text, rest.item.style()->font, r.width()));
          rest.suppress = false;
          here.entries.push_back(std::move(e));
          // Only a remainder that still has text continues.
          if (!rest.item.text.isEmpty()) later.entries.push_back(std::move(rest));
        } else {
          here.entries.push_back(std::move(e));
        }
      }
      place(here, y);
      // The page counts as full, so y moves to its limit.
      y += room;
      hasContent = true;
      if (later.entries.empty()) return;
      newPage();
      fresh = true;
      // The next page's height is the lowest bottom among the entries moved there.
      later.height = 0;
      for (const auto& e : later.entries)
        later.height = std::max(later.height, e.item.rect.bottom());
      inst = std::move(later);
      // When the rest fits on the fresh page it is placed and the band is done; otherwise the loop
      // splits again.
      if (y + inst.height <= bodyBottom + kEpsilon) {
        place(inst, y);
        y += inst.height;
        return;
      }
    }
  }

  // A band holding subreports: each is laid out by an engine of its own in a
  // column as wide as its box, the first page as high as the room below the
  // box, the others as high as a fresh page's body; their pages are laid side
  // by side from here onto as many pages as the longest needs.
  void printSubreports(Instance& inst, const std::vector<SubreportObject*>& subs, bool body) {
    constexpr double kMinimumRoom = 10;  // mm; less than this starts a new page
    double lowest = inst.height;
    for (const SubreportObject* sub : subs) lowest = std::max(lowest, sub->box().top());
    // A body band whose subreports would start too near the page's limit moves to a new page
    // first.
    if (body && hasContent && y + lowest + kMinimumRoom > bodyBottom + kEpsilon) newPage();
    const double top = y;
    std::vector<PreparedReport> parts(subs.size());
    int pages = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
      // Each nested engine sees the same data and moment. Its area is the box width, with a first
      // page as high as the room below the box and later pages as high as a fresh page's body.
      LayoutEngine nested(subs[i]->content(), data, now);
      nested.setArea(subs[i]->box().width(), std::max(0.0, bodyBottom - top - subs[i]->box().top()),
                     freshRoom());
      QString error;
      // A failing subreport fails this layout, with its name put before the error.
      if (!nested.run(parts[i], &error)) fail(subs[i]->name() + QStringLiteral(": ") + error);
      pages = std::max(pages, parts[i].pageCount());
    }
    place(inst, top);
    // bottom tracks the lowest item placed, so y ends below the longest subreport.
    double bottom = top + inst.height;
    for (int k = 0; k < pages; ++k) {
      if (k > 0) {
        newPage();
        // From the second page on, subreport pages start at the top of the new page's body.
        bottom = y;
      }
      for (size_t i = 0; i < subs.size(); ++i) {
        if (k >= parts[i].pageCount()) continue;
        const QPointF origin(t.page.left + subs[i]->box().left(),
                             k == 0 ? top + subs[i]->box().top() : y);
        for (PreparedItem& item : parts[i].pages[size_t(k)].items) {
          item.rect.translate(origin);
          bottom = std::max(bottom, std::max(item.rect.top(), item.rect.bottom()));
          out->pages.back().items.push_back(std::move(item));
        }
      }
    }
    y = bottom;
  }

  // ---- cross-tab ----

  static bool keyLess(const QVariant& a, const QVariant& b) {
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB) return x < y;
    if (okA != okB) return okA;  // numbers first
    return a.toString() < b.toString();
  }

  void printCrossTab(const CrossTabObject& ct, const Band& band, double top) {
    const DataSet* ds = dataSet(ct.dataSet);
    if (!ds) fail(QStringLiteral("%1: no data set %2").arg(ct.name(), ct.dataSet));
    // An empty name for an optional field gives -1; any name given but not found fails.
    auto field = [&](const QString& name, bool optional) {
      if (optional && name.isEmpty()) return -1;
      const int f = ds->fieldIndex(name);
      if (f < 0) fail(QStringLiteral("%1: no field %2").arg(ct.name(), name));
      return f;
    };
    const int rowKey = field(ct.rowKey, false), rowText = field(ct.rowText, true);
    const int colKey = field(ct.columnKey, false), colText = field(ct.columnText, true);
    const int cell = field(ct.cellField, false);
    const bool amount = ds->isAmountField(cell);

    struct Key {
      QVariant key;
      int firstRow;
    };
    // Distinct keys in order of first appearance, then stably sorted; each remembers its first
    // row, which supplies its title text and the Row passed to callbacks.
    auto distinct = [&](int f) {
      std::vector<Key> keys;
      QHash<QString, int> seen;
      for (int r = 0; r < ds->rowCount(); ++r) {
        const QString k = keyText(ds->value(r, f));
        if (seen.contains(k)) continue;
        seen.insert(k, 0);
        keys.push_back({ds->value(r, f), r});
      }
      std::stable_sort(keys.begin(), keys.end(),
                       [](const Key& a, const Key& b) { return keyLess(a.key, b.key); });
      return keys;
    };
    const std::vector<Key> rows = distinct(rowKey), cols = distinct(colKey);
    QHash<QString, int> rowIndex, colIndex;
    for (size_t i = 0; i < rows.size(); ++i) rowIndex.insert(keyText(rows[i].key), int(i));
    for (size_t i = 0; i < cols.size(); ++i) colIndex.insert(keyText(cols[i].key), int(i));
    std::vector<qint64> whole(rows.size() * cols.size(), 0);
    std::vector<double> real(rows.size() * cols.size(), 0);
    bool isReal = false;
    for (int r = 0; r < ds->rowCount(); ++r) {
      // distinct saw every row's keys, so both lookups find an index.
      const size_t at = size_t(rowIndex.value(keyText(ds->value(r, rowKey)))) * cols.size() +
                        size_t(colIndex.value(keyText(ds->value(r, colKey))));
      const QVariant v = ds->value(r, cell);
      // One non-integral value makes every cell print the real totals.
      if (!isIntegral(v) && !amount && !v.isNull()) isReal = true;
      // Both totals are kept; which one prints is decided after all rows are read.
      whole[at] += amount ? v.toLongLong() : qint64(v.toDouble());
      real[at] += v.toDouble();
    }

    // The base style is black text framed on all four sides 0.5 wide.
    TextStyle base;
    base.font = fontFor(ct.font, band);
    base.color = Qt::black;
    base.frame.left.on = base.frame.top.on = base.frame.right.on = base.frame.bottom.on = true;
    base.frame.left.width = base.frame.top.width = base.frame.right.width =
        base.frame.bottom.width = 0.5;
    auto looked = [&](std::shared_ptr<const TextStyle> style) {
      ItemLook look;
      look.name = ct.name();
      look.style = std::move(style);
      return makeLook(std::move(look));
    };
    auto styled = [&](HAlign h) {
      TextStyle s = base;
      s.hAlign = h;
      return looked(std::make_shared<const TextStyle>(std::move(s)));
    };
    const auto titleStyle = styled(HAlign::Center);
    const auto rowStyle = styled(HAlign::Left);
    const auto cellStyle = styled(HAlign::Right);
    auto put = [&](double x, double h, double w, const QString& text, ItemLookRef look,
                   double number = std::numeric_limits<double>::quiet_NaN()) {
      PreparedItem item;
      item.rect = QRectF(x, y, w, h);
      item.text = text;
      item.look = std::move(look);
      item.number = number;
      out->pages.back().items.push_back(std::move(item));
    };

    const double left = t.page.left + ct.box().left();
    const double room = out->pages.back().paperMm.width() - t.page.right - left - ct.rowTitleWidth;
    // The number of columns that fit beside the row titles, at least 1: 180 mm of room and 25 mm
    // columns give 7.
    const int perPage = std::max(1, int((room + kEpsilon) / ct.columnWidth));
    y = top + ct.box().top();
    // Prints slices of perPage columns, each slice starting a new page; the first == 0 test lets a
    // table without columns still print its titles and rows.
    for (size_t first = 0; first < cols.size() || first == 0; first += size_t(perPage)) {
      const size_t last = std::min(cols.size(), first + size_t(perPage));
      if (first > 0) newPage();
      // Column titles repeat at the top of every page the table spans.
      auto titles = [&] {
        put(left, ct.rowHeight, ct.rowTitleWidth, QString(), titleStyle);
        for (size_t c = first; c < last; ++c)
          put(left + ct.rowTitleWidth + double(c - first) * ct.columnWidth, ct.rowHeight,
              ct.columnWidth, keyText(ds->value(cols[c].firstRow, colText >= 0 ? colText : colKey)),
              titleStyle);
        y += ct.rowHeight;
      };
      titles();
      for (size_t r = 0; r < rows.size(); ++r) {
        const Row row(ds, rows[r].firstRow);
        // onCalcHeight may set each row's height, given the row's first data row.
        const double h = ct.onCalcHeight ? ct.onCalcHeight(row) : ct.rowHeight;
        if (y + h > bodyBottom + kEpsilon) {
          newPage();
          titles();
        }
        put(left, h, ct.rowTitleWidth,
            keyText(ds->value(rows[r].firstRow, rowText >= 0 ? rowText : rowKey)), rowStyle);
        for (size_t c = first; c < last; ++c) {
          const size_t at = r * cols.size() + c;
          const QVariant value = isReal ? QVariant(real[at]) : QVariant(qlonglong(whole[at]));
          CrossTabCell tc{row, cols[c].key, value, QColor(), Qt::black};
          // onPrintCell may change the fill and colour; a changed cell gets a style of its own,
          // while the rest share cellStyle.
          if (ct.onPrintCell) ct.onPrintCell(tc);
          auto style = cellStyle;
          if (tc.fill.isValid() || tc.color != Qt::black) {
            TextStyle s = *cellStyle->style;
            s.fill = tc.fill;
            s.color = tc.color;
            style = looked(std::make_shared<const TextStyle>(std::move(s)));
          }
          put(left + ct.rowTitleWidth + double(c - first) * ct.columnWidth, h, ct.columnWidth,
              formatValue(value, ValueFormat{ct.format, amount, ct.hideZeros}), style,
              numberOf(value, amount));
        }
        y += h;
      }
      if (cols.empty()) break;
    }
    hasContent = true;
  }

  void afterPrint(Instance& inst, const Band& band, const Row& row) {
    for (auto& e : inst.entries)
      if (e.object->afterPrint) e.object->afterPrint(row);
    if (band.afterPrint) band.afterPrint(row);
  }

  // Prints a band at the current position; `body` bands are data (they may
  // move to a new page and count as the page's content), the others are the
  // page's own headers.
  void printBand(Band* band, bool body) {
    // Visibility is checked both before and after beforePrint, so a callback may hide the band for
    // this row.
    if (!band || !band->isVisible()) return;
    const Row row = rowFor(band);
    if (band->beforePrint) band->beforePrint(row);
    if (!band->isVisible()) return;
    // startsNewPage breaks the page only when it already holds data.
    if (body && band->startsNewPage() && hasContent) newPage();
    Instance inst = build(*band, row);
    std::vector<SubreportObject*> subs;
    for (const auto& o : band->objects())
      if (o->kind() == ReportObject::Kind::Subreport) {
        if (o->beforePrint) o->beforePrint(row);
        if (o->isVisible()) subs.push_back(static_cast<SubreportObject*>(o.get()));
      }
    std::vector<CrossTabObject*> tables;
    for (const auto& o : band->objects())
      if (o->kind() == ReportObject::Kind::CrossTab) {
        if (o->beforePrint) o->beforePrint(row);
        if (o->isVisible()) tables.push_back(static_cast<CrossTabObject*>(o.get()));
      }
    // Bands holding subreports or cross-tabs bypass the column and run-on handling below.
    if (!subs.empty() || !tables.empty()) {
      if (!subs.empty())
        printSubreports(inst, subs, body);
      else {
        // Without subreports such a band moves whole to a new page when it does not fit.
        if (body && hasContent && y + inst.height > bodyBottom + kEpsilon) newPage();
        place(inst, y);
      }
      const double top = y;
      for (CrossTabObject* table : tables) {
        printCrossTab(*table, *band, top);
        if (table->afterPrint) table->afterPrint(row);
      }
      if (body) hasContent = true;
      // Sums count this row only after it printed, so the band's own sum texts exclude it and its
      // footer includes it.
      if (isDataBand(band)) accumulate(dataOf.value(band));
      afterPrint(inst, *band, row);
      for (SubreportObject* sub : subs)
        if (sub->afterPrint) sub->afterPrint(row);
      printBand(childOf.value(band), body);
      return;
    }
    // A band that no page could hold runs on from here; any other band that
    // does not fit moves to the next page whole.
    const bool tooTall = body && hasGrowingText(inst) && inst.height > freshRoom() + kEpsilon;
    const bool columnar =
        t.page.columns > 1 && body && printedBand(band) && isDataBand(printedBand(band));
    // In a multi-column layout, a body band that is not a data band prints below the lowest
    // column.
    if (t.page.columns > 1 && body && !columnar) y = std::max(y, columnsBottom);  // below all
    if (body && hasContent && !tooTall && y + inst.height > bodyBottom + kEpsilon) {
      // A data band that does not fit first moves to the top of the next column, and breaks the
      // page only after the last column.
      if (columnar && column + 1 < t.page.columns) {
        ++column;
        y = columnTop;
      } else {
        newPage();
      }
    }
    if (tooTall && y + inst.height > bodyBottom + kEpsilon) {
      placeAcrossPages(inst);
    } else {
      // Columns are columnPitch apart, measured from the left margin.
      xOffset = columnar ? column * t.page.columnPitch : 0;
      place(inst, y);
      xOffset = 0;
      y += inst.height;
      if (columnar) columnsBottom = std::max(columnsBottom, y);
    }
    if (body) hasContent = true;
    if (isDataBand(band)) accumulate(dataOf.value(band));
    afterPrint(inst, *band, row);
    // A child prints right after its parent, with the same body flag.
    printBand(childOf.value(band), body);
  }

  // ---- pages ----

  void startPage() {
    PreparedPage page;
    // The items of every page are allocated from the shared arena.
    page.items = PreparedItems(ItemAllocator<PreparedItem>(arena));
    // A page holds about as many items as the one before: room for them at
    // once, instead of a vector that doubles (and moves them) as it fills.
    if (!out->pages.empty()) page.items.reserve(out->pages.back().items.size());
    page.size = t.page.size;
    page.orientation = t.page.orientation;
    page.paperMm = t.page.paperMm();
    // A subreport's pages take the size of its area rather than the paper.
    if (inArea) page.paperMm = areaSize;
    out->pages.push_back(std::move(page));
    pageRuns.push_back(pageRun);
    y = t.page.top;
    const double footer = pageFooter && pageFooter->isVisible() ? pageFooter->height() : 0;
    // Room for the footer is reserved according to its visibility when the page starts.
    bodyBottom = pageBottom() - t.page.bottom - footer;
    hasContent = false;
    column = 0;
    columnsBottom = 0;
    lastValues.clear();
  }

  // The bottom edge of the page being filled.
  double pageBottom() const {
    // In an area only page 1 uses the first height; later pages use the area height.
    return inArea && out->pages.size() == 1 ? areaFirstHeight : out->pages.back().paperMm.height();
  }

  void finishPage() {
    if (!pageFooter || !pageFooter->isVisible()) return;
    const Row row = rowFor(pageFooter);
    if (pageFooter->beforePrint) pageFooter->beforePrint(row);
    if (!pageFooter->isVisible()) return;
    Instance inst = build(*pageFooter, row);
    // The footer sits against the bottom margin, however far the body reached.
    place(inst, pageBottom() - t.page.bottom - inst.height);
    afterPrint(inst, *pageFooter, row);
  }

  // Begins a new page unless the page holds no data yet; inserts a blank page
  // before it when it would be an even one.
  void beginOnOddPage() {
    if (hasContent) newPage();
    // An odd page count means the new page is odd-numbered, so no blank is needed.
    if (out->pages.size() % 2 == 1) return;
    PreparedPage blank;
    blank.size = t.page.size;
    blank.orientation = t.page.orientation;
    blank.paperMm = t.page.paperMm();
    blank.blank = true;
    // The blank goes before the page just started, which stays last; its run entry is -1.
    out->pages.insert(out->pages.end() - 1, std::move(blank));
    pageRuns.insert(pageRuns.end() - 1, -1);
  }

  // Numbers the pages of each group run (blank pages belong to none).
  void numberGroupPages() {
    // Counts pages of each run in order, then writes each run's total: a run on pages 2 to 4
    // numbers them 1, 2 and 3, each of 3.
    QHash<int, int> counts;
    for (size_t p = 0; p < out->pages.size(); ++p)
      if (pageRuns[p] >= 0) out->pages[p].groupPage = ++counts[pageRuns[p]];
    for (size_t p = 0; p < out->pages.size(); ++p)
      if (pageRuns[p] >= 0) out->pages[p].groupPages = counts.value(pageRuns[p]);
  }

  void printPageTop() {
    printBand(pageHeader, false);
    for (Group& g : groups)
      if (g.active && g.header->reprintsOnNewPage()) printBand(g.header, false);
  }

  void newPage() {
    // The old page's footer prints first, while the current rows still describe that page.
    finishPage();
    startPage();
    printPageTop();
    columnTop = y;
  }

  // ---- data ----

  void printDetails() {
    const DataSet* masterData = dataOf.value(master);
    for (Band* d : details) {
      const DataSet* ds = dataOf.value(d);
      const DetailIndex& index = links[d];
      std::vector<int> all;
      const std::vector<int>* rows = &all;
      if (index.linked) {
        const auto it = index.rows.constFind(
            keyText(masterData->value(current.value(masterData), index.masterField)));
        // A master row with no matching detail rows prints neither the detail band nor its footer.
        if (it == index.rows.cend()) continue;
        rows = &*it;
      } else {
        for (int r = 0; r < ds->rowCount(); ++r) all.push_back(r);
      }
      if (rows->empty()) continue;
      // Detail sums restart for each master row's list.
      resetSums(-1, d);
      for (int r : *rows) {
        // Makes this the current detail row, so the band's fields read it.
        current.insert(ds, r);
        printBand(d, true);
      }
      printBand(footerOf.value(d), true);
    }
  }

  void printData() {
    if (!master) return;
    const DataSet* ds = dataOf.value(master);
    const int n = ds->rowCount();
    const int levels = int(groups.size());
    for (int r = 0; r < n; ++r) {
      // changed is the outermost group level whose field differs from the previous row; levels
      // means no group changed.
      int changed = 0;
      if (r > 0) {
        changed = levels;
        for (int g = 0; g < levels; ++g) {
          if (ds->value(r, groups[size_t(g)].field) != ds->value(r - 1, groups[size_t(g)].field)) {
            changed = g;
            break;
          }
        }
        // Footers of closing groups print while the previous row is current, so they show its
        // values.
        current.insert(ds, r - 1);
        // Groups close innermost first, down to the changed level.
        for (int g = levels - 1; g >= changed; --g) endGroup(g);
      }
      current.insert(ds, r);
      for (int g = changed; g < levels; ++g) {
        Group& group = groups[size_t(g)];
        resetSums(g, nullptr);
        // Repeat suppression restarts with each group.
        lastValues.clear();
        if (group.header->startsOnOddPage()) beginOnOddPage();
        // A group whose page numbers reset owns the pages from the one its
        // header lands on.
        const size_t page = out->pages.size() - 1;
        // The page's former run is kept in case the header moves to a new page.
        const int before = pageRuns.back();
        if (group.header->resetsPageNumbers()) {
          pageRun = runs++;
          pageRuns.back() = pageRun;
        }
        printBand(group.header, true);
        // The header broke the page, so the page it started on goes back to its former run.
        if (out->pages.size() - 1 != page) pageRuns[page] = before;
        group.active = true;
      }
      printBand(master, true);
      printDetails();
    }
    // With no rows there are no group footers and no master data footer.
    if (n == 0) return;
    for (int g = levels - 1; g >= 0; --g) endGroup(g);
    printBand(footerOf.value(master), true);
  }

  void endGroup(int g) {
    Group& group = groups[size_t(g)];
    printBand(group.footer, true);
    group.active = false;
  }

  // The order matters: structure and compilation precede any printing, and page numbering needs
  // every page to exist.
  void run() {
    resolveStructure();
    compileAll();
    startPage();
    printBand(title, false);
    printPageTop();
    columnTop = y;
    printData();
    printBand(summary, true);
    finishPage();
    numberGroupPages();
  }
};

LayoutEngine::LayoutEngine(const ReportTemplate& definition, const std::map<QString, DataSet>& data,
                           const QDateTime& now)
    : d(std::make_unique<Impl>(definition, data, now)) {}

LayoutEngine::~LayoutEngine() = default;

bool LayoutEngine::run(PreparedReport& out, QString* error) {
  // Reset first, so a failed run leaves no pages from an earlier one.
  out = PreparedReport{};
  out.name = d->t.name;
  d->out = &out;
  // The arena makes no more blocks ready once the layout ends, however it ends.
  struct StopReadying {
    ItemArena& arena;
    ~StopReadying() { arena.stopReadying(); }
  } stopReadying{*d->arena};
  try {
    d->run();
  } catch (const Failure& f) {
    if (error) *error = f.message;
    out.pages.clear();
    // out is cleared on both paths, so pageNumber reads 0 once run has ended.
    d->out = nullptr;
    return false;
  }
  d->out = nullptr;
  return true;
}

// Used for subreports: pages become width by height, except the first, which is width by
// firstHeight.
void LayoutEngine::setArea(double width, double firstHeight, double height) {
  d->inArea = true;
  d->areaSize = QSizeF(width, height);
  d->areaFirstHeight = firstHeight;
}

// The pages made so far while run is in progress; 0 otherwise.
int LayoutEngine::pageNumber() const { return d->out ? d->out->pageCount() : 0; }

}  // namespace report

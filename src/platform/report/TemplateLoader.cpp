/*
 * Reads a report template from XML into a ReportTemplate, checking it as it goes. loadTemplate
 * resets the output and runs a Parser over a QXmlStreamReader. The parser walks the <report> root,
 * its <page> and <band> elements and the objects inside bands, reading further bands nested inside
 * <subreport>. Any problem, from an unknown attribute to a bad number, throws a Failure.
 * loadTemplate catches it, prefixes the reader's line and column, and returns false with the
 * output emptied again. Object and band names are claimed in one case-insensitive set per parse,
 * subreports included.
 */
#include "platform/report/TemplateLoader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/report/ReportUnits.h"

namespace report {
namespace {

// Carries a message from any depth of the parser out to loadTemplate.
struct Failure {
  QString message;
};

// Keys are lower case; readBand lowercases the type before looking it up, so "MasterData" and
// "masterdata" both match.
const QHash<QString, BandType>& bandTypes() {
  static const QHash<QString, BandType> types{
      {"title", BandType::Title},
      {"pageheader", BandType::PageHeader},
      {"groupheader", BandType::GroupHeader},
      {"masterdata", BandType::MasterData},
      {"detaildata", BandType::DetailData},
      {"datafooter", BandType::DataFooter},
      {"groupfooter", BandType::GroupFooter},
      {"child", BandType::Child},
      {"summary", BandType::Summary},
      {"pagefooter", BandType::PageFooter},
  };
  return types;
}

class Parser {
 public:
  Parser(QXmlStreamReader& xml, ReportTemplate& out) : xml_(xml), out_(out) {}

  void run() {
    // The root's attributes are read while the reader stands on it, before the loop moves on to
    // the children.
    if (!xml_.readNextStartElement()) fail(QStringLiteral("no report element"));
    if (xml_.name() != QLatin1String("report")) fail(QStringLiteral("the root must be <report>"));
    attributes({"name", "font", "size", "bold"});
    out_.name = attr("name");
    // Sets only the font parts given on the root; subreports copy this font as their starting
    // point.
    readFont(out_.font);
    // readNextStartElement returns false at the root's end tag or on an XML error; loadTemplate
    // checks for the error after run returns.
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("page"))
        readPage();
      else if (xml_.name() == QLatin1String("band"))
        readBand(out_);
      else
        fail(QStringLiteral("unknown element <%1>").arg(xml_.name()));
    }
  }

 private:
  // Because fail always throws, the value-returning helpers below hand back only valid values.
  [[noreturn]] void fail(const QString& message) { throw Failure{message}; }

  // Rejects attributes outside the allowed set.
  void attributes(std::initializer_list<const char*> allowed) {
    // Each attribute must be in the list, compared case-sensitively; a single stray attribute
    // fails the whole template.
    for (const QXmlStreamAttribute& a : xml_.attributes()) {
      bool ok = false;
      for (const char* name : allowed) ok = ok || a.name() == QLatin1String(name);
      if (!ok) fail(QStringLiteral("unknown attribute %1 of <%2>").arg(a.name(), xml_.name()));
    }
  }
  bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
  QString attr(const char* name) const {
    return xml_.attributes().value(QLatin1String(name)).toString();
  }

  // Surrounding spaces are ignored; an empty text, as from a missing attribute, fails as not a
  // number.
  double number(const QString& text, const char* what) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) fail(QStringLiteral("%1: not a number: \"%2\"").arg(QLatin1String(what), text));
    return v;
  }
  double number(const char* name) { return number(attr(name), name); }
  std::vector<double> numbers(const char* name, int count) {
    // Split on spaces only, so a box reads like "10 20 30 5"; any count other than the one asked
    // for fails.
    const QStringList parts = attr(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != count)
      fail(QStringLiteral("%1 needs %2 numbers").arg(QLatin1String(name)).arg(count));
    std::vector<double> v;
    for (const QString& p : parts) v.push_back(number(p, name));
    return v;
  }
  bool boolean(const char* name) {
    const QString v = attr(name);
    // Only the exact lower-case words are accepted; "True" or "1" fail.
    if (v == QLatin1String("true")) return true;
    if (v == QLatin1String("false")) return false;
    fail(QStringLiteral("%1 must be true or false").arg(QLatin1String(name)));
  }
  // "#RRGGBB", a colour name, "none", or a Windows TColor "$00BBGGRR".
  QColor color(const char* name) {
    const QString v = attr(name).trimmed();
    if (v == QLatin1String("none")) return QColor();
    // "$00FF0000" is read as hex 0x00FF0000 and passed to colorFromTColor, giving blue. A hex part
    // that does not parse falls through to the failure below.
    if (v.startsWith(QLatin1Char('$'))) {
      bool ok = false;
      const uint bgr = v.mid(1).toUInt(&ok, 16);
      if (ok) return colorFromTColor(bgr);
    } else if (QColor::isValidColorName(v)) {
      return QColor::fromString(v);
    }
    fail(QStringLiteral("%1: not a colour: \"%2\"").arg(QLatin1String(name), v));
  }

  // Only attributes that are present change the font, so callers pass in a font that already holds
  // the inherited values.
  void readFont(FontSpec& font) {
    if (has("font")) font.family = attr("font");
    if (has("size")) font.size = number("size");
    if (has("bold")) font.bold = boolean("bold");
  }

  void readPage() {
    attributes({"size", "orientation", "width", "height", "left", "top", "right", "bottom",
                "columns", "columnPitch"});
    PageSettings& page = out_.page;
    // Size names are exact and case-sensitive; "B5" maps to JIS B5.
    if (has("size")) {
      static const QHash<QString, QPageSize::PageSizeId> sizes{{"A3", QPageSize::A3},
                                                               {"A4", QPageSize::A4},
                                                               {"A5", QPageSize::A5},
                                                               {"B5", QPageSize::JisB5}};
      const auto it = sizes.constFind(attr("size"));
      if (it == sizes.cend()) fail(QStringLiteral("unknown page size %1").arg(attr("size")));
      page.size = QPageSize(*it);
    }
    if (has("width") || has("height")) {
      // Giving both forms fails. Giving width or height alone also fails, since number finds
      // nothing in the missing one.
      if (has("size")) fail(QStringLiteral("give either size or width and height"));
      page.size = QPageSize(QSizeF(number("width"), number("height")), QPageSize::Millimeter,
                            QString(), QPageSize::ExactMatch);
    }
    if (has("orientation")) {
      const QString o = attr("orientation");
      if (o == QLatin1String("portrait"))
        page.orientation = QPageLayout::Portrait;
      else if (o == QLatin1String("landscape"))
        page.orientation = QPageLayout::Landscape;
      else
        fail(QStringLiteral("orientation must be portrait or landscape"));
    }
    // Attributes not given leave the page settings as they were, so the ReportTemplate defaults
    // remain.
    if (has("left")) page.left = number("left");
    if (has("top")) page.top = number("top");
    if (has("right")) page.right = number("right");
    if (has("bottom")) page.bottom = number("bottom");
    // Truncated: "2.7" gives 2 columns.
    if (has("columns")) page.columns = int(number("columns"));
    if (has("columnPitch")) page.columnPitch = number("columnPitch");
    if (page.columns < 1 || page.columnPitch < 0)
      fail(QStringLiteral("columns: 1 or more, columnPitch: 0 or more"));
    // Any content inside <page> is skipped unread.
    xml_.skipCurrentElement();
  }

  void readBand(ReportTemplate& into) {
    attributes({"name", "type", "height", "autoHeight", "newPage", "reprint", "resetPageNumbers",
                "oddPage", "visible", "font", "size", "bold", "dataset", "link", "field", "group",
                "parent", "data"});
    const auto type = bandTypes().constFind(attr("type").toLower());
    if (type == bandTypes().cend())
      fail(QStringLiteral("unknown band type \"%1\"").arg(attr("type")));
    QString name = attr("name");
    // An unnamed band is named from its type as written plus the number of bands in this container
    // so far; for example, the third band of type "masterData" becomes "masterData3". This name is
    // claimed like an explicit one, so it can clash with a name given elsewhere.
    if (name.isEmpty()) name = QStringLiteral("%1%2").arg(attr("type")).arg(into.bands.size() + 1);
    claim(name);
    auto band = std::make_unique<Band>(*type, name);
    if (has("height")) band->setHeight(number("height"));
    if (has("autoHeight")) band->setAutoHeight(boolean("autoHeight"));
    if (has("newPage")) band->setStartNewPage(boolean("newPage"));
    if (has("reprint")) band->setReprintOnNewPage(boolean("reprint"));
    if (has("resetPageNumbers")) band->setResetPageNumbers(boolean("resetPageNumbers"));
    if (has("oddPage")) band->setStartOnOddPage(boolean("oddPage"));
    if (has("visible")) band->setVisible(boolean("visible"));
    readFont(band->font());
    // String attributes that are not given become empty strings, which checkBand treats as
    // missing.
    band->dataSet = attr("dataset");
    band->groupField = attr("field");
    band->groupHeader = attr("group");
    band->parent = attr("parent");
    band->dataBand = attr("data");
    if (has("link")) {
      // "a = b" gives linkField "a" and masterField "b" after trimming; a second "=" or an empty
      // side fails.
      const QStringList parts = attr("link").split(QLatin1Char('='));
      if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        fail(QStringLiteral("link must read detailField=masterField"));
      band->linkField = parts[0].trimmed();
      band->masterField = parts[1].trimmed();
    }
    // Checked before the objects are read, so the error position points at the band's start tag.
    checkBand(*band);
    while (xml_.readNextStartElement()) band->add(readObject());
    // The band joins its container only after all of its objects have been parsed without failure.
    into.bands.push_back(std::move(band));
  }

  void checkBand(const Band& band) {
    const bool data = band.type() == BandType::MasterData || band.type() == BandType::DetailData;
    if (data && band.dataSet.isEmpty()) fail(QStringLiteral("a data band needs a dataset"));
    if (band.type() == BandType::GroupHeader && band.groupField.isEmpty())
      fail(QStringLiteral("a group header needs a field"));
    if (band.type() == BandType::GroupFooter && band.groupHeader.isEmpty())
      fail(QStringLiteral("a group footer needs its group"));
    if (band.type() == BandType::Child && band.parent.isEmpty())
      fail(QStringLiteral("a child band needs a parent"));
  }

  void claim(const QString& name) {
    // Empty names are never claimed, so any number of objects may be unnamed.
    if (name.isEmpty()) return;
    // Lower-cased, so "Total" and "total" count as the same name.
    if (names_.contains(name.toLower()))
      fail(QStringLiteral("the name %1 is used twice").arg(name));
    names_.insert(name.toLower());
  }

  void readCommon(ReportObject& o) {
    if (has("visible")) o.setVisible(boolean("visible"));
    if (has("stretchToBand")) o.setStretchToBand(boolean("stretchToBand"));
  }
  QRectF box() {
    // Required by text, rect, ellipse, crosstab, subreport and picture; the four numbers are x, y,
    // width and height.
    if (!has("box")) fail(QStringLiteral("<%1> needs a box").arg(xml_.name()));
    const auto v = numbers("box", 4);
    return QRectF(v[0], v[1], v[2], v[3]);
  }

  std::unique_ptr<ReportObject> readObject() {
    const QString element = xml_.name().toString();
    const QString name = attr("name");
    // The name is claimed before the element kind is checked, so a duplicate name is reported even
    // on an unknown element.
    claim(name);
    if (element == QLatin1String("text")) return readText(name);
    if (element == QLatin1String("line")) {
      attributes({"name", "from", "to", "width", "color", "visible", "stretchToBand"});
      auto line = std::make_unique<ShapeObject>(ReportObject::Kind::Line, name);
      const auto from = numbers("from", 2);
      const auto to = numbers("to", 2);
      // from and to become the corners of the box, which may have a negative or zero size: from
      // "10 20" to "5 20" gives width -5 and height 0.
      line->setBox(QRectF(from[0], from[1], to[0] - from[0], to[1] - from[1]));
      readShapeStyle(*line);
      xml_.skipCurrentElement();
      return line;
    }
    if (element == QLatin1String("rect") || element == QLatin1String("ellipse")) {
      attributes({"name", "box", "fill", "width", "color", "visible", "stretchToBand"});
      auto shape = std::make_unique<ShapeObject>(
          element == QLatin1String("rect") ? ReportObject::Kind::Rect : ReportObject::Kind::Ellipse,
          name);
      shape->setBox(box());
      readShapeStyle(*shape);
      if (has("fill")) shape->setFill(color("fill"));
      xml_.skipCurrentElement();
      return shape;
    }
    if (element == QLatin1String("crosstab")) {
      attributes({"name", "box", "visible", "dataset", "rowKey", "rowText", "columnKey",
                  "columnText", "cell", "format", "hideZeros", "rowTitleWidth", "columnWidth",
                  "rowHeight", "font", "size", "bold"});
      auto ct = std::make_unique<CrossTabObject>(name);
      ct->setBox(box());
      readCommon(*ct);
      readFont(ct->font);
      ct->dataSet = attr("dataset");
      ct->rowKey = attr("rowKey");
      ct->rowText = attr("rowText");
      ct->columnKey = attr("columnKey");
      ct->columnText = attr("columnText");
      ct->cellField = attr("cell");
      // The four required fields are checked after all of them are read, so one message covers any
      // that are missing.
      if (ct->dataSet.isEmpty() || ct->rowKey.isEmpty() || ct->columnKey.isEmpty() ||
          ct->cellField.isEmpty())
        fail(QStringLiteral("a crosstab needs dataset, rowKey, columnKey and cell"));
      ct->format = attr("format");
      if (has("hideZeros")) ct->hideZeros = boolean("hideZeros");
      if (has("rowTitleWidth")) ct->rowTitleWidth = number("rowTitleWidth");
      if (has("columnWidth")) ct->columnWidth = number("columnWidth");
      if (has("rowHeight")) ct->rowHeight = number("rowHeight");
      xml_.skipCurrentElement();
      return ct;
    }
    if (element == QLatin1String("subreport")) {
      attributes({"name", "box", "visible", "font", "size", "bold"});
      auto sub = std::make_unique<SubreportObject>(name);
      sub->setBox(box());
      readCommon(*sub);
      // A subreport's bands start from the report font read from the root, then take any font
      // attributes of the <subreport> itself.
      sub->content().font = out_.font;
      readFont(sub->content().font);
      // Only <band> children are allowed. Their default names count the subreport's own bands,
      // while their names are still claimed in the report-wide set.
      while (xml_.readNextStartElement()) {
        if (xml_.name() != QLatin1String("band"))
          fail(QStringLiteral("a subreport holds bands, not <%1>").arg(xml_.name()));
        readBand(sub->content());
      }
      return sub;
    }
    if (element == QLatin1String("picture")) {
      attributes({"name", "box", "field", "visible", "stretchToBand"});
      auto picture = std::make_unique<PictureObject>(name);
      picture->setBox(box());
      readCommon(*picture);
      picture->setDataField(attr("field"));
      xml_.skipCurrentElement();
      return picture;
    }
    // Reached for any other element name.
    fail(QStringLiteral("unknown object <%1>").arg(element));
  }

  void readShapeStyle(ShapeObject& shape) {
    readCommon(shape);
    if (has("width")) shape.setLineWidth(number("width"));
    if (has("color")) shape.setColor(color("color"));
  }

  std::unique_ptr<ReportObject> readText(const QString& name) {
    attributes(
        {"name",     "box",     "field", "sum",        "format",     "hideZeros", "suppressRepeats",
         "grow",     "wrap",    "align", "valign",     "font",       "size",      "bold",
         "color",    "fill",    "frame", "frameColor", "pageOffset", "visible",   "stretchToBand",
         "vertical", "rotation"});
    auto text = std::make_unique<TextObject>(name);
    text->setBox(box());
    readCommon(*text);
    readFont(text->font());
    if (has("field")) text->setDataField(attr("field"));
    if (has("sum")) text->setSumField(attr("sum"));
    // Checked after both are set; the failure discards the whole template anyway.
    if (has("field") && has("sum")) fail(QStringLiteral("give either field or sum"));
    text->setDisplayFormat(attr("format"));
    if (has("hideZeros")) text->setHideZeros(boolean("hideZeros"));
    if (has("suppressRepeats")) text->setSuppressRepeats(boolean("suppressRepeats"));
    if (has("grow")) text->setGrow(boolean("grow"));
    if (has("wrap")) text->setWordWrap(boolean("wrap"));
    // The defaults when align or valign is missing: left, and vertically centred.
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Center;
    if (has("align")) {
      static const QHash<QString, HAlign> names{{"left", HAlign::Left},
                                                {"center", HAlign::Center},
                                                {"right", HAlign::Right},
                                                {"justify", HAlign::Justify}};
      // The name must match exactly in lower case.
      if (!names.contains(attr("align")))
        fail(QStringLiteral("align: left, center, right or justify"));
      h = names.value(attr("align"));
    }
    if (has("valign")) {
      static const QHash<QString, VAlign> names{
          {"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}};
      if (!names.contains(attr("valign"))) fail(QStringLiteral("valign: top, center or bottom"));
      v = names.value(attr("valign"));
    }
    text->setAlignment(h, v);
    if (has("color")) text->setColor(color("color"));
    if (has("fill")) text->setFill(color("fill"));
    if (has("frame")) readFrame(text->frame(), attr("frame"));
    if (has("frameColor")) text->frame().color = color("frameColor");
    // pageOffset and rotation are truncated toward zero, so a rotation of 90.5 becomes 90 and
    // passes the check.
    if (has("pageOffset")) text->setPageOffset(int(number("pageOffset")));
    if (has("vertical")) text->setVertical(boolean("vertical"));
    if (has("rotation")) {
      const int degrees = int(number("rotation"));
      if (degrees != 0 && degrees != 90 && degrees != 270)
        fail(QStringLiteral("rotation: 0, 90 or 270"));
      text->setRotation(degrees);
    }
    // Leaves the reader at the end tag. A child element inside <text> raises an XML error instead;
    // the caller's readNextStartElement then stops, and loadTemplate reports the reader's own
    // message.
    const QString content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // Only truly empty content skips this; whitespace counts as content and fails on a field or
    // sum text.
    if (!content.isEmpty()) {
      if (!text->dataField().isEmpty() || !text->sumField().isEmpty())
        fail(QStringLiteral("a text with a field or sum has no text of its own"));
      text->setTemplateText(content);
    }
    return text;
  }

  // "ltrb", "all", "none", or groups of sides with a width in points: "lr b:1.5".
  void readFrame(Frame& frame, const QString& frameText) {
    // The frame is reset first, so only the sides named here are on.
    frame = Frame{};
    if (frameText == QLatin1String("none")) return;
    const QString all = QStringLiteral("ltrb");
    for (const QString& token : frameText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // Example: "lr b:1.5" turns on left and right at their default width and bottom at 1.5;
      // "all:0.5" turns on all four at 0.5.
      QString sides = token.section(QLatin1Char(':'), 0, 0);
      // section takes everything after the first colon, so "b:1:2" yields the width "1:2", which
      // fails as a number.
      const QString width = token.section(QLatin1Char(':'), 1);
      if (sides == QLatin1String("all")) sides = all;
      // A token such as ":2" names no sides and fails.
      if (sides.isEmpty()) fail(QStringLiteral("frame: no sides in \"%1\"").arg(token));
      for (QChar c : sides) {
        FrameSide* side = c == u'l'   ? &frame.left
                          : c == u't' ? &frame.top
                          : c == u'r' ? &frame.right
                          : c == u'b' ? &frame.bottom
                                      : nullptr;
        if (!side) fail(QStringLiteral("frame: sides are l, t, r and b"));
        side->on = true;
        // The same width text is parsed once for each side in the group.
        if (!width.isEmpty()) side->width = number(width, "frame");
      }
    }
  }

  QXmlStreamReader& xml_;
  ReportTemplate& out_;
  // The lower-cased names claimed so far in this parse.
  QSet<QString> names_;
};

}  // namespace

bool loadTemplate(QIODevice& device, ReportTemplate& out, QString* error) {
  QXmlStreamReader xml(&device);
  // Cleared first so that no values from an earlier template survive.
  out = ReportTemplate{};
  try {
    Parser(xml, out).run();
    // The reader's own errors, such as malformed XML, do not throw by themselves; they are turned
    // into a Failure here.
    if (xml.hasError()) throw Failure{xml.errorString()};
  } catch (const Failure& f) {
    if (error)
      *error = QStringLiteral("%1:%2: %3")
                   .arg(xml.lineNumber())
                   .arg(xml.columnNumber())
                   .arg(xml.hasError() ? xml.errorString() : f.message);
    // out is left empty on any failure, never half filled.
    out = ReportTemplate{};
    return false;
  }
  return true;
}

bool loadTemplateFile(const QString& path, ReportTemplate& out, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The message names the path and the device's own error text.
    if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  if (!loadTemplate(file, out, error)) {
    // The loader's "line:column: message" becomes "path:line:column: message".
    if (error) *error = path + QStringLiteral(":") + *error;
    return false;
  }
  return true;
}

}  // namespace report

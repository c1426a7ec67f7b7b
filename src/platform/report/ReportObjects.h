#pragma once
// The objects of a report template: the page, the bands and the printable
// objects they hold. A loaded template is a tree of these; print-form code finds
// them by name and changes them before and while the report is prepared, the way
// template scripts did. Geometry is in millimetres relative to the band.

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/DataSet.h"

namespace report {

class Band;

// Called with the current row of the band being printed.
using PrintCallback = std::function<void(const Row& row)>;

// Font settings; an unset part is inherited from the band, then the report.
struct FontSpec {
  std::optional<QString> family;
  std::optional<double> size;  // points
  std::optional<bool> bold;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct FrameSide {
  bool on = false;
  double width = 0.75;  // points
};

struct Frame {
  FrameSide left, top, right, bottom;
  QColor color = Qt::black;
  bool any() const { return left.on || top.on || right.on || bottom.on; }
};

class ReportObject {
 public:
  enum class Kind { Text, Line, Rect, Ellipse, Picture, Subreport, CrossTab };
  virtual ~ReportObject() = default;
  ReportObject(const ReportObject&) = delete;
  ReportObject& operator=(const ReportObject&) = delete;

  Kind kind() const { return kind_; }
  const QString& name() const { return name_; }
  Band* band() const { return band_; }

  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // Position and size in millimetres within the band. A line runs from
  // (left, top) to (left + width, top + height); width or height may be negative.
  const QRectF& box() const { return box_; }
  void setBox(const QRectF& box) { box_ = box; }
  void setLeft(double mm) { box_.moveLeft(mm); }
  void setTop(double mm) { box_.moveTop(mm); }
  void setWidth(double mm) { box_.setWidth(mm); }
  void setHeight(double mm) { box_.setHeight(mm); }

  // Takes the height from its top to the bottom of the band as printed.
  bool stretchesToBand() const { return stretchToBand_; }
  void setStretchToBand(bool on) { stretchToBand_ = on; }

  PrintCallback beforePrint;
  PrintCallback afterPrint;

 protected:
  ReportObject(Kind kind, const QString& name) : kind_(kind), name_(name) {}

 private:
  friend class Band;
  Kind kind_;
  QString name_;
  Band* band_ = nullptr;
  bool visible_ = true;
  QRectF box_;
  bool stretchToBand_ = false;
};

class TextObject : public ReportObject {
 public:
  explicit TextObject(const QString& name) : ReportObject(Kind::Text, name) {}

  // Text printed as given, without tags: what code sets.
  void setText(const QString& text) {
    text_ = text;
    literal_ = true;
    field_.clear();
    sum_.clear();
  }
  // Template text, scanned for [tags] when the report is prepared.
  void setTemplateText(const QString& text) {
    text_ = text;
    literal_ = false;
  }
  const QString& text() const { return text_; }
  bool isLiteral() const { return literal_; }

  // Prints one data field ("field" or "dataset.\"field\"") instead of the text.
  void setDataField(const QString& field) {
    field_ = field;
    sum_.clear();
  }
  const QString& dataField() const { return field_; }
  // Prints the sum of a field over the rows printed in the band's scope: the
  // group for a group footer, the whole report elsewhere.
  void setSumField(const QString& field) {
    sum_ = field;
    field_.clear();
  }
  const QString& sumField() const { return sum_; }

  void setDisplayFormat(const QString& format) { format_ = format; }
  const QString& displayFormat() const { return format_; }
  void setHideZeros(bool on) { hideZeros_ = on; }
  bool hideZeros() const { return hideZeros_; }
  void setSuppressRepeats(bool on) { suppressRepeats_ = on; }
  bool suppressRepeats() const { return suppressRepeats_; }
  // Grows downwards to hold all of its text (wrapping it).
  void setGrow(bool on) { grow_ = on; }
  bool grows() const { return grow_; }
  void setWordWrap(bool on) { wrap_ = on; }
  bool wordWrap() const { return wrap_ || grow_; }
  void setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
  }
  HAlign hAlign() const { return hAlign_; }
  VAlign vAlign() const { return vAlign_; }

  FontSpec& font() { return font_; }
  const FontSpec& font() const { return font_; }
  void setFontSize(double points) { font_.size = points; }
  void setBold(bool on) { font_.bold = on; }
  void setColor(const QColor& c) { color_ = c; }
  const QColor& color() const { return color_; }
  void setFill(const QColor& c) { fill_ = c; }  // invalid colour: none
  const QColor& fill() const { return fill_; }
  Frame& frame() { return frame_; }
  const Frame& frame() const { return frame_; }

  // Vertical writing: characters top to bottom, columns right to left, the
  // punctuation turned or moved the way vertical Japanese sets it.
  void setVertical(bool on) { vertical_ = on; }
  bool isVertical() const { return vertical_; }
  // Rotation in degrees counter-clockwise: 90 reads upwards, 270 downwards.
  void setRotation(int degrees) { rotation_ = degrees; }
  int rotation() const { return rotation_; }

  // Added to the page number that [PAGE#] and [PAGE] print.
  void setPageOffset(int offset) { pageOffset_ = offset; }
  int pageOffset() const { return pageOffset_; }

 private:
  QString text_;
  bool literal_ = false;
  QString field_;
  QString sum_;
  QString format_;
  bool hideZeros_ = false;
  bool suppressRepeats_ = false;
  bool grow_ = false;
  bool wrap_ = false;
  HAlign hAlign_ = HAlign::Left;
  VAlign vAlign_ = VAlign::Center;
  FontSpec font_;
  QColor color_ = Qt::black;
  QColor fill_;
  Frame frame_;
  int pageOffset_ = 0;
  bool vertical_ = false;
  int rotation_ = 0;
};

// A line, a rectangle or an ellipse.
class ShapeObject : public ReportObject {
 public:
  ShapeObject(Kind kind, const QString& name) : ReportObject(kind, name) {}
  void setColor(const QColor& c) { color_ = c; }  // outline
  const QColor& color() const { return color_; }
  void setFill(const QColor& c) { fill_ = c; }  // invalid colour: none
  const QColor& fill() const { return fill_; }
  void setLineWidth(double points) { lineWidth_ = points; }  // 0: no outline
  double lineWidth() const { return lineWidth_; }

 private:
  QColor color_ = Qt::black;
  QColor fill_;
  double lineWidth_ = 0.75;
};

// A picture from a BLOB field (any format QImage reads), or one set by code,
// scaled into its box keeping its proportions.
class PictureObject : public ReportObject {
 public:
  explicit PictureObject(const QString& name) : ReportObject(Kind::Picture, name) {}
  void setDataField(const QString& field) { field_ = field; }
  const QString& dataField() const { return field_; }
  void setImage(const QImage& image) { image_ = image; }
  const QImage& image() const { return image_; }

 private:
  QString field_;
  QImage image_;
};

struct ReportTemplate;

// A report of its own printed inside a band, in a column as wide as its box,
// from the box's top down; with its own data bands, page header (repeated
// at the top of each page it runs onto) and page footer. Two of them side by
// side in a title or summary band print once, each with its own data.
class SubreportObject : public ReportObject {
 public:
  explicit SubreportObject(const QString& name);
  ~SubreportObject() override;
  ReportTemplate& content() { return *content_; }
  const ReportTemplate& content() const { return *content_; }

 private:
  std::unique_ptr<ReportTemplate> content_;
};

// One cell of a cross-tab as it is about to print: code may change its colours.
struct CrossTabCell {
  Row row;  // the first data row of the cell's table row
  QVariant columnKey;
  QVariant value;  // the sum of the cell field
  QColor fill;     // invalid: none
  QColor color = Qt::black;
};

// A cross-tab over one data set: a table row per distinct row key, a column per
// distinct column key, both sorted by their keys (numbers as numbers) and
// titled by their text fields; each cell prints the sum of the cell field.
// Columns that do not fit the page width go on to further pages, each
// repeating the row titles; rows that do not fit the page height go on to the
// next page under the column titles again.
class CrossTabObject : public ReportObject {
 public:
  explicit CrossTabObject(const QString& name) : ReportObject(Kind::CrossTab, name) {}

  QString dataSet;
  QString rowKey, rowText;        // rowText empty: the key is shown
  QString columnKey, columnText;  // columnText empty: the key is shown
  QString cellField;
  QString format;  // display format of the cells
  bool hideZeros = false;
  double rowTitleWidth = 40;  // mm
  double columnWidth = 20;    // mm
  double rowHeight = 5;       // mm; also the column titles' height
  FontSpec font;

  // Row height in mm for a table row (from its first data row), replacing rowHeight.
  std::function<double(const Row& row)> onCalcHeight;
  // Called for each value cell before it prints.
  std::function<void(CrossTabCell& cell)> onPrintCell;
};

enum class BandType {
  Title,        // first page, before the page header
  PageHeader,   // top of every page
  GroupHeader,  // when its field changes
  MasterData,   // once per row of its data set
  DetailData,   // once per row of its data set linked to the master row
  DataFooter,   // after the rows of a data band
  GroupFooter,  // when its group ends
  Child,        // right after its parent band
  Summary,      // after all data
  PageFooter,   // bottom of every page
};

class Band {
 public:
  Band(BandType type, const QString& name) : type_(type), name_(name) {}
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandType type() const { return type_; }
  const QString& name() const { return name_; }

  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  double height() const { return height_; }  // mm
  void setHeight(double mm) { height_ = mm; }
  // The band's height follows the lowest bottom of its visible objects
  // (growing text, or a shading shape whose height code sets).
  bool autoHeight() const { return autoHeight_; }
  void setAutoHeight(bool on) { autoHeight_ = on; }
  // Begins a new page before printing, unless the page holds no data yet.
  bool startsNewPage() const { return startNewPage_; }
  void setStartNewPage(bool on) { startNewPage_ = on; }
  // Group header: printed again at the top of each page while its group runs.
  bool reprintsOnNewPage() const { return reprint_; }
  void setReprintOnNewPage(bool on) { reprint_ = on; }
  // Group header: [PAGE] and [TOTALPAGES] count the pages of each group.
  bool resetsPageNumbers() const { return resetPages_; }
  void setResetPageNumbers(bool on) { resetPages_ = on; }
  // Group header: each group begins on an odd page, after a blank page when
  // needed (for two-sided printing).
  bool startsOnOddPage() const { return oddPage_; }
  void setStartOnOddPage(bool on) { oddPage_ = on; }

  FontSpec& font() { return font_; }
  const FontSpec& font() const { return font_; }
  void setFontSize(double points) { font_.size = points; }

  // Links to other parts of the template, by name or field.
  QString dataSet;      // master and detail data
  QString linkField;    // detail data: its field ...
  QString masterField;  // ... equal to this field of the master row
  QString groupField;   // group header: the field whose change starts a group
  QString groupHeader;  // group footer: its header
  QString parent;       // child: the band it follows
  QString dataBand;     // data footer: the data band it closes (default the master)

  const std::vector<std::unique_ptr<ReportObject>>& objects() const { return objects_; }
  ReportObject* add(std::unique_ptr<ReportObject> object);

  PrintCallback beforePrint;
  PrintCallback afterPrint;

 private:
  BandType type_;
  QString name_;
  bool visible_ = true;
  double height_ = 0;
  bool autoHeight_ = false;
  bool startNewPage_ = false;
  bool reprint_ = false;
  bool resetPages_ = false;
  bool oddPage_ = false;
  FontSpec font_;
  std::vector<std::unique_ptr<ReportObject>> objects_;
};

struct PageSettings {
  QPageSize size = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double left = 10, top = 10, right = 10, bottom = 10;  // margins, mm
  // Data bands fill `columns` columns, down then across, `columnPitch` mm apart
  // (label sheets); 1: one column across the page.
  int columns = 1;
  double columnPitch = 0;

  // Paper size in millimetres as printed (turned for landscape).
  QSizeF paperMm() const;
};

// A whole template: page, default font and bands in template order.
struct ReportTemplate {
  QString name;
  PageSettings page;
  FontSpec font;  // report defaults; unset parts fall back to IPAMincho 9 pt
  std::vector<std::unique_ptr<Band>> bands;

  // Case-insensitive, looking into subreports too.
  Band* findBand(const QString& name) const;
  ReportObject* findObject(const QString& name) const;
};

}  // namespace report

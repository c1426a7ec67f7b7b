#pragma once
// The print-options form: the dialog every print form of the books, the
// masters and the vouchers is built from. A form describes itself (its name
// and title, its parts in tab order, where each part goes) and keeps only its
// own logic: reading and writing its options, running its prints.
//
//   build({.name = "kurikoshiPForm", .title = …,
//          .parts = {Options{"RadioGroup1", "０円の科目", printOrNot}.into(RadioGroup1),
//                    …, Button{"Button1", "印　   刷"}.into(Button1)},
//          .layout = column({row({column({"RadioGroup1", stretch()}), …}),
//                            row({stretch(), "Button1", "BitBtn1"})})});
//
// A part given into(member) fills that member of the form with the widget
// build() makes of it; the name is written once.

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

#include "widgets/FormBuilder.h"

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace widgets {

class RadioGroup;

namespace printform {

// An option group: a RadioGroup named name, titled title (no frame title when
// empty), its items in `columns` columns, the first chosen.
struct Options {
  QString name{};
  QString title{};
  QStringList items{};
  int columns = 1;
  RadioGroup** member = nullptr;  // filled by build(); see into()

  // The same part, filling the form's member m when built.
  Options into(RadioGroup*& m) const {
    Options p = *this;
    p.member = &m;
    return p;
  }
};

// A box for a whole number (form::numberBox).
struct Number {
  QString name{};
  form::BoxLook look{};
  QLineEdit** member = nullptr;

  Number into(QLineEdit*& m) const {
    Number p = *this;
    p.member = &m;
    return p;
  }
};

// A push button; hint is its tool tip.
struct Button {
  QString name{};
  QString text{};
  form::ButtonLook look{};
  QString hint{};
  QPushButton** member = nullptr;

  Button into(QPushButton*& m) const {
    Button p = *this;
    p.member = &m;
    return p;
  }
};

// A label; named when name is given (the form shows or hides it).
struct Text {
  QString text{};
  QString name{};
  QLabel** member = nullptr;

  Text into(QLabel*& m) const {
    Text p = *this;
    p.member = &m;
    return p;
  }
};

// A widget the form makes itself (a department list, a period), placed and
// ordered as the others.
struct Own {
  QWidget* widget = nullptr;
};

using Part = std::variant<Options, Number, Button, Text, Own>;

struct Entry;

// Where the parts go: a column (one under the other), a row (side by side) or
// a grid of entries; the stretch factors of a grid's rows and columns.
struct Layout {
  enum Kind { Column, Row, Grid };
  Kind kind = Column;
  std::vector<Entry> entries{};
  std::vector<std::pair<int, int>> columnStretch{};  // column, factor
  std::vector<std::pair<int, int>> rowStretch{};     // row, factor
};

// One entry of a layout: a part by its name, a label without a name, an empty
// stretch or a layout inside; its factor in a row or column, its cell in a grid.
struct Entry {
  Entry(const char* part) : part(QString::fromUtf8(part)) {}  // NOLINT: a part by name
  Entry(const QString& part) : part(part) {}                  // NOLINT
  Entry(Layout inner) : inner(std::move(inner)) {}            // NOLINT

  QString part{};
  std::optional<QString> text{};
  bool shown = true;             // a text hidden from the start
  std::optional<int> stretch{};  // an empty stretch of this factor
  std::optional<Layout> inner{};
  int factor = 0;  // stretch factor of the entry in a row or column
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;  // its cell in a grid
};

// Layouts and entries, written as the form reads.
Layout column(std::initializer_list<Entry> entries);
Layout row(std::initializer_list<Entry> entries);
Layout grid(std::initializer_list<Entry> entries,
            std::vector<std::pair<int, int>> columnStretch = {},
            std::vector<std::pair<int, int>> rowStretch = {});
Entry stretch(int factor = 0);
// A label without a name; hidden from the start unless shown.
Entry text(const QString& text, bool shown = true);
// The entry with a stretch factor in its row or column.
Entry weighted(Entry entry, int factor);
// The entry in a cell of a grid.
Entry cell(int row, int column, Entry entry, int rowSpan = 1, int columnSpan = 1);

struct Description {
  QString name{};   // the form's objectName
  QString title{};  // its window title
  // The parts in tab order: each becomes a child of the form in this order.
  std::vector<Part> parts{};
  Layout layout{};
  QSize size{};  // the first size; empty: what the layout asks
  // Options that only matter at the second item of another, {choice, follower}:
  // the follower shows while the choice stands there (showWithSecondItem).
  std::vector<std::pair<QString, QString>> followers{};
  // Parts that keep their place, left blank, while hidden (keepPlaces).
  QStringList keepPlaces{};
};

// Items the option groups of the forms share: "印刷する"/"印刷しない",
// "する"/"しない" and the ranges of accounts ("全ての科目" … "大科目以上を表示").
QStringList printOrNot();
QStringList yesNo();
QStringList accountRanges();

// The line spacing box "Edit1" and the font size box "Edit2" of the forms that
// take them so, two digits each, and where they go with their labels
// "行間隔\n(標準　5mm)" and "フォントサイズ\n(標準　8)".
Number spacingBox();
Number fontSizeBox();
Layout sizeBoxes();

}  // namespace printform

class PrintOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit PrintOptionsForm(QWidget* parent = nullptr);

 protected:
  // Makes the parts and lays them out (once, from the form's constructor).
  void build(const printform::Description& description);
  // A part made by build(), by its name.
  RadioGroup* group(const QString& name) const;
  QLineEdit* box(const QString& name) const;
  QPushButton* button(const QString& name) const;
  QLabel* label(const QString& name) const;
};

}  // namespace widgets

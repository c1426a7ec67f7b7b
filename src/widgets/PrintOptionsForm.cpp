/*
 * Builds a print-options dialog from a Description in two passes. build() first makes every part
 * as a direct child of the form, in the listed order, and fills any member a part names. lay()
 * then walks the nested Layout and finds each named entry again among those children to place it.
 * Unnamed labels and stretches are made only while laying out. The follower and keep-place lists
 * are applied after the layout is set, and group(), box(), button() and label() look parts up by
 * objectName afterwards.
 */
#include "widgets/PrintOptionsForm.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace widgets {

namespace printform {

// Column and row layouts carry no stretch vectors; only grid() passes row and column stretch
// factors.
Layout column(std::initializer_list<Entry> entries) { return {Layout::Column, entries, {}, {}}; }

Layout row(std::initializer_list<Entry> entries) { return {Layout::Row, entries, {}, {}}; }

Layout grid(std::initializer_list<Entry> entries, std::vector<std::pair<int, int>> columnStretch,
            std::vector<std::pair<int, int>> rowStretch) {
  return {Layout::Grid, entries, std::move(columnStretch), std::move(rowStretch)};
}

// The entry keeps an empty part name. made() checks inner, then text, then stretch before using
// the name, so an empty name is never looked up for a stretch or a text entry.
Entry stretch(int factor) {
  Entry e{QString()};
  e.stretch = factor;
  return e;
}

Entry text(const QString& text, bool shown) {
  Entry e{QString()};
  e.text = text;
  e.shown = shown;
  return e;
}

Entry weighted(Entry entry, int factor) {
  entry.factor = factor;
  return entry;
}

// Spans default to 1. lay() reads row, column and the spans only in a grid, and factor only in a
// row or column.
Entry cell(int row, int column, Entry entry, int rowSpan, int columnSpan) {
  entry.row = row;
  entry.column = column;
  entry.rowSpan = rowSpan;
  entry.columnSpan = columnSpan;
  return entry;
}

QStringList printOrNot() { return {QStringLiteral("印刷する"), QStringLiteral("印刷しない")}; }

QStringList yesNo() { return {QStringLiteral("する"), QStringLiteral("しない")}; }

QStringList accountRanges() {
  return {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
          QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")};
}

Number spacingBox() { return {QStringLiteral("Edit1"), {.maxLength = 2, .width = 40}}; }

Number fontSizeBox() { return {QStringLiteral("Edit2"), {.maxLength = 2, .width = 40}}; }

// Two rows, with a label in column 0 and its box in column 1. Column 1 gets stretch factor 1 and
// column 0 keeps 0, so any extra width goes to the boxes.
Layout sizeBoxes() {
  return grid({cell(0, 0, text(QStringLiteral("行間隔\n(標準　5mm)"))), cell(0, 1, "Edit1"),
               cell(1, 0, text(QStringLiteral("フォントサイズ\n(標準　8)"))), cell(1, 1, "Edit2")},
              {{2, 1}});
}

}  // namespace printform

namespace {

using namespace printform;

// The widget made, put into the form's member when the part names one.
template <typename W>
W* fill(W** member, W* widget) {
  if (member) *member = widget;
  return widget;
}

// The variant alternatives are tried in turn; with five alternatives, Own is the one left when the
// first four fail.
QWidget* make(const Part& part, QWidget* form) {
  if (const auto* o = std::get_if<Options>(&part))
    return fill(o->member, new RadioGroup(o->name, o->title, o->items, form, o->columns));
  if (const auto* n = std::get_if<Number>(&part))
    return fill(n->member, form::numberBox(n->name, n->look, form));
  if (const auto* b = std::get_if<Button>(&part))
    return fill(b->member, form::button(b->name, b->text, form, b->look, b->hint));
  if (const auto* t = std::get_if<Text>(&part))
    return fill(t->member, form::label(t->name, t->text, form));
  // The form's own widget is only reparented, so it becomes a direct child that made() can find by
  // the objectName it already has.
  QWidget* own = std::get<Own>(part).widget;
  own->setParent(form);
  return own;
}

QLayout* lay(const Layout& layout, const QWidget* form);

// What an entry puts into a layout: a widget or a layout (one of the two), or neither
// for a stretch.
struct Made {
  QWidget* widget = nullptr;
  QLayout* layout = nullptr;
};

// The order of checks decides what an entry is when several fields are set: a nested layout wins
// over text, and text wins over a stretch.
Made made(const Entry& e, const QWidget* form) {
  if (e.inner) return {nullptr, lay(*e.inner, form)};
  if (e.text) {
    auto* label = new QLabel(*e.text);
    if (!e.shown) label->setVisible(false);
    return {label, nullptr};
  }
  if (e.stretch) return {};
  // Only direct children are searched, which matches make() and made() giving every part the form
  // as its parent.
  auto* w = form->findChild<QWidget*>(e.part, Qt::FindDirectChildrenOnly);
  Q_ASSERT_X(w, "PrintOptionsForm", qPrintable(e.part));
  return {w, nullptr};
}

QLayout* lay(const Layout& layout, const QWidget* form) {
  // In a grid, each entry goes to its cell with its spans; a stretch entry there adds nothing,
  // since neither widget nor layout is set.
  if (layout.kind == Layout::Grid) {
    auto* g = new QGridLayout;
    for (const Entry& e : layout.entries) {
      const Made m = made(e, form);
      if (m.widget) g->addWidget(m.widget, e.row, e.column, e.rowSpan, e.columnSpan);
      if (m.layout) g->addLayout(m.layout, e.row, e.column, e.rowSpan, e.columnSpan);
    }
    for (const auto& [c, factor] : layout.columnStretch) g->setColumnStretch(c, factor);
    for (const auto& [r, factor] : layout.rowStretch) g->setRowStretch(r, factor);
    return g;
  }
  // In a row or column, factor is the entry's stretch factor (0 sizes it by its hint), and a
  // stretch entry adds empty space of its own factor.
  QBoxLayout* box =
      layout.kind == Layout::Row ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
  for (const Entry& e : layout.entries) {
    const Made m = made(e, form);
    if (m.widget)
      box->addWidget(m.widget, e.factor);
    else if (m.layout)
      box->addLayout(m.layout, e.factor);
    else
      box->addStretch(*e.stretch);
  }
  return box;
}

// findChild matches by type as well as by name, so a name that belongs to a widget of another type
// also fails the assertion.
template <typename T>
T* part(const QWidget* form, const QString& name) {
  auto* w = form->findChild<T*>(name, Qt::FindDirectChildrenOnly);
  Q_ASSERT_X(w, "PrintOptionsForm", qPrintable(name));
  return w;
}

}  // namespace

PrintOptionsForm::PrintOptionsForm(QWidget* parent) : QDialog(parent) {}

void PrintOptionsForm::build(const Description& description) {
  setObjectName(description.name);
  setWindowTitle(description.title);
  // Parts must exist before lay() runs, because the layout finds them by name. Making them here,
  // in the listed order, also sets their order as children.
  for (const Part& p : description.parts) make(p, this);
  QLayout* top = lay(description.layout, this);
  // The form takes the whole layout tree, and the labels made during layout become its children.
  setLayout(top);
  // Each follower's visibility changes only when its group's item changes later; it is not set
  // here from the group's current item.
  for (const auto& [choice, follower] : description.followers)
    showWithSecondItem(group(choice), part<QWidget>(this, follower));
  for (const QString& name : description.keepPlaces) keepPlaces({part<QWidget>(this, name)});
  // A default QSize is empty, so the form keeps the size its layout asks for.
  if (!description.size.isEmpty()) resize(description.size);
}

RadioGroup* PrintOptionsForm::group(const QString& name) const {
  return part<RadioGroup>(this, name);
}
QLineEdit* PrintOptionsForm::box(const QString& name) const { return part<QLineEdit>(this, name); }
QPushButton* PrintOptionsForm::button(const QString& name) const {
  return part<QPushButton>(this, name);
}
QLabel* PrintOptionsForm::label(const QString& name) const { return part<QLabel>(this, name); }

}  // namespace widgets

/*
 * Builds the parts shared by the tax screens: the heading label, the button row and the two-row
 * grid of year, month and day spin boxes. The widgets are children of the owner, and
 * TaxPeriodBoxes holds only the layout and box pointers. show writes a date into a row, and date
 * reads one back after committing any text still being typed.
 */
#include "tax/screens/TaxPeriodBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "widgets/FormBuilder.h"

namespace tax {

namespace form = widgets::form;

namespace {

// A typed day is checked once it is complete; a value out of range becomes the nearest one.
form::SpinLook dateLook(int minWidth) {
  form::SpinLook look;
  look.minWidth = minWidth;
  // Without keyboard tracking, valueChanged fires only once editing finishes, not on each
  // keystroke.
  look.keyboardTracking = false;
  look.correctToNearest = true;
  return look;
}

}  // namespace

QLabel* taxPeriodTitle(QWidget* owner) {
  form::LabelLook bold;
  bold.bold = true;
  QLabel* title = form::label(QString(), QStringLiteral("集計期間"), bold, owner);
  QFont f = title->font();
  // Scales the font by 1.3; a 9-point font becomes 11.7 points.
  f.setPointSizeF(f.pointSizeF() * 1.3);
  title->setFont(f);
  return title;
}

TaxScreenButtons taxScreenButtons(QWidget* owner) {
  // autoDefault off keeps these buttons from becoming the dialog's default button, so Enter does
  // not press them.
  const form::ButtonLook look{.minWidth = 0, .minHeight = 32, .autoDefault = false};
  TaxScreenButtons b{
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("実　行"), owner, look),
      form::button(QStringLiteral("BitBtn2"), QStringLiteral("閉じる"), owner, look),
      form::button(QStringLiteral("Panel8"), QStringLiteral("操作説明"), owner, look),
      new QHBoxLayout};
  b.row->addWidget(b.run);
  b.row->addWidget(b.close);
  // The stretch pushes the manual button to the right edge.
  b.row->addStretch(1);
  b.row->addWidget(b.manual);
  return b;
}

TaxPeriodBoxes::TaxPeriodBoxes(QWidget* owner) : grid_(new QGridLayout) {
  const QString marks[2] = {QStringLiteral("自"), QStringLiteral("至")};
  const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
  const int highs[3] = {2999, 12, 31};
  for (int row = 0; row < 2; ++row) {
    grid_->addWidget(form::caption(marks[row], owner), row, 0);
    for (int i = 0; i < 3; ++i) {
      // n runs from 0 to 5. For example, row 1, i 2 gives n 5, the box SpinEdit6.
      const int n = row * 3 + i;
      boxes_[size_t(n)] = form::spinBox(QStringLiteral("SpinEdit%1").arg(n + 1), i == 0 ? 1990 : 1,
                                        highs[i], dateLook(highs[i] > 100 ? 80 : 56), owner);
      grid_->addWidget(boxes_[size_t(n)], row, 1 + i * 2);
      grid_->addWidget(form::caption(units[i], owner), row, 2 + i * 2);
    }
  }
  // The grid uses columns 0 to 6 (mark, then box and unit three times), so column 7 takes the
  // extra width and keeps the boxes at the left.
  grid_->setColumnStretch(7, 1);
}

void TaxPeriodBoxes::show(int row, const QDate& date) {
  if (!date.isValid()) return;
  // Boxes are numbered from 1, so row 1 writes boxes 4, 5 and 6.
  box(row * 3 + 1)->setValue(date.year());
  box(row * 3 + 2)->setValue(date.month());
  box(row * 3 + 3)->setValue(date.day());
}

QDate TaxPeriodBoxes::date(int row) const {
  // interpretText commits text that the disabled keyboard tracking has not yet taken in; an
  // impossible day then yields an invalid QDate.
  for (int i = 1; i <= 3; ++i) box(row * 3 + i)->interpretText();
  return QDate(box(row * 3 + 1)->value(), box(row * 3 + 2)->value(), box(row * 3 + 3)->value());
}

}  // namespace tax

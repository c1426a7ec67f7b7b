#include "tax/screens/TaxPeriodBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace tax {

namespace {

QSpinBox* dateBox(const QString& name, int lo, int hi, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  s->setKeyboardTracking(false);  // a typed day is checked once it is complete
  s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  s->setMinimumWidth(hi > 100 ? 80 : 56);
  return s;
}

}  // namespace

QLabel* taxPeriodTitle(QWidget* owner) {
  auto* title = new QLabel(QStringLiteral("集計期間"), owner);
  QFont f = title->font();
  f.setPointSizeF(f.pointSizeF() * 1.3);
  f.setBold(true);
  title->setFont(f);
  return title;
}

TaxScreenButtons taxScreenButtons(QWidget* owner) {
  TaxScreenButtons b{new QPushButton(QStringLiteral("実　行"), owner),
                     new QPushButton(QStringLiteral("閉じる"), owner),
                     new QPushButton(QStringLiteral("操作説明"), owner), new QHBoxLayout};
  b.run->setObjectName(QStringLiteral("BitBtn1"));
  b.close->setObjectName(QStringLiteral("BitBtn2"));
  b.manual->setObjectName(QStringLiteral("Panel8"));
  for (QPushButton* button : {b.run, b.close, b.manual}) {
    button->setAutoDefault(false);
    button->setMinimumHeight(32);
  }
  b.row->addWidget(b.run);
  b.row->addWidget(b.close);
  b.row->addStretch(1);
  b.row->addWidget(b.manual);
  return b;
}

TaxPeriodBoxes::TaxPeriodBoxes(QWidget* owner) : grid_(new QGridLayout) {
  const QString marks[2] = {QStringLiteral("自"), QStringLiteral("至")};
  const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
  const int highs[3] = {2999, 12, 31};
  for (int row = 0; row < 2; ++row) {
    grid_->addWidget(new QLabel(marks[row], owner), row, 0);
    for (int i = 0; i < 3; ++i) {
      const int n = row * 3 + i;
      boxes_[size_t(n)] =
          dateBox(QStringLiteral("SpinEdit%1").arg(n + 1), i == 0 ? 1990 : 1, highs[i], owner);
      grid_->addWidget(boxes_[size_t(n)], row, 1 + i * 2);
      grid_->addWidget(new QLabel(units[i], owner), row, 2 + i * 2);
    }
  }
  grid_->setColumnStretch(7, 1);
}

void TaxPeriodBoxes::show(int row, const QDate& date) {
  if (!date.isValid()) return;
  box(row * 3 + 1)->setValue(date.year());
  box(row * 3 + 2)->setValue(date.month());
  box(row * 3 + 3)->setValue(date.day());
}

QDate TaxPeriodBoxes::date(int row) const {
  for (int i = 1; i <= 3; ++i) box(row * 3 + i)->interpretText();
  return QDate(box(row * 3 + 1)->value(), box(row * 3 + 2)->value(), box(row * 3 + 3)->value());
}

}  // namespace tax

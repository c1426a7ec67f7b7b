/*
 * Builds a titled group box with two rows, 自 and 至, each holding year, month and day spin boxes.
 * The six spins are kept in order, so from() reads indexes 0–2, to() reads indexes 3–5, and set()
 * writes all six.
 */
#include "vouchers/print/PeriodSpins.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace vouchers {

namespace {

QSpinBox* spin(int number, int low, int high, int width) {
  auto* s = new QSpinBox;
  // The number is row * 3 plus 1 to 3, so row 0 gets SpinEdit1–3 and row 1 gets SpinEdit4–6.
  s->setObjectName(QStringLiteral("SpinEdit%1").arg(number));
  s->setRange(low, high);
  s->setMinimumWidth(width);
  return s;
}

}  // namespace

PeriodSpins periodSpins(const QString& title) {
  PeriodSpins p;
  // The box has no parent. The grid layout reparents every label and spin to it, so whoever places
  // the box owns them all.
  p.box = new QGroupBox(title);
  p.box->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(p.box);
  const QString captions[2] = {QStringLiteral("自"), QStringLiteral("至")};
  for (int row = 0; row < 2; ++row) {
    QSpinBox* y = p.spins[std::size_t(row * 3)] = spin(row * 3 + 1, 1990, 2999, 70);
    QSpinBox* m = p.spins[std::size_t(row * 3 + 1)] = spin(row * 3 + 2, 1, 12, 50);
    QSpinBox* d = p.spins[std::size_t(row * 3 + 2)] = spin(row * 3 + 3, 1, 31, 50);
    grid->addWidget(new QLabel(captions[row]), row, 0);
    grid->addWidget(y, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("年")), row, 2);
    grid->addWidget(m, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("月")), row, 4);
    grid->addWidget(d, row, 5);
    grid->addWidget(new QLabel(QStringLiteral("日")), row, 6);
  }
  return p;
}

QDate PeriodSpins::from() const {
  // A day the month lacks, such as 31 with month 2, gives an invalid QDate.
  return QDate(spins[0]->value(), spins[1]->value(), spins[2]->value());
}

QDate PeriodSpins::to() const {
  return QDate(spins[3]->value(), spins[4]->value(), spins[5]->value());
}

void PeriodSpins::set(const QDate& from, const QDate& to) {
  // An invalid from falls back to today, and an invalid to falls back to the resulting from.
  // QSpinBox clamps any value outside its range, so a year of 1985 shows as 1990.
  const QDate f = from.isValid() ? from : QDate::currentDate();
  const QDate t = to.isValid() ? to : f;
  const int values[6] = {f.year(), f.month(), f.day(), t.year(), t.month(), t.day()};
  for (std::size_t i = 0; i < 6; ++i) spins[i]->setValue(values[i]);
}

}  // namespace vouchers

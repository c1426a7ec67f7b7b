/*
 * Builds the period group box and reads and writes its two dates. The box holds two rows of spin
 * edits, "自" above "至", each row being year, month and day with their captions. periodSpins fills
 * the spins array in the order row * 3 + i. from(), to() and set() depend on that order because
 * they read and write by index.
 */
#include "vouchers/screens/PeriodSpins.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "widgets/FormBuilder.h"

namespace vouchers {

namespace form = widgets::form;

PeriodSpins periodSpins(const QString& title) {
  PeriodSpins p;
  p.box = new QGroupBox(title);
  p.box->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(p.box);
  const QString captions[2] = {QStringLiteral("自"), QStringLiteral("至")};
  for (int row = 0; row < 2; ++row) {
    // Stores each spin at index row * 3 + i and names it with that index plus one. So row 1, i 2
    // (the "至" day) is spins[5], named "SpinEdit6".
    const auto spin = [&](int i, int low, int high, int width) {
      form::SpinLook look;
      look.minWidth = width;
      return p.spins[std::size_t(row * 3 + i)] =
                 form::spinBox(QStringLiteral("SpinEdit%1").arg(row * 3 + i + 1), low, high, look);
    };
    QSpinBox* y = spin(0, 1990, 2999, 70);
    QSpinBox* m = spin(1, 1, 12, 50);
    QSpinBox* d = spin(2, 1, 31, 50);
    grid->addWidget(form::caption(captions[row]), row, 0);
    grid->addWidget(y, row, 1);
    grid->addWidget(form::caption(QStringLiteral("年")), row, 2);
    grid->addWidget(m, row, 3);
    grid->addWidget(form::caption(QStringLiteral("月")), row, 4);
    grid->addWidget(d, row, 5);
    grid->addWidget(form::caption(QStringLiteral("日")), row, 6);
  }
  return p;
}

QDate PeriodSpins::from() const {
  return QDate(spins[0]->value(), spins[1]->value(), spins[2]->value());
}

QDate PeriodSpins::to() const {
  return QDate(spins[3]->value(), spins[4]->value(), spins[5]->value());
}

void PeriodSpins::set(const QDate& from, const QDate& to) {
  const QDate f = from.isValid() ? from : QDate::currentDate();
  // The to-date falls back to the from-date after that has been resolved, so set(invalid, invalid)
  // shows today in both rows.
  const QDate t = to.isValid() ? to : f;
  const int values[6] = {f.year(), f.month(), f.day(), t.year(), t.month(), t.day()};
  // Setting a value outside a spin's range (a year before 1990) is clamped by QSpinBox to the
  // nearest bound.
  for (std::size_t i = 0; i < 6; ++i) spins[i]->setValue(values[i]);
}

}  // namespace vouchers

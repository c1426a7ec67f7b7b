#pragma once
// The period of the print forms as six spin edits "自" and "至" year, month
// and day (years 1990 to 2999, months 1 to 12, days 1 to 31), named
// SpinEdit1 … SpinEdit6.

#include <QDate>
#include <QString>
#include <array>

class QGroupBox;
class QSpinBox;

namespace vouchers {

struct PeriodSpins {
  std::array<QSpinBox*, 6> spins{};  // 自 year, month, day; 至 year, month, day
  QGroupBox* box = nullptr;

  // The dates; invalid when a date is impossible (30 February).
  QDate from() const;
  QDate to() const;
  // Shows the period; an invalid from-date shows today, an invalid to-date the from-date.
  void set(const QDate& from, const QDate& to);
};

// The group box titled so, holding the six spin edits.
PeriodSpins periodSpins(const QString& title);

}  // namespace vouchers

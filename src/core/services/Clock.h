#pragma once
// "Today" and "now" for the whole program; tests fix them.

#include <QDate>
#include <QDateTime>

namespace core {

class Clock {
 public:
  static QDate today();
  static QDateTime now();
  // Fixes the clock (tests); an invalid value restores the system clock.
  static void setFixed(const QDateTime& at);
};

}  // namespace core

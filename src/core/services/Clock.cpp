/*
 * Serves today and now from a process-wide fixed time while one is valid, and otherwise from the
 * system clock.
 */
#include "core/services/Clock.h"

namespace core {

namespace {
QDateTime& fixedAt() {
  static QDateTime at;
  return at;
}
}  // namespace

QDate Clock::today() { return now().date(); }

QDateTime Clock::now() { return fixedAt().isValid() ? fixedAt() : QDateTime::currentDateTime(); }

void Clock::setFixed(const QDateTime& at) { fixedAt() = at; }

}  // namespace core

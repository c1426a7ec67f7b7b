/*
 * Maps screen names to opener functions held in one process-wide registry. Subsystems fill it with
 * add and its templates, and the menu checks it with has or hasAll and calls open.
 */
#include "core/ScreenRegistry.h"

namespace core {

// An empty opener removes the name, so has() is true only for names that can actually be opened.
void ScreenRegistry::add(const QString& name, Opener opener) {
  if (opener)
    openers_.insert(name, std::move(opener));
  else
    openers_.remove(name);
}

void ScreenRegistry::remove(const QString& name) { openers_.remove(name); }

void ScreenRegistry::clear() { openers_.clear(); }

bool ScreenRegistry::has(const QString& name) const { return openers_.contains(name); }

bool ScreenRegistry::hasAll(const QStringList& names) const {
  for (const QString& n : names)
    if (!has(n)) return false;
  return true;
}

QStringList ScreenRegistry::names() const {
  QStringList out = openers_.keys();
  // QHash keys come in no fixed order; sorting makes the list stable.
  out.sort();
  return out;
}

std::optional<int> ScreenRegistry::open(const QString& name, QWidget* parent) const {
  const auto it = openers_.constFind(name);
  if (it == openers_.constEnd()) return std::nullopt;
  // A copy, so that an opener may re-register screens while it runs.
  const Opener opener = it.value();
  return opener(parent);
}

// A function-local static, created on first call and shared by every caller.
ScreenRegistry& screens() {
  static ScreenRegistry registry;
  return registry;
}

}  // namespace core

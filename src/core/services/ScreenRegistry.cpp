/*
 * Every opener is stored type-erased: an Entry keeps the request and result types as type_index
 * values and a function taking void pointers. openWith compares the stored request type with the
 * caller's before any pointer is cast back, and passes the result pointer only when the result
 * types match exactly.
 */
#include "core/services/ScreenRegistry.h"

#include <string>

namespace core {

void ScreenRegistry::add(const QString& name, Opener opener) {
  // An empty opener unregisters the name rather than storing a callable that could not be called.
  if (!opener) {
    remove(name);
    return;
  }
  insert(
      name, typeid(void), typeid(void),
      [opener = std::move(opener)](const void*, void*, QWidget* parent) { return opener(parent); });
}

void ScreenRegistry::insert(const QString& name, const std::type_info& request,
                            const std::type_info& result, AnyOpener opener) {
  // QHash::insert replaces an entry with the same name, so registering again overwrites the
  // earlier opener.
  openers_.insert(name,
                  Entry{std::type_index(request), std::type_index(result), std::move(opener)});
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
  out.sort();
  return out;
}

std::optional<int> ScreenRegistry::open(const QString& name, QWidget* parent) const {
  return openWith(name, typeid(void), nullptr, typeid(void), nullptr, parent);
}

std::optional<int> ScreenRegistry::openWith(const QString& name, const std::type_info& request,
                                            const void* value, const std::type_info& resultType,
                                            void* result, QWidget* parent) const {
  const auto it = openers_.constFind(name);
  if (it == openers_.constEnd()) return std::nullopt;
  // Exact type_index equality: a request of a derived or convertible type is still a mismatch. The
  // message names both sides, "no request" for void.
  if (it->request != std::type_index(request)) {
    const auto what = [](std::type_index t) {
      return t == std::type_index(typeid(void)) ? std::string("no request") : std::string(t.name());
    };
    throw ScreenRequestMismatch("screen " + name.toStdString() + " takes " + what(it->request) +
                                ", opened with " + what(std::type_index(request)));
  }
  // A copy, so that an opener may re-register screens while it runs.
  const AnyOpener opener = it->open;
  // A screen that hands back no value of the type asked for leaves it empty.
  const bool returns = it->result == std::type_index(resultType);
  // With returns false the opener gets null and writes to its own discarded optional, so take()
  // yields nullopt.
  return opener(value, returns ? result : nullptr, parent);
}

ScreenRegistry& screens() {
  // A function-local static, built on the first call and shared by every caller.
  static ScreenRegistry registry;
  return registry;
}

}  // namespace core

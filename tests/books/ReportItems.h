#pragma once
// What a prepared report printed, by template object, for the print tests.

#include <QStringList>

#include "platform/report/Report.h"

namespace reportitems {

// The texts an object printed, page after page.
inline QStringList printed(const report::Report& r, const QString& object) {
  QStringList out;
  const report::PreparedReport& p = r.prepared();
  for (int page = 0; page < p.pageCount(); ++page)
    for (const auto& item : p.pages[size_t(page)].items)
      if (item.name().compare(object, Qt::CaseInsensitive) == 0) out << p.textOf(item, page);
  return out;
}

// The first item an object printed, or null.
inline const report::PreparedItem* firstItem(const report::Report& r, const QString& object) {
  for (const auto& page : r.prepared().pages)
    for (const auto& item : page.items)
      if (item.name().compare(object, Qt::CaseInsensitive) == 0) return &item;
  return nullptr;
}

}  // namespace reportitems

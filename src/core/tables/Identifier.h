#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <string_view>

namespace core::tables {

// A literal handed out as a QString without copying.
inline QString rawText(std::u16string_view s) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

// The name of a table or a column, as a record holds it (Lkingaku, 科目名) and
// quoted for SQL text ("Lkingaku", "科目名"). Both are literals: name() and
// sql() hand them out without copying.
struct Identifier {
  std::u16string_view plain;
  std::u16string_view quoted;

  QString name() const { return rawText(plain); }
  QString sql() const { return rawText(quoted); }
};

using Table = Identifier;
using Column = Identifier;

// A statement of a table script, such as the CREATE TABLE of a work table the
// program makes when it needs it.
struct Statement {
  std::u16string_view text;

  QString sql() const { return rawText(text); }
};

// The columns as a record holds their names.
inline QStringList names(std::span<const Column> columns) {
  QStringList out;
  out.reserve(qsizetype(columns.size()));
  for (const Column& c : columns) out << c.name();
  return out;
}

// The columns quoted and separated by ", ", for a SELECT or INSERT list.
inline QString sqlList(std::span<const Column> columns) {
  QString out;
  for (const Column& c : columns) {
    if (!out.isEmpty()) out += QLatin1String(", ");
    out += QStringView(c.quoted);
  }
  return out;
}

}  // namespace core::tables

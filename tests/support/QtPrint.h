#pragma once
// Readable gtest output for Qt strings and variants (and containers of them).

#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QVariant& v, std::ostream* os) {
  if (v.isNull())
    *os << "NULL";
  else
    *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}

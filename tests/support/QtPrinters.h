#pragma once
// Readable gtest output for Qt strings and variants (and containers of them).

#include <QVariant>
#include <ostream>

#include "support/QtPrint.h"

inline void PrintTo(const QVariant& v, std::ostream* os) {
  if (v.isNull())
    *os << "NULL";
  else
    *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}

#pragma once
// Readable gtest output for Qt strings (and containers of them).

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

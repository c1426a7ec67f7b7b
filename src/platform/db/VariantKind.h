#pragma once
// What kind of number a QVariant holds; shared by the conversions, the display
// formats and the report engine.

#include <QVariant>

namespace db {

// Any integer type (not bool).
inline bool isIntegerVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Any integer or floating-point type (not bool).
inline bool isNumericVariant(const QVariant& v) {
  return isIntegerVariant(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

}  // namespace db

#include "platform/db/Cell.h"

#include <QString>

#include "platform/db/Query.h"

namespace db {

Cell Cell::of(const QVariant& value) {
  const QVariant v = bindable(value);
  Cell c;
  if (v.isNull()) return c;
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      c.setInteger(v.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      c.kind = Real;
      c.real = v.toDouble();
      break;
    default:
      c.kind = Text;
      c.text = v.toString().toStdString();
  }
  return c;
}

qint64 Cell::toInteger() const {
  switch (kind) {
    case Integer:
      return integer;
    case Real:
      return qint64(real);
    case Text:
      return QString::fromStdString(text).trimmed().toLongLong();
    case Null:
      break;
  }
  return 0;
}

QVariant Cell::toVariant() const {
  switch (kind) {
    case Integer:
      return QVariant(qlonglong(integer));
    case Real:
      return QVariant(real);
    case Text:
      return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    case Null:
      break;
  }
  return QVariant();
}

}  // namespace db

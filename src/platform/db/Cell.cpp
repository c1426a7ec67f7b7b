/*
 * Converts between QVariant and Cell. Cell::of reads QString, int and qlonglong directly; any
 * other type is first brought to its bound form and then sorted into integer, real or text.
 * toInteger and toVariant read a cell back.
 */
#include "platform/db/Cell.h"

#include <QString>

#include "platform/db/Query.h"

namespace db {

namespace {

// The UTF-8 bytes of a text, as QString::toStdString gives them; an ASCII
// text is copied without the converter.
void assignUtf8(std::string& to, const QString& text) {
  const qsizetype n = text.size();
  const QChar* const from = text.constData();
  bool ascii = true;
  // The scan stops at the first non-ASCII unit; a text with one goes wholly through toStdString,
  // otherwise each UTF-16 unit becomes its own byte ("A1" gives 0x41 0x31).
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = from[i].unicode() < 0x80;
  if (!ascii) {
    to = text.toStdString();
    return;
  }
  to.resize(std::size_t(n));
  for (qsizetype i = 0; i < n; ++i) to[std::size_t(i)] = char(from[i].unicode());
}

}  // namespace

Cell Cell::of(const QVariant& value) {
  // The kinds most rows hold, read without a converted copy of the variant.
  const int id = value.metaType().id();
  if (id == QMetaType::QString || id == QMetaType::Int || id == QMetaType::LongLong) {
    // A null QString, int or qlonglong variant gives a null cell, not "" or 0.
    if (value.isNull()) return Cell();
    if (id == QMetaType::Int) return ofInteger(*static_cast<const int*>(value.constData()));
    if (id == QMetaType::LongLong)
      return ofInteger(*static_cast<const qlonglong*>(value.constData()));
    Cell c;
    c.kind = Text;
    assignUtf8(c.text, *static_cast<const QString*>(value.constData()));
    return c;
  }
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
    // Any other type of the bound form is stored as its UTF-8 text.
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
      // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
      return qint64(real);
    case Text:
      // Trimmed text read as a whole decimal number; text that is not one, such as "12.5", gives
      // 0.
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
      // The explicit size keeps embedded NUL bytes in the QString.
      return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    case Null:
      break;
  }
  return QVariant();
}

}  // namespace db

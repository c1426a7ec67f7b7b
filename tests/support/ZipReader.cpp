/*
 * Parses a zip held in memory through its central directory and inflates deflated members with
 * zlib. Then reads an xlsx's shared strings and first sheet with QXmlStreamReader to map cell
 * references to their texts.
 */
#include "support/ZipReader.h"

#include <zlib.h>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// Reads size bytes starting at at as a little-endian number: bytes 0x34 0x12 with size 2 give
// 0x1234.
quint32 le(const QByteArray& b, qsizetype at, int size) {
  quint32 v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | quint8(b.at(at + i));
  return v;
}

// Negative window bits select raw deflate with no zlib header; the output is sized from the
// directory's uncompressed size, and any result other than Z_STREAM_END gives an empty array.
QByteArray inflateRaw(const QByteArray& data, qsizetype size) {
  QByteArray out(size, '\0');
  z_stream s{};
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  s.avail_in = uInt(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = uInt(out.size());
  const int rc = inflate(&s, Z_FINISH);
  inflateEnd(&s);
  return rc == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

QMap<QString, QByteArray> readZip(const QString& path) {
  QMap<QString, QByteArray> members;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return members;
  const QByteArray z = f.readAll();
  // The zip format's end record is at least 22 bytes long, so the search starts 22 bytes before
  // the end and moves backwards past any trailing comment.
  qsizetype end = z.size() - 22;
  while (end >= 0 && le(z, end, 4) != 0x06054b50) --end;
  if (end < 0) return members;
  const int count = int(le(z, end + 10, 2));
  qsizetype at = le(z, end + 16, 4);
  for (int i = 0; i < count && le(z, at, 4) == 0x02014b50; ++i) {
    const int method = int(le(z, at + 10, 2));
    const qsizetype packed = le(z, at + 20, 4), size = le(z, at + 24, 4);
    const int nameLen = int(le(z, at + 28, 2)), extraLen = int(le(z, at + 30, 2)),
              commentLen = int(le(z, at + 32, 2));
    const qsizetype local = le(z, at + 42, 4);
    const QString name = QString::fromUtf8(z.mid(at + 46, nameLen));
    // The data starts after the local header's 30 fixed bytes plus that header's own name and
    // extra lengths, which can differ from the central directory's.
    const qsizetype data = local + 30 + le(z, local + 26, 2) + le(z, local + 28, 2);
    // Method 0 is copied as stored; every other method is treated as deflate.
    members.insert(name, method == 0 ? z.mid(data, size) : inflateRaw(z.mid(data, packed), size));
    at += 46 + nameLen + extraLen + commentLen;
  }
  return members;
}

QMap<QString, QString> readXlsxCells(const QString& path, QMap<QString, int>* cellStyles,
                                     QMap<QString, QString>* cellTypes) {
  const QMap<QString, QByteArray> zip = readZip(path);
  QStringList shared;
  {
    QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inSi = false;
    while (!x.atEnd()) {
      x.readNext();
      // A rich-text string has several t runs inside one si; joining them gives the whole string
      // at its index in the shared list.
      if (x.isStartElement() && x.name() == u"si") {
        inSi = true;
        current.clear();
      } else if (x.isStartElement() && x.name() == u"t" && inSi) {
        current += x.readElementText();
      } else if (x.isEndElement() && x.name() == u"si") {
        shared.append(current);
        inSi = false;
      }
    }
  }
  QMap<QString, QString> cells;
  QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
  QString ref, type;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == u"c") {
      ref = x.attributes().value(QStringLiteral("r")).toString();
      type = x.attributes().value(QStringLiteral("t")).toString();
      if (cellStyles && x.attributes().hasAttribute(QStringLiteral("s"))) {
        cellStyles->insert(ref, x.attributes().value(QStringLiteral("s")).toInt());
      }
      if (cellTypes) cellTypes->insert(ref, type);
    } else if (x.isStartElement() && x.name() == u"v") {
      const QString v = x.readElementText();
      // With t="s" the value is an index into the shared strings; other types keep the value text
      // as written.
      cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
    }
  }
  return cells;
}

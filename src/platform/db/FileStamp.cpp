/*
 * Reads cheap signs of change from a database file without opening it through SQLite: a counter in
 * its header, and the file system's size and times.
 */
#include "platform/db/FileStamp.h"

#include <QFile>
#include <QFileInfo>

namespace db {

std::optional<quint32> changeCounter(const QString& file) {
  QFile f(file);
  // The counter is the four big-endian bytes at offset 24, so a file shorter than 28 bytes gives
  // none.
  if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) return std::nullopt;
  const QByteArray b = f.read(4);
  if (b.size() != 4) return std::nullopt;
  return (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) |
         (quint32(quint8(b[2])) << 8) | quint32(quint8(b[3]));
}

QString fileStamp(const QString& file) {
  QFileInfo info(file);
  // With caching off, each call asks the file system again.
  info.setCaching(false);
  if (!info.exists()) return QStringLiteral("-");
  return QStringLiteral("%1 %2 %3")
      .arg(info.size())
      .arg(info.lastModified().toMSecsSinceEpoch())
      .arg(info.metadataChangeTime().toMSecsSinceEpoch());
}

}  // namespace db

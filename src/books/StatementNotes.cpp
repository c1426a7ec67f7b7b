/*
 * Loads and saves the balance-sheet notes text. load() tries the department's file first, then the
 * template, each read through readFile(), which hands the bytes to decode(). save() encodes to
 * CP932 and writes through QSaveFile, so the target changes only when commit() succeeds.
 * representable() lets the editor check that a text survives the CP932 round trip before saving
 * it.
 */
#include "books/StatementNotes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/db/Cp932.h"

namespace books::statementnotes {

QString filePath(const QString& dataPath, const QString& departmentCode) {
  return dataPath + QStringLiteral("cyuki") + departmentCode + QStringLiteral(".txt");
}

QString templatePath(const QString& homeDir) { return homeDir + QStringLiteral("/cyuki.txt"); }

QString decode(const QByteArray& bytes) {
  // encodingForData only recognises a byte-order mark. Without one it returns nothing, and the
  // bytes are read as CP932.
  if (const auto encoding = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*encoding);  // drops the byte-order mark
    return decoder.decode(bytes);
  }
  return cp932::decode(bytes);
}

namespace {
bool readFile(const QString& path, QString& text) {
  // A missing path or a directory returns false, so load() falls through to the template and then
  // to an empty text.
  if (!QFileInfo(path).isFile()) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  text = decode(f.readAll());
  return true;
}
}  // namespace

QString load(const QString& file, const QString& templateFile) {
  QString text;
  if (readFile(file, text)) return text;
  if (readFile(templateFile, text)) return text;
  return QString();
}

bool representable(const QString& text) {
  const QString normalized = cp932::normalize(text);
  // A character CP932 cannot hold comes back different after encode and decode, so the comparison
  // fails.
  return cp932::decode(cp932::encode(normalized)) == normalized;
}

QString save(const QString& file, const QString& text) {
  QSaveFile out(file);
  // The && chain stops at the first failure, and commit() runs only after a successful open and
  // write. An uncommitted QSaveFile leaves the old file in place.
  const bool written =
      out.open(QIODevice::WriteOnly) && out.write(cp932::encode(text)) >= 0 && out.commit();
  if (written) return QString();
  return QStringLiteral("ファイル %1 に書き込めません。").arg(QDir::toNativeSeparators(file));
}

}  // namespace books::statementnotes

#include "platform/db/EnginePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

namespace {

// The suffix SQLite appends for the rollback journal: its file name must fit
// the same limit, and the opening checks that before anything else.
constexpr int kJournalSuffix = 8;  // "-journal"

#ifdef Q_OS_WIN
constexpr int kLimit = 260 - 1;  // MAX_PATH, its terminating null left out
#else
constexpr int kLimit = 512;      // the Unix layer's mxPathname
#endif

// The absolute path with the links of its existing part resolved, as SQLite
// builds it before it opens the file.
QString resolved(const QString& file) {
  QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  QString rest;
  QFileInfo existing(path);
  while (!existing.exists()) {
    const QString parent = existing.absolutePath();
    if (parent == existing.absoluteFilePath()) return path;
    rest = rest.isEmpty() ? existing.fileName() : existing.fileName() + u'/' + rest;
    existing = QFileInfo(parent);
  }
  const QString canonical = existing.canonicalFilePath();
  if (canonical.isEmpty()) return path;
  if (rest.isEmpty()) return canonical;
  return canonical.endsWith(u'/') ? canonical + rest : canonical + u'/' + rest;
}

}  // namespace

int enginePathLimit() { return kLimit - kJournalSuffix; }

int enginePathLimitInWideCharacters() {
#ifdef Q_OS_WIN
  return enginePathLimit();
#else
  return enginePathLimit() / 3;  // a kanji takes three bytes of UTF-8
#endif
}

int enginePathLength(const QString& file) {
  const QString path = resolved(file);
#ifdef Q_OS_WIN
  return int(QDir::toNativeSeparators(path).size());
#else
  return int(QFile::encodeName(path).size());
#endif
}

bool enginePathFits(const QString& file) { return enginePathLength(file) <= enginePathLimit(); }

}  // namespace db

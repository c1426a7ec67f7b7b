/*
 * Keeps track of the new-year working folders by a mark file that holds the key of the program
 * folder they are built for, and removes what an interrupted roll-over left behind. key gives each
 * folder one spelling, so marks, registered folders and the program folder compare as plain
 * strings. registeredFolders reads PathRec and HeadM.PathName1 through 'HM'. clearLeftovers
 * removes or unmarks the folders of one parent, and clearAtStart runs it for the program folder
 * and for the parent of every registered folder.
 */
#include "core/session/UnfinishedYear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "core/storage/DataFolder.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "platform/db/Db.h"

namespace core {
namespace {

const QString kMarkFile = QStringLiteral("rollover.unfinished");

// One spelling per folder, so that two names of the same folder compare equal.
QString key(const QString& folder) {
  const QFileInfo info(folder);
  // canonicalFilePath is empty for a path that does not exist, hence the cleaned absolute path as
  // the fallback.
  QString path =
      info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
  // Windows file names ignore case, so "C:/Data" and "c:/data" must give the same key.
  path = path.toLower();
#endif
  return path;
}

QString markOf(const QString& folder) {
  QFile f(QDir(folder).filePath(kMarkFile));
  // A missing or unreadable mark gives "". As a prefix of any home, that makes isUnmarkedStart
  // treat the folder as an interrupted start.
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).trimmed();
}

// The folders the year list and PathName1 name, resolved.
QStringList registeredFolders(const QString& homeDir) {
  QStringList names;
  // 'HM' not open: the list is empty, so clearLeftovers finds no registered folder.
  if (!db::isOpen(db::HM)) return names;
  namespace pathRec = core::tables::hm::PathRec;
  namespace headM = core::tables::hm::HeadM;
  if (db::tableExists(db::HM, pathRec::kTable.name())) {
    db::Query q(db::HM);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2")
                      .arg(pathRec::データパス名.sql(), pathRec::kTable.sql()));
    while (q.next()) names << q.value(0).toString();
  }
  // PathName1 counts as registered too, so a roll-over stopped after writing it but before
  // unmarking keeps its folder.
  if (db::tableExists(db::HM, headM::kTable.name()))
    names << db::scalar(db::HM, QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                    .arg(headM::PathName1.sql(), headM::kTable.sql()))
                 .toString();
  QStringList folders;
  for (const QString& n : names)
    if (!n.trimmed().isEmpty())
      folders << core::resolve(homeDir, core::withTrailingSeparator(n.trimmed()));
  return folders;
}

// A working folder killed between its creation and the end of its mark: named
// as the roll-over names its working folders, holding nothing but a mark that
// is missing or a cut part of this program folder's.
bool isUnmarkedStart(const QFileInfo& entry, const QString& home) {
  // The six characters are the XXXXXX that QTemporaryDir fills in for workingFolderTemplate's
  // pattern, after the hidden-sibling dot.
  static const QRegularExpression name(QStringLiteral("^\\..+-rollover-[A-Za-z0-9]{6}$"));
  if (!name.match(entry.fileName()).hasMatch()) return false;
  const QStringList inside =
      QDir(entry.absoluteFilePath())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (inside.isEmpty()) return true;
  // Any entry besides the mark keeps the folder. A mark cut short holds a prefix of the home key,
  // so for the home key "/home/u/kaikei" a mark "/home/u/ka" counts.
  if (inside != QStringList{kMarkFile}) return false;
  return home.startsWith(markOf(entry.absoluteFilePath()));
}

}  // namespace

QString workingFolderTemplate(const QString& target) {
  const QFileInfo info(QDir::cleanPath(target));
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
         QStringLiteral("-rollover-XXXXXX");
}

bool mark(const QString& folder, const QString& homeDir) {
  QFile f(QDir(folder).filePath(kMarkFile));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray text = key(homeDir).toUtf8();
  // A short write or a failed flush returns false. The mark may then be a cut prefix, which
  // isUnmarkedStart recognises.
  return f.write(text) == text.size() && f.flush();
}

bool unmark(const QString& folder) {
  const QString file = QDir(folder).filePath(kMarkFile);
  // A missing mark counts as removed, so unmark can run twice.
  return !QFileInfo::exists(file) || QFile::remove(file);
}

bool isMarked(const QString& folder) { return QFileInfo::exists(QDir(folder).filePath(kMarkFile)); }

int clearLeftovers(const QString& homeDir, const QString& parent) {
  const QDir dir(parent);
  // A parent that no longer exists has nothing to remove.
  if (!dir.exists()) return 0;
  const QString home = key(homeDir);
  QSet<QString> registered;
  for (const QString& f : registeredFolders(homeDir)) registered.insert(key(f));
  int removed = 0;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& entry : entries) {
    const QString folder = entry.absoluteFilePath();
    if (isUnmarkedStart(entry, home)) {
      if (QDir(folder).removeRecursively()) ++removed;
      continue;
    }
    // Only a mark equal to this home's key counts; folders marked for other program folders are
    // left alone.
    if (!isMarked(folder) || markOf(folder) != home) continue;
    // A registered folder was already renamed and written into the list, so it only loses its
    // mark. A failed unmark is ignored and is retried at the next start.
    if (registered.contains(key(folder))) {
      unmark(folder);
    } else if (QDir(folder).removeRecursively()) {
      ++removed;
    }
  }
  return removed;
}

void clearAtStart(const QString& homeDir) {
  try {
    // The set merges parents that several registered folders share, and the program folder is
    // searched as well.
    QSet<QString> parents{key(homeDir)};
    for (const QString& f : registeredFolders(homeDir))
      parents.insert(key(QFileInfo(QDir::cleanPath(f)).absolutePath()));
    for (const QString& parent : parents) clearLeftovers(homeDir, parent);
  } catch (const db::DbError&) {
    // The start-up reports a program folder it cannot read at its next step.
  }
}

}  // namespace core

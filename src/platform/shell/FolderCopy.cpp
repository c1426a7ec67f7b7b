/*
 * Builds folder copies in two passes: plan walks the resolved source into a list of folders and
 * files, then copyFolderInto makes every folder and copies each file through copyFile. copyFile
 * sends SQLite files to copyDatabase, which snapshots into a .partial file, checks it and renames
 * it over the target; other files go to QFile::copy. Paths are compared after resolvedPath, so
 * links and a destination not yet made are judged by where they really lead. Error messages are
 * kept per thread in copyError, where the first one stays, and copyFolderInto clears it when it
 * starts.
 */
#include "platform/shell/FolderCopy.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <QSqlError>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace shell {

namespace {

// Paths and sidecar names are compared without case on Windows and with case elsewhere.
constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

const char* const kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

// Judges by name alone: any file ending in -journal, -wal or -shm is left out of a folder copy,
// whether or not a database sits beside it.
bool isSidecar(const QString& name) {
  for (const char* suffix : kSidecarSuffixes)
    if (name.endsWith(QLatin1String(suffix), kPathCase)) return true;
  return false;
}

// Absolute path with symbolic links resolved as far as the path exists.
QString resolvedPath(const QString& path) {
  QString existing = QDir::cleanPath(QDir(path).absolutePath());
  QStringList missing;
  // Climbs to the nearest existing ancestor, canonicalises that and puts the missing names back.
  // With /t/link pointing to /d, the path /t/link/new/x becomes /d/new/x even though new does not
  // exist yet.
  while (!QFileInfo::exists(existing)) {
    const QFileInfo info(existing);
    const QString parent = info.path();
    // The root's parent is the root itself, so the walk stops there instead of looping.
    if (parent == existing) break;
    missing.prepend(info.fileName());
    existing = parent;
  }
  QString base = QFileInfo(existing).canonicalFilePath();
  // When canonicalisation yields nothing, the cleaned ancestor is kept as it is.
  if (base.isEmpty()) base = existing;
  return QDir::cleanPath(missing.isEmpty() ? base : base + QLatin1Char('/') + missing.join('/'));
}

bool sameOrInside(const QString& path, const QString& folder) {
  if (path.compare(folder, kPathCase) == 0) return true;
  // The trailing slash keeps a sibling with a longer name out: /a/bc is not inside /a/b.
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  return path.startsWith(prefix, kPathCase);
}

// Removes a file together with the journal files SQLite would pair with it:
// a stale hot journal next to a fresh copy would be rolled back into it.
bool removeWithSidecars(const QString& path) {
  for (const char* suffix : kSidecarSuffixes) QFile::remove(path + QLatin1String(suffix));
  // Also true when the file was never there; whether the sidecars were removed is not checked.
  return !QFileInfo::exists(path) || QFile::remove(path);
}

// Each thread keeps its own message. failedWith keeps the first one until resetCopyError clears
// it.
thread_local QString copyError;

void failedWith(const QString& error) {
  if (copyError.isEmpty()) copyError = error;
}

// Every QSqlDatabase connection needs a distinct name, and the atomic counter keeps names distinct
// across threads.
QString newConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("shell-copy-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool snapshot(const QString& source, const QString& target) {
  const QString name = newConnectionName();
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(source);
    // The busy timeout lets the snapshot wait up to ten seconds for a writer's lock before it
    // fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
    if (db.open()) {
      QSqlQuery q(db);
      // VACUUM INTO writes a new database file from a single read transaction, so the copy is
      // consistent while others write.
      ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
      q.addBindValue(target);
      ok = ok && q.exec();
      if (!ok) failedWith(q.lastError().databaseText());
    } else {
      failedWith(db.lastError().databaseText());
    }
    // The handle is closed and leaves scope inside the inner block before removeDatabase runs, so
    // the connection is no longer in use when it is removed.
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

bool databaseIsSound(const QString& path, DatabaseCheck check) {
  const QString name = newConnectionName();
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      // Sound only when the check returns exactly one row reading ok. A reported problem, a failed
      // query or a database that will not open all give false, and no error text is recorded here.
      ok = q.exec(check == DatabaseCheck::Quick ? QStringLiteral("PRAGMA quick_check")
                                                : QStringLiteral("PRAGMA integrity_check")) &&
           q.next() && q.value(0).toString() == QLatin1String("ok") && !q.next();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

namespace {

// The plan is gathered before anything is written. This way every folder exists before the first
// file, and the folder list can be walked backwards at the end.
struct Plan {
  QList<QPair<QString, QString>> folders;  // source, target to create, parents first
  QList<QPair<QString, QString>> files;    // source, target
};

// Recurses in name order. Links to folders are neither followed nor copied. A link to a file is
// listed and later copied as the file it leads to.
void plan(const QString& sourceDir, const QString& targetDir, Plan& out) {
  out.folders.append({sourceDir, targetDir});
  const QFileInfoList entries = QDir(sourceDir).entryInfoList(
      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString target = targetDir + QLatin1Char('/') + entry.fileName();
    if (entry.isDir()) {
      if (!entry.isSymLink()) plan(entry.filePath(), target, out);
    } else if (!isSidecar(entry.fileName())) {
      out.files.append({entry.filePath(), target});
    }
  }
}

}  // namespace

QString folderCopyTarget(const QString& source, const QString& destination) {
  // The source's name comes from its cleaned absolute path, so a trailing slash does not change
  // it: /d/src/ into /out gives /out/src.
  return resolvedPath(destination) + QLatin1Char('/') +
         QDir(QDir::cleanPath(QDir(source).absolutePath())).dirName();
}

bool copyWouldNestInSource(const QString& source, const QString& destination) {
  // Both sides are resolved, so a destination reached through a link into the source is caught
  // too.
  return sameOrInside(resolvedPath(folderCopyTarget(source, destination)), resolvedPath(source));
}

bool isSqliteFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Compares the 16-byte header including its terminating zero. A file that cannot be opened, or
  // is shorter than the header, is not a database.
  return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool copyDatabase(const QString& source, const QString& target, DatabaseCheck check) {
  const QString partial = target + QStringLiteral(".partial");
  // VACUUM INTO refuses a target that already holds data, so a leftover partial file from an
  // earlier attempt is cleared first.
  removeWithSidecars(partial);
  if (!snapshot(source, partial) || !databaseIsSound(partial, check)) {
    // A failed snapshot or check leaves the old target untouched.
    removeWithSidecars(partial);
    return false;
  }
  // The target and its journals are removed first: QFile::rename does not replace an existing
  // file, and a stale journal would be applied to the fresh copy.
  if (!removeWithSidecars(target) || !QFile::rename(partial, target)) {
    QFile::remove(partial);
    return false;
  }
  return true;
}

QString lastCopyError() { return copyError; }

void resetCopyError() { copyError.clear(); }

bool keepAccess(const QString& source, const QString& target) {
#ifdef Q_OS_UNIX
  // The group first: a change of group clears the set-group-id bit, which
  // the mode then sets again.
  struct stat from {};
  const QByteArray to = QFile::encodeName(target);
  if (::stat(QFile::encodeName(source).constData(), &from) != 0) return false;
  const bool group = ::chown(to.constData(), static_cast<uid_t>(-1), from.st_gid) == 0;
  // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits
  // of st_mode.
  const bool mode = ::chmod(to.constData(), from.st_mode & 07777) == 0;
  return group && mode;
#else
  // Elsewhere only the permission flags that Qt knows are carried over, and groups are not
  // touched.
  return QFile::setPermissions(target, QFile::permissions(source));
#endif
}

bool copyFile(const QString& source, const QString& target) {
  return copyFile(source, target, DatabaseCheck::Full);
}

bool copyFile(const QString& source, const QString& target, DatabaseCheck check) {
  if (!QFileInfo(source).isFile()) return false;
  // Copying a file onto itself is refused, because removing the target would destroy the source.
  // Resolving both paths makes a link to the source count as the source.
  if (resolvedPath(source).compare(resolvedPath(target), kPathCase) == 0) return false;
  if (isSqliteFile(source)) return copyDatabase(source, target, check);
  // QFile::copy never overwrites, so an existing target is removed first.
  if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
  QFile file(source);
  if (file.copy(target)) return true;
  failedWith(file.errorString());
  return false;
}

bool copyFolderInto(const QString& source, const QString& destination,
                    const CopyProgress& progress) {
  resetCopyError();
  const QFileInfo sourceInfo(source);
  // A root folder has no name of its own to place inside the destination.
  if (!sourceInfo.isDir() || QDir(resolvedPath(source)).isRoot()) return false;
  if (copyWouldNestInSource(source, destination)) return false;

  Plan work;
  // The plan walks the resolved source, while the target keeps the source's name as given.
  plan(resolvedPath(source), folderCopyTarget(source, destination), work);
  // A folder that cannot be made stops the copy before any file is copied, and no error message is
  // set.
  for (const auto& folder : work.folders)
    if (!QDir().mkpath(folder.second)) return false;

  bool ok = true;
  const int total = int(work.files.size());
  int done = 0;
  for (const auto& [from, to] : work.files) {
    // A failed file does not stop the others. Access is carried over only to copied files, and a
    // failure there does not affect the result.
    if (copyFile(from, to))
      keepAccess(from, to);
    else
      ok = false;
    // Every file tried counts, failed or not, so done always reaches total.
    if (progress) progress(++done, total);
  }
  // The folders last, the deepest first: a folder the source keeps read-only
  // took its files before.
  for (auto it = work.folders.crbegin(); it != work.folders.crend(); ++it)
    keepAccess(it->first, it->second);
  return ok;
}

bool syncFolderEntries(const QString& folder) {
#ifdef Q_OS_UNIX
  // fsync on the folder's own descriptor writes its entries, so a rename into the folder is on
  // disk once this returns true.
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
#else
  Q_UNUSED(folder);
  return true;
#endif
}

}  // namespace shell

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db {
namespace {

QHash<QString, QString>& folders() {
  static QHash<QString, QString> map;
  return map;
}

QHash<QString, quint64>& openings() {
  static QHash<QString, quint64> map;
  return map;
}

QString sqlError(const QSqlDatabase& d) {
  const QSqlError e = d.lastError();
  return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// A new work file, whoever creates it, gets large pages. (The page size of an
// existing file stays as it is.) The work journal has a file of its own now,
// and the engine's small pages would make the opening's rebuilding of the work
// tables cheaper, but measured at a million lines the first ledger after a
// trial balance then took about a quarter more processor time. Deleted
// rows of the work files are cleared within their pages but freed pages are not
// overwritten (secure_delete FAST rather than the library's full setting): the
// work accounts' tables are dropped and rebuilt by every computation, and
// overwriting their pages cost as much as writing them.
bool applyPragmas(const QString& connection, const QString& fileName, bool fullSync,
                  QString* error) {
  Query q(connection);
  if ((fileName == fileNameOf(WWW) && !q.exec(QStringLiteral("PRAGMA page_size=65536"))) ||
      !q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) ||
      (fullSync && !q.exec(QStringLiteral("PRAGMA synchronous=FULL"))) ||
      (fileName == fileNameOf(WWW) && !q.exec(QStringLiteral("PRAGMA secure_delete=FAST")))) {
    if (error) *error = q.error();
    return false;
  }
  return true;
}

bool openFile(QSqlDatabase& d, const QString& folder, const QString& fileName, bool readOnly,
              QString* error) {
  if (!readOnly && !QDir().mkpath(folder)) {
    if (error)
      *error = QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  const QString file = QDir(folder).filePath(fileName);
  if (readOnly && !QFileInfo::exists(file)) {
    if (error) *error = QStringLiteral("no database file %1").arg(QDir::toNativeSeparators(file));
    return false;
  }
  d.setDatabaseName(file);
  d.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
  if (!d.open()) {
    if (error) *error = sqlError(d);
    return false;
  }
  return true;
}

QString journalAlias() { return quoteId(kJournalSchema); }

void removeFileAndJournal(const QString& file) {
  QFile::remove(file);
  QFile::remove(file + QStringLiteral("-journal"));
}

// Removes files on a thread of its own: giving back the pages of a large
// file takes the system a while, and nothing waits for it.
void removeOnThread(std::vector<std::filesystem::path> files) {
  if (files.empty()) return;
  std::thread([files = std::move(files)] {
    for (const std::filesystem::path& p : files) {
      std::error_code ignored;
      std::filesystem::remove(p, ignored);
    }
  }).detach();
}

// Attaches a file that is never synced (the journal file, the scratch file)
// under a schema name. Its first page is read at once (which also rolls back
// what a killed write left half done): a file that is not a readable database
// is removed and an empty one attached instead.
bool attachUnsyncedFile(const QString& connection, const QString& schemaName, const QString& file,
                        QString* error) {
  QString e;
  const QString alias = quoteId(schemaName);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const QString schema = alias + u'.';
    if (tryExec(connection, QStringLiteral("ATTACH DATABASE ? AS ") + alias, {file}, &e) &&
        tryExec(connection, QStringLiteral("PRAGMA %1page_size=65536").arg(schema), {}, &e) &&
        tryExec(connection, QStringLiteral("SELECT COUNT(*) FROM %1sqlite_master").arg(schema), {},
                &e) &&
        tryExec(connection, QStringLiteral("PRAGMA %1journal_mode=DELETE").arg(schema), {}, &e) &&
        tryExec(connection, QStringLiteral("PRAGMA %1synchronous=OFF").arg(schema), {}, &e))
      return true;
    tryExec(connection, QStringLiteral("DETACH DATABASE ") + alias);
    removeFileAndJournal(file);
  }
  if (error) *error = QStringLiteral("cannot attach %1: %2").arg(QDir::toNativeSeparators(file), e);
  return false;
}

bool attachJournalFile(const QString& connection, const QString& file, QString* error) {
  return attachUnsyncedFile(connection, kJournalSchema, file, error);
}

// The scratch file of a work folder attached empty. What the last binding
// left, with its rollback journal, is renamed at once and removed on a thread
// of its own. (A rename replaces what an earlier removal, cut short, left
// under the name.)
bool attachEmptyScratchFile(const QString& connection, const QString& folder, QString* error) {
  namespace fs = std::filesystem;
  const QString file = QDir(folder).filePath(kScratchFile);
  std::vector<fs::path> aside;
  for (const QString& name : {file, file + QStringLiteral("-journal")}) {
    const fs::path path(name.toStdU16String());
    const fs::path old((name + QStringLiteral(".old")).toStdU16String());
    std::error_code failed;
    if (fs::exists(path, failed)) {
      fs::rename(path, old, failed);
      if (failed) fs::remove(path, failed);  // in place when it cannot be renamed
      if (failed) {
        if (error) *error = QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(name));
        return false;
      }
    }
    if (fs::exists(old, failed)) aside.push_back(old);
  }
  removeOnThread(std::move(aside));
  // Its page cache is bounded again once its pages are large: the library's
  // bound of 2,000 KB, turned into pages of the default size at the attach,
  // would hold 500 pages of 64 KB, and a ledger written into the file would
  // stay in new memory until the commit instead of going on to the file.
  return attachUnsyncedFile(connection, kScratchSchema, file, error) &&
         tryExec(connection,
                 QStringLiteral("PRAGMA %1.cache_size=-2000").arg(quoteId(kScratchSchema)), {},
                 error);
}

}  // namespace

QString fileNameOf(const QString& connection) {
  if (connection == HM) return QStringLiteral("program.db");
  if (connection == AAA) return QStringLiteral("data.db");
  if (connection == WWW) return QStringLiteral("work.db");
  return QString();
}

QString folderPath(const QString& folder) {
  QString p = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
  if (!p.endsWith(QDir::separator())) p += QDir::separator();
  return p;
}

bool bindFolder(const QString& connection, const QString& folder, QString* error) {
  const QString fileName = fileNameOf(connection);
  if (fileName.isEmpty()) {
    if (error) *error = QStringLiteral("unknown database %1").arg(connection);
    return false;
  }
  closeConnection(connection);
  QSqlDatabase d = QSqlDatabase::contains(connection)
                       ? QSqlDatabase::database(connection, false)
                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  const QString path = folderPath(folder);
  if (!openFile(d, path, fileName, false, error)) return false;
  if (!applyPragmas(connection, fileName, connection == AAA, error) ||
      (connection == WWW &&
       (!attachJournalFile(connection, QDir(path).filePath(kJournalFile), error) ||
        !attachEmptyScratchFile(connection, path, error)))) {
    d.close();
    return false;
  }
  folders().insert(connection, path);
  static quint64 serial = 0;
  openings().insert(connection, ++serial);
  return true;
}

QString folderOf(const QString& connection) { return folders().value(connection); }

quint64 openingOf(const QString& connection) { return openings().value(connection); }

void closeConnection(const QString& connection) {
  folders().remove(connection);
  openings().remove(connection);
  detail::resetTransactionDepth(connection);
  if (QSqlDatabase::contains(connection)) QSqlDatabase::database(connection, false).close();
}

QSqlDatabase database(const QString& connection) {
  return QSqlDatabase::database(connection, false);
}

bool isOpen(const QString& connection) {
  return QSqlDatabase::contains(connection) && QSqlDatabase::database(connection, false).isOpen();
}

QString quoteId(QStringView identifier) {
  QString s = identifier.toString();
  s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString indexName(QStringView table, QStringView index) {
  return table.toString() + QLatin1Char('_') + index.toString();
}

QString attachedFile(const QString& connection, const QString& schema) {
  if (!isOpen(connection)) return QString();
  return scalar(connection, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"),
                {schema})
      .toString();
}

// --- AttachedFile ---

AttachedFile::AttachedFile(const QString& connection, const QString& schema, const QString& file)
    : connection_(connection), schema_(schema) {
  if (inTransaction(connection))
    throw DbError(QStringLiteral("cannot attach within a transaction"));
  QString error;
  if (!tryExec(connection, QStringLiteral("ATTACH DATABASE ? AS ") + quoteId(schema), {file},
               &error))
    throw DbError(
        QStringLiteral("cannot attach %1: %2").arg(QDir::toNativeSeparators(file), error));
  if (!tryExec(connection, QStringLiteral("PRAGMA %1journal_mode=DELETE").arg(prefix()), {},
               &error) ||
      !tryExec(connection, QStringLiteral("PRAGMA %1synchronous=FULL").arg(prefix()), {}, &error)) {
    tryExec(connection, QStringLiteral("DETACH DATABASE ") + quoteId(schema));
    throw DbError(
        QStringLiteral("cannot attach %1: %2").arg(QDir::toNativeSeparators(file), error));
  }
}

QString AttachedFile::prefix() const { return quoteId(schema_) + QLatin1Char('.'); }

AttachedFile::~AttachedFile() {
  tryExec(connection_, QStringLiteral("DETACH DATABASE ") + quoteId(schema_));
}

bool AttachedFile::hasTable(const QString& table) const {
  return scalar(connection_,
                QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE type = 'table' AND name = ? "
                               "COLLATE NOCASE")
                    .arg(prefix()),
                {table})
      .isValid();
}

// --- FreshJournalFile ---

namespace {

// The journal file `file`, detached from the connection, replaced by
// `newFile` and attached again. Throws DbError when the new file cannot be put
// in place (the old one is then attached again).
void putInPlaceAndAttach(const QString& connection, const QString& file, const QString& newFile,
                         const QString& keepAs = QString()) {
  QString error;
  // Nothing holds the old file now; a rollback journal of it would belong to
  // another file once the new one has its name.
  QFile::remove(file + QStringLiteral("-journal"));
  // The old file is moved aside and removed on a thread of its own: giving
  // back the pages of a large file takes the system a while. A file to be
  // kept is moved to its new name instead.
  namespace fs = std::filesystem;
  const fs::path target(file.toStdU16String());
  const fs::path aside(
      (keepAs.isEmpty() ? file + QStringLiteral(".old") : keepAs).toStdU16String());
  std::error_code failed;
  fs::remove(aside, failed);
  bool movedAside = false;
  if (fs::exists(target, failed)) {
    fs::rename(target, aside, failed);
    movedAside = !failed;
  }
  std::error_code renameFailed;
  fs::rename(fs::path(newFile.toStdU16String()), target, renameFailed);
  if (renameFailed) {
    QFile::remove(newFile);
    if (movedAside) fs::rename(aside, target, failed);
  } else if (movedAside && keepAs.isEmpty()) {
    removeOnThread({aside});
  }
  if (!attachJournalFile(connection, file, &error)) throw DbError(error);
  if (renameFailed)
    throw DbError(QStringLiteral("cannot rename %1: %2")
                      .arg(QDir::toNativeSeparators(newFile),
                           QString::fromStdString(renameFailed.message())));
}

}  // namespace

FreshJournalFile::FreshJournalFile(const QString& connection) : connection_(connection) {
  if (!isOpen(connection) || inTransaction(connection)) return;
  file_ = attachedFile(connection, kJournalSchema);
  if (file_.isEmpty()) return;
  newFile_ = file_ + QStringLiteral(".new");
  if (!tryExec(connection, QStringLiteral("DETACH DATABASE ") + journalAlias())) return;
  removeFileAndJournal(newFile_);
  const QString schema = journalAlias() + u'.';
  // Large pages, written once (the table, then its indexes from the rows),
  // with neither rollback journal nor syncs. The cache is kept small: pages
  // go on to the file as it fills, which costs less than keeping the whole
  // file in new memory first.
  active_ =
      tryExec(connection, QStringLiteral("ATTACH DATABASE ? AS ") + journalAlias(), {newFile_}) &&
      tryExec(connection, QStringLiteral("PRAGMA %1page_size=65536").arg(schema)) &&
      tryExec(connection, QStringLiteral("PRAGMA %1journal_mode=OFF").arg(schema)) &&
      tryExec(connection, QStringLiteral("PRAGMA %1synchronous=OFF").arg(schema)) &&
      tryExec(connection, QStringLiteral("PRAGMA %1cache_size=32").arg(schema));
  if (!active_) restore();
}

FreshJournalFile::~FreshJournalFile() {
  if (active_) restore();
}

void FreshJournalFile::restore() {
  active_ = false;
  tryExec(connection_, QStringLiteral("DETACH DATABASE ") + journalAlias());
  QFile::remove(newFile_);
  attachJournalFile(connection_, file_, nullptr);
}

void FreshJournalFile::commit(const QString& keepAs) {
  if (!active_) return;
  active_ = false;
  // A statement still reading it keeps the new file attached under its own
  // name: its rows are the right ones, and the next build starts from there.
  QString error;
  if (!tryExec(connection_, QStringLiteral("DETACH DATABASE ") + journalAlias(), {}, &error))
    throw DbError(
        QStringLiteral("cannot detach %1: %2").arg(QDir::toNativeSeparators(newFile_), error));
  putInPlaceAndAttach(connection_, file_, newFile_, keepAs);
}

bool adoptJournalFile(const QString& connection, const QString& builtFile) {
  if (!isOpen(connection) || inTransaction(connection)) return false;
  const QString file = attachedFile(connection, kJournalSchema);
  if (file.isEmpty() || !QFileInfo::exists(builtFile)) return false;
  if (!tryExec(connection, QStringLiteral("DETACH DATABASE ") + journalAlias())) return false;
  putInPlaceAndAttach(connection, file, builtFile);
  return true;
}

// --- FolderConnection ---

FolderConnection FolderConnection::open(const QString& folder, Mode mode, QString* error,
                                        const QString& fileName) {
  static std::atomic<int> serial{0};
  FolderConnection c;
  const QString name = QStringLiteral("FOLDER_%1").arg(++serial);
  const QString path = folderPath(folder);
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!openFile(d, path, fileName, mode == ReadOnly, error)) {
      d = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      return c;
    }
  }
  c.name_ = name;
  c.folder_ = path;
  if (mode == ReadWrite && !applyPragmas(name, fileName, false, error)) c.close();
  return c;
}

FolderConnection::FolderConnection(FolderConnection&& other) noexcept
    : name_(std::move(other.name_)), folder_(std::move(other.folder_)) {
  other.name_.clear();
}

FolderConnection& FolderConnection::operator=(FolderConnection&& other) noexcept {
  if (this != &other) {
    close();
    name_ = std::move(other.name_);
    folder_ = std::move(other.folder_);
    other.name_.clear();
  }
  return *this;
}

FolderConnection::~FolderConnection() { close(); }

void FolderConnection::close() {
  if (name_.isEmpty()) return;
  detail::resetTransactionDepth(name_);
  {
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    d.close();
  }
  QSqlDatabase::removeDatabase(name_);
  name_.clear();
  folder_.clear();
}

// --- ThreadConnection ---

ThreadConnection::ThreadConnection() {
  static std::atomic<int> serial{0};
  name_ = QStringLiteral("THREAD_%1").arg(++serial);
  QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  d.setDatabaseName(QStringLiteral(":memory:"));
  open_ = d.open();
}

ThreadConnection::~ThreadConnection() {
  detail::resetTransactionDepth(name_);
  {
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    d.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

}  // namespace db

// Named databases bound to folders: 'HM' (program folder, program.db), 'AAA'
// (data folder, data.db) and 'WWW' (work folder, work.db), plus separate
// connections to another folder's data.db. Also identifier quoting and the
// <table>_<index> naming of indexes (index names are global in a database file).
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace db {

inline const QString HM = QStringLiteral("HM");    // program folder
inline const QString AAA = QStringLiteral("AAA");  // data folder
inline const QString WWW = QStringLiteral("WWW");  // work folder

// File name of a named database inside its folder ("program.db", "data.db",
// "work.db"); empty for any other name.
QString fileNameOf(const QString& connection);

// Binds a named database to a folder: closes the connection and reopens it on the
// folder's file, creating the folder and the file when missing. Rollback journal
// (never WAL); synchronous=FULL on 'AAA'. 'WWW' also gets the work folder's
// journal file and an empty scratch file attached (see below). On failure
// returns false with the error text and leaves the connection closed.
bool bindFolder(const QString& connection, const QString& folder, QString* error = nullptr);

// The work folder's second file, journal.db, attached to 'WWW' as the schema
// "journal": it holds what every computation builds afresh (the work journal),
// so that work.db, which also holds what the user keeps, never has to be
// rewritten by a computation. Tables in it are found by their bare names. It
// keeps a rollback journal, so a killed write leaves it as it was, but it is
// never synced to the disk: a power cut can only cost figures that the next
// computation builds again. A file that cannot be read as a database is
// removed and an empty one takes its place.
inline const QString kJournalSchema = QStringLiteral("journal");
inline const QString kJournalFile = QStringLiteral("journal.db");

// The work folder's third file, scratch.db, attached to 'WWW' as the schema
// "scratch": the rows a screen or a print fills to show and fills afresh each
// time (the ledgers, the consumption tax's tables), which work.db would sync
// at every commit. It keeps a
// rollback journal but is never synced, and it lasts only while the folder is
// bound: binding the work folder removes it (and whatever a killed program or
// a power cut left in it) and attaches an empty one. Tables in it are found
// by their bare names; runScript creates them there when given the schema.
inline const QString kScratchSchema = QStringLiteral("scratch");
inline const QString kScratchFile = QStringLiteral("scratch.db");

// The file of an attached schema of a connection ("" when not attached).
QString attachedFile(const QString& connection, const QString& schema);

// A journal file built afresh for 'WWW' instead of being rewritten in place.
// The constructor, outside any transaction of the connection, detaches the
// current file and attaches an empty "journal.db.new" in its place under the
// same schema, written without rollback journal and without syncs (nothing in
// it counts until commit()). commit() detaches it, renames it over journal.db
// and attaches that again. Without commit (an error, a killed program) the new
// file is thrown away and the old one is attached again; the next build also
// removes a new file a killed program left behind. When the connection is in
// a transaction or the current file cannot be detached, active() is false and
// nothing has changed: the caller writes in place.
class FreshJournalFile {
 public:
  explicit FreshJournalFile(const QString& connection);
  ~FreshJournalFile();
  FreshJournalFile(const FreshJournalFile&) = delete;
  FreshJournalFile& operator=(const FreshJournalFile&) = delete;

  bool active() const { return active_; }
  const QString& file() const { return file_; }  // the journal file it replaces
  // Throws DbError when the new file cannot be put in place. The file it
  // replaces is removed, or moved to keepAs when that is given.
  void commit(const QString& keepAs = QString());

 private:
  void restore();

  QString connection_;
  QString file_;     // journal.db
  QString newFile_;  // journal.db.new
  bool active_ = false;
};

// A complete journal file written elsewhere (by a connection of another
// thread, now closed) put in place of the one attached to the connection and
// attached instead, as FreshJournalFile::commit() puts its own. False, with
// nothing changed, when the connection is in a transaction or its file cannot
// be detached; throws DbError when the file cannot be put in place.
bool adoptJournalFile(const QString& connection, const QString& builtFile);

// Another database file attached to a connection under a schema name while
// the handle lives, with a rollback journal and full syncs, so that one
// transaction of the connection writes both files all or nothing: SQLite
// commits the two through one super-journal, and a program killed midway
// leaves hot journals that roll both back when the files are next read.
// Attach outside any transaction of the connection. The constructor throws
// DbError when the file cannot be attached; the destructor detaches it.
class AttachedFile {
 public:
  AttachedFile(const QString& connection, const QString& schema, const QString& file);
  ~AttachedFile();
  AttachedFile(const AttachedFile&) = delete;
  AttachedFile& operator=(const AttachedFile&) = delete;

  // "schema".
  QString prefix() const;
  // The table exists in the attached file.
  bool hasTable(const QString& table) const;

 private:
  QString connection_;
  QString schema_;
};

// The folder a named database is bound to, with native separators and a trailing
// separator; empty when not bound.
QString folderOf(const QString& connection);

// Closes a named connection (binding again reopens it).
void closeConnection(const QString& connection);

// A number of the connection's current opening, new at every binding (0 while
// it is not bound): what was read on an earlier opening, say PRAGMA
// data_version or total_changes(), says nothing of this one.
quint64 openingOf(const QString& connection);

// The QSqlDatabase of a connection name (not opened if closed).
QSqlDatabase database(const QString& connection);
bool isOpen(const QString& connection);

// "name" with every inner '"' doubled: quoteId(u"科目名") == "\"科目名\"".
QString quoteId(QStringView identifier);

// Index name "<table>_<index>" (unquoted).
QString indexName(QStringView table, QStringView index);

// Folder path with native separators and one trailing separator.
QString folderPath(const QString& folder);

// A separate connection to another folder's database file, with a connection name
// of its own; closed and removed when the handle is destroyed.
//   auto other = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly, &err);
//   if (other.isOpen()) db::Query q(other.name()); ...
class FolderConnection {
 public:
  enum Mode {
    ReadOnly,  // the file must exist; nothing can be written
    ReadWrite  // creates the folder and the file when missing
  };

  FolderConnection() = default;
  static FolderConnection open(const QString& folder, Mode mode, QString* error = nullptr,
                               const QString& fileName = QStringLiteral("data.db"));
  FolderConnection(FolderConnection&& other) noexcept;
  FolderConnection& operator=(FolderConnection&& other) noexcept;
  FolderConnection(const FolderConnection&) = delete;
  FolderConnection& operator=(const FolderConnection&) = delete;
  ~FolderConnection();

  bool isOpen() const { return !name_.isEmpty(); }
  QString name() const { return name_; }  // connection name for Query and the helpers
  QString folder() const { return folder_; }
  void close();

 private:
  QString name_;
  QString folder_;
};

// A connection for the calling thread alone (a worker thread, say) to an
// empty database in memory, to which the files it works on are attached;
// under a name of its own, closed and removed when the handle is destroyed,
// on the same thread.
class ThreadConnection {
 public:
  ThreadConnection();
  ~ThreadConnection();
  ThreadConnection(const ThreadConnection&) = delete;
  ThreadConnection& operator=(const ThreadConnection&) = delete;

  bool isOpen() const { return open_; }
  const QString& name() const { return name_; }

 private:
  QString name_;
  bool open_ = false;
};

}  // namespace db

#include "core/storage/DataFileCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "core/services/Clock.h"
#include "core/storage/OpenFailure.h"
#include "core/tables/WWW_DMem.h"
#include "core/tables/WWW_DMemH.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/EnginePath.h"

namespace core {
namespace {

// The work tables the user fills by hand or by use; everything else in the
// work file is computed again.
const QStringList& keptWorkTables() {
  namespace www = core::tables::www;
  static const QStringList tables = {www::WKTBL0::kTable.name(), www::WKTBL1::kTable.name(),
                                     www::TEKIYOU::kTable.name(), www::DMemH::kTable.name(),
                                     www::DMem::kTable.name()};
  return tables;
}

// SQLite's quick check of the whole file, or of one table with its indexes
// (argument "('name')"): "ok", or what is wrong.
QString quickCheck(const QString& connection, const QString& argument = QString()) {
  db::Query q(connection);
  if (!q.exec(QStringLiteral("PRAGMA quick_check") + argument)) return q.error();
  QStringList problems;
  while (q.next()) problems << q.value(0).toString();
  if (!q.error().isEmpty()) problems << q.error();
  if (problems == QStringList{QStringLiteral("ok")}) return QStringLiteral("ok");
  return problems.isEmpty() ? QStringLiteral("no result") : problems.join(u'\n');
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A data set without its journal, the settings of the program folder and the
// work file of a small department stay below this, and are checked whole.
constexpr qint64 kDefaultWholeCheckLimit = 4 * 1024 * 1024;
qint64 wholeCheckLimit = kDefaultWholeCheckLimit;

// A table with more rows than this (by its greatest rowid) is looked at only
// at its ends by the quick depth.
constexpr qint64 kWholeTableRows = 20000;

QString literal(const QString& text) {
  QString t = text;
  t.replace(u'\'', QStringLiteral("''"));
  return u'\'' + t + u'\'';
}

// Runs a statement through all its rows: "" or what went wrong.
QString readAll(const QString& connection, const QString& sql) {
  db::Query q(connection);
  if (!q.exec(sql)) return q.error();
  while (q.next()) {
  }
  return q.error();
}

// The file's header against its size: a file cut short has fewer pages than
// its header counts. Read after the connection's first statement, which has
// rolled back any hot journal.
QString headerCheck(const QString& filePath) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read the file");
  const QByteArray h = f.read(100);
  if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0")))
    return QStringLiteral("file is not a database");
  const auto be32 = [&](int at) {
    return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) |
           (quint32(quint8(h[at + 2])) << 8) | quint32(quint8(h[at + 3]));
  };
  qint64 pageSize = (quint8(h[16]) << 8) | quint8(h[17]);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
    return QStringLiteral("invalid page size %1").arg(pageSize);
  const quint32 pages = be32(28);
  // The page count in the header holds while it was written by the same change
  // as the change counter.
  if (pages > 0 && be32(24) == be32(92) && f.size() < qint64(pages) * pageSize)
    return QStringLiteral("file is shorter than its %1 pages").arg(pages);
  return QString();
}

// The quick depth of a large file: the header, the schema, SQLite's quick check
// of every table of up to kWholeTableRows rows with its indexes, and of each
// larger table the first and the last entry of its rows and of every index
// (the paths from each root to both ends). "ok", or what is wrong.
// wholeTable: whether a table of this name and greatest rowid is checked whole.
QString endsCheck(const QString& connection, const QString& filePath,
                  const std::function<bool(const QString& table, qint64 rows)>& wholeTable) {
  struct Table {
    QString name;
    QStringList indexes;
  };
  std::vector<Table> tables;
  {
    db::Query q(connection);
    if (!q.exec(QStringLiteral("SELECT \"type\", \"name\", \"tbl_name\" FROM \"sqlite_master\" "
                               "WHERE \"type\" IN ('table', 'index') ORDER BY \"type\" DESC")))
      return q.error();
    while (q.next()) {
      if (q.value(0).toString() == u"table") {
        tables.push_back({q.value(1).toString(), {}});
        continue;
      }
      for (Table& t : tables)
        if (t.name.compare(q.value(2).toString(), Qt::CaseInsensitive) == 0)
          t.indexes << q.value(1).toString();
    }
    if (!q.error().isEmpty()) return q.error();
  }
  if (const QString header = headerCheck(filePath); !header.isEmpty()) return header;
  for (const Table& t : tables) {
    if (t.name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)) continue;
    const QString table = db::quoteId(t.name);
    db::Query size(connection);
    const qint64 rows =
        size.exec(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(table)) && size.next()
            ? size.value(0).toLongLong()
            : 0;
    size.finish();
    if (wholeTable(t.name, rows)) {
      const QString check = quickCheck(connection, QStringLiteral("(%1)").arg(literal(t.name)));
      if (check != QStringLiteral("ok")) return check;
      continue;
    }
    for (const char* order : {"", " DESC"}) {
      QString error = readAll(connection, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid%2 "
                                                         "LIMIT 1")
                                              .arg(table, QLatin1String(order)));
      if (!error.isEmpty()) return error;
      for (const QString& index : t.indexes) {
        QStringList columns;
        db::Query info(connection);
        if (!info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(literal(index))))
          return info.error();
        while (info.next())
          if (!info.value(2).isNull())
            columns << db::quoteId(info.value(2).toString()) + QLatin1String(order);
        if (columns.isEmpty()) continue;  // an index on expressions only
        QStringList selected = columns;
        for (QString& c : selected) c.chop(int(qstrlen(order)));
        error = readAll(connection, QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 ORDER BY %4 "
                                                   "LIMIT 1")
                                        .arg(selected.join(u','), table, db::quoteId(index),
                                             columns.join(u',')));
        if (!error.isEmpty()) return error;
      }
    }
  }
  return QStringLiteral("ok");
}

bool smallTable(const QString&, qint64 rows) { return rows <= kWholeTableRows; }

// The check of a file of the given depth on its open connection. At the quick
// depth a large file has its small tables checked whole, or those wholeTable
// names.
QString checkAt(const QString& connection, const QString& filePath, Depth depth,
                const std::function<bool(const QString&, qint64)>& wholeTable = smallTable) {
  // The check reads each page about once: a few pages of cache are enough, and
  // they spare the connection the new memory of the library's default cache.
  db::tryExec(connection, QStringLiteral("PRAGMA cache_size = 16"));
  if (depth == Depth::Full || QFileInfo(filePath).size() <= wholeCheckLimit)
    return quickCheck(connection);
  return endsCheck(connection, filePath, wholeTable);
}

// Of a large work file the quick depth reads whole what the user keeps in it
// and the small tables; a computed table of more rows, made afresh by the
// computation that uses it, is looked at its ends.
constexpr qint64 kWholeComputedRows = 1000;
bool workTableWhole(const QString& table, qint64 rows) {
  for (const QString& kept : keptWorkTables())
    if (kept.compare(table, Qt::CaseInsensitive) == 0) return rows <= kWholeTableRows;
  return rows <= kWholeComputedRows;
}

}  // namespace

void setWholeCheckLimit(qint64 bytes) {
  wholeCheckLimit = bytes > 0 ? bytes : kDefaultWholeCheckLimit;
}

QStringList foreignObjects(const QString& connection) {
  QStringList found;
  db::Query q(connection);
  q.execOrThrow(QStringLiteral(
      "SELECT \"type\", \"name\" FROM \"sqlite_master\" WHERE \"type\" IN ('trigger', 'view') "
      "ORDER BY \"type\", \"name\""));
  while (q.next()) found << q.value(0).toString() + u' ' + q.value(1).toString();
  return found;
}

Check inspect(const QString& filePath, const QString& requiredTable, Depth depth,
              db::direct::Interrupter* stop) {
  Check result;
  const QFileInfo info(filePath);
  if (!info.exists()) return result;
  if (info.size() == 0) {
    result.verdict = Verdict::NotOurs;
    return result;
  }
  // Damaged only where the check finds damage; a file that cannot be reached
  // is named by its cause.
  const auto failed = [&](const QString& text) {
    result.verdict = isDamageText(text) ? Verdict::Damaged : Verdict::Unusable;
    result.detail = text;
    return result;
  };
  if (!db::enginePathFits(filePath)) return failed(QStringLiteral("cannot read: path too long"));
  QString error;
  auto c = db::FolderConnection::open(info.absolutePath(), db::FolderConnection::ReadWrite, &error,
                                      info.fileName());
  if (!c.isOpen()) return failed(error);
  // Detached before the connection closes, on every way out.
  struct Attached {
    db::direct::Interrupter* stop;
    ~Attached() {
      if (stop) stop->detach();
    }
  } attached{stop};
  if (stop) stop->attach(c.name());
  const QString check = checkAt(c.name(), filePath, depth);
  if (check != QStringLiteral("ok")) return failed(check);
  try {
    if (!db::tableExists(c.name(), requiredTable)) {
      result.verdict = Verdict::NotOurs;
      return result;
    }
    result.foreignObjects = foreignObjects(c.name());
  } catch (const db::DbError& e) {
    return failed(e.message());
  }
  result.verdict = result.foreignObjects.isEmpty() ? Verdict::Sound : Verdict::Foreign;
  return result;
}

QString refusalText(const Check& check, const QString& filePath, bool programEnds) {
  const QString file = shown(filePath);
  switch (check.verdict) {
    case Verdict::Missing:
    case Verdict::Sound:
      break;
    case Verdict::NotOurs:
      return programEnds ? QStringLiteral(
                               "「%1」は、この会計のデータファイルではありませんので、"
                               "終了します。\nファイルをご確認ください。")
                               .arg(file)
                         : QStringLiteral(
                               "「%1」は、この会計のデータファイルではありませんので、"
                               "ご確認ください。")
                               .arg(file);
    case Verdict::Damaged:
      return (programEnds ? QStringLiteral("「%1」が破損していますので、終了します。\n"
                                           "バックアップコピーのファイルで復旧してください。")
                          : QStringLiteral(
                                "データファイル「%1」が破損していますので、開けません。\n"
                                "このファイルには何も書き込んでいません。\n"
                                "バックアップコピーのデータで復旧してください。\n"
                                "開けるデータの破損は、補助作業メニューの「破損ファイルの修復」で"
                                "修復できる場合があります。"))
                 .arg(file) +
             QStringLiteral("\n\n（詳細：%1）").arg(check.detail);
    case Verdict::Unusable:
      return (programEnds ? QStringLiteral("「%1」を開けませんので、終了します。")
                          : QStringLiteral("データファイル「%1」を開けません。"))
                 .arg(file) +
             u'\n' + openFailureLine(check.detail, filePath);
    case Verdict::Foreign:
      return QStringLiteral("「%1」には、この会計が作らないトリガー・ビューがありますので、%2\n%3")
          .arg(file,
               programEnds ? QStringLiteral("終了します。") : QStringLiteral("使用できません。"),
               check.foreignObjects.join(u'\n'));
  }
  return QString();
}

namespace {

QString workFileOf(const QString& workFolder) {
  return QDir(workFolder).filePath(db::fileNameOf(db::WWW));
}
QString journalFileOf(const QString& workFolder) {
  return QDir(workFolder).filePath(db::kJournalFile);
}

// Whether the work file is missing or passes the check of the depth (an
// empty one does not).
bool workFileSound(const QString& workFolder, Depth depth) {
  const QString file = workFileOf(workFolder);
  const QFileInfo info(file);
  if (!info.exists()) return true;
  if (info.size() == 0) return false;
  QString error;
  auto c = db::FolderConnection::open(workFolder, db::FolderConnection::ReadWrite, &error,
                                      info.fileName());
  return c.isOpen() && checkAt(c.name(), file, depth, workTableWhole) == QStringLiteral("ok");
}

// The damaged work file renamed, its journal with it; the new path.
QString setAside(const QString& workFolder) {
  const QString file = workFileOf(workFolder);
  if (!QFileInfo::exists(file)) return QString();
  const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString aside = file + u'.' + stamp + QStringLiteral(".damaged");
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = file + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".damaged");
  if (!QFile::rename(file, aside))
    throw db::DbError(QStringLiteral("cannot rename %1").arg(shown(file)));
  const QString journal = file + QStringLiteral("-journal");
  if (QFileInfo::exists(journal)) QFile::rename(journal, aside + QStringLiteral("-journal"));
  return aside;
}

// Whether the journal file is missing or passes the check of the depth (an
// empty one does not). After an unclean end (the full depth) it is not kept:
// written without syncs, it may hold pages of different moments that each
// look sound, and what it holds is built again by the next computation.
bool journalFileSound(const QString& workFolder, Depth depth) {
  const QString file = journalFileOf(workFolder);
  const QFileInfo info(file);
  if (!info.exists()) return true;
  if (info.size() == 0 || depth == Depth::Full) return false;
  QString error;
  auto c = db::FolderConnection::open(workFolder, db::FolderConnection::ReadWrite, &error,
                                      info.fileName());
  return c.isOpen() && checkAt(c.name(), file, depth) == QStringLiteral("ok");
}

// The leftovers of a killed build removed, and the journal file when damaged;
// whether it was.
bool removeJournalFile(const QString& workFolder, bool sound) {
  const QString file = journalFileOf(workFolder);
  for (const char* leftover : {".new", ".old", ".ahead"})
    QFile::remove(file + QLatin1String(leftover));
  if (sound || !QFileInfo::exists(file)) return false;
  QFile::remove(file + QStringLiteral("-journal"));
  // Moved aside and removed on a thread of its own: giving back the pages of
  // a large file takes the system a while. What a run that ended meanwhile
  // left under the name aside goes at the next opening, as above.
  const QString aside = file + QStringLiteral(".old");
  if (!QFile::rename(file, aside)) {
    QFile::remove(file);
    return true;
  }
  std::thread([path = std::filesystem::path(aside.toStdU16String())] {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }).detach();
  return true;
}

}  // namespace

QString setAsideDamagedWorkFile(const QString& workFolder, Depth depth) {
  return workFileSound(workFolder, depth) ? QString() : setAside(workFolder);
}

bool removeDamagedJournalFile(const QString& workFolder, Depth depth) {
  return removeJournalFile(workFolder, journalFileSound(workFolder, depth));
}

WorkFolderCheck::WorkFolderCheck(const QString& workFolder, Depth depth)
    : workFolder_(workFolder),
      workSound_(std::async(std::launch::async, workFileSound, workFolder, depth)),
      journalSound_(std::async(std::launch::async, journalFileSound, workFolder, depth)) {}

WorkFolderCheck::~WorkFolderCheck() { wait(); }

void WorkFolderCheck::wait() {
  if (workSound_.valid()) workSound_.wait();
  if (journalSound_.valid()) journalSound_.wait();
}

QString WorkFolderCheck::apply() {
  const bool work = workSound_.get();
  const bool journal = journalSound_.get();
  const QString aside = work ? QString() : setAside(workFolder_);
  removeJournalFile(workFolder_, journal);
  return aside;
}

QString carryOverWorkTables(const QString& setAsideFile, const QString& connection) {
  int carried = 0;
  const QFileInfo info(setAsideFile);
  auto old = db::FolderConnection::open(info.absolutePath(), db::FolderConnection::ReadOnly,
                                        nullptr, info.fileName());
  if (old.isOpen()) {
    db::Transaction tx(connection);
    for (const QString& table : keptWorkTables()) {
      try {
        if (!db::tableExists(old.name(), table) || !db::tableExists(connection, table)) continue;
        const QStringList oldColumns = db::tableLayout(old.name(), table).names();
        QStringList columns;
        for (const QString& c : db::tableLayout(connection, table).names())
          if (oldColumns.contains(c, Qt::CaseInsensitive)) columns << db::quoteId(c);
        if (columns.isEmpty()) continue;
        const QString list = columns.join(u", ");
        QStringList marks(columns.size(), QStringLiteral("?"));
        db::Query read(old.name());
        if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(list, db::quoteId(table)))) continue;
        db::Query write(connection);
        write.prepareOrThrow(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                 .arg(db::quoteId(table), list, marks.join(u", ")));
        // Rows up to the first unreadable page are kept.
        while (read.next()) {
          for (int i = 0; i < columns.size(); ++i) write.bind(i, read.value(i));
          write.execOrThrow();
          ++carried;
        }
      } catch (const db::DbError&) {
        // What could be read of this table stays; the next table is tried.
      }
    }
    tx.commit();
  }
  const QString file = shown(QDir(info.absolutePath()).filePath(db::fileNameOf(db::WWW)));
  return QStringLiteral(
             "作業フォルダのファイル「%1」が破損していましたので、"
             "「%2」に名前を変えて残し、新しく作成しました。\n"
             "集計の結果は、次の集計で作り直されます。\n")
             .arg(file, info.fileName()) +
         (carried > 0 ? QStringLiteral("科目の学習テーブル・摘要・伝票のひな型は、"
                                       "読み取れたものを引き継ぎました。")
                      : QStringLiteral("科目の学習テーブル・摘要・伝票のひな型は、"
                                       "読み取れませんでしたので、引き継いでいません。"));
}

}  // namespace core

#include "core/journal/WorkJournal.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/journal/Apportion.h"
#include "core/storage/WorkJournalTable.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/Journal_denpyou1.h"
#include "platform/db/BackgroundRows.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/FileStamp.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/Script.h"

namespace core {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace wj = core::tables::journal::denpyou1;
namespace bumon = core::tables::aaa::BUMON;
namespace anbun = core::tables::aaa::anbunwari;

// An account code as the ratio table is keyed: the stored text without the blanks
// around it.
std::string codeOf(const db::Cell& c) {
  if (c.kind == db::Cell::Integer) return std::to_string(c.integer);
  if (c.kind != db::Cell::Text) return std::string();
  const std::string& t = c.text;
  const bool plain = !t.empty() && static_cast<unsigned char>(t.front()) > ' ' &&
                     static_cast<unsigned char>(t.front()) < 0x80 &&
                     static_cast<unsigned char>(t.back()) > ' ' &&
                     static_cast<unsigned char>(t.back()) < 0x80;
  return plain ? t : QString::fromStdString(t).trimmed().toStdString();
}

// anbunwari: per account code its ratios, one slot per input department's
// column ("bumon" + code, read by name) in code order. A summary department
// takes no share: a value left in its column is not read, as the ratio
// screen's total (合計, the sum of the input departments' columns) leaves it
// out too, so the shares always add up to the line.
struct Ratios {
  QHash<int, int> slotOf;                                          // department code → slot
  std::unordered_map<std::string, std::vector<qint64>> byAccount;  // only rows whose 合計 is not 0
};

Ratios loadRatios() {
  Ratios r;
  const db::TableLayout l = db::tableLayout(db::AAA, anbun::kTable.name());
  if (!l.exists() || !l.has(anbun::合計.name()) || !l.has(anbun::code.name())) return r;
  QSet<int> input;
  {
    db::Query b(db::AAA);
    b.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                      .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::F1.sql()));
    while (b.next()) input.insert(b.value(0).toInt());
  }
  static const QRegularExpression re(QStringLiteral("^bumon([0-9]+)$"),
                                     QRegularExpression::CaseInsensitiveOption);
  std::map<int, QString> columns;  // code → column, in code order
  for (const db::ColumnInfo& c : l.columns) {
    const auto m = re.match(c.name);
    if (m.hasMatch() && input.contains(m.captured(1).toInt()))
      columns.emplace(m.captured(1).toInt(), c.name);
  }
  QStringList select{anbun::code.sql(), anbun::合計.sql()};
  for (const auto& [code, name] : columns) {
    r.slotOf.insert(code, int(r.slotOf.size()));
    select << db::quoteId(name);
  }
  db::Query q(db::AAA);
  q.raw().setForwardOnly(true);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), anbun::kTable.sql()));
  while (q.next()) {
    if (q.value(1).toLongLong() == 0) continue;  // not apportioned (total 0 or empty)
    std::vector<qint64> ratios(columns.size());
    for (std::size_t k = 0; k < ratios.size(); ++k) ratios[k] = q.value(int(k) + 2).toLongLong();
    r.byAccount.emplace(q.value(0).toString().trimmed().toStdString(), std::move(ratios));
  }
  return r;
}

// The shares of one apportioned line (FlgT 0) for the departments of a build.
class LineShares {
 public:
  explicit LineShares(const Ratios& ratios) : ratios_(ratios) {}

  void take(const db::Cell& lcode, const db::Cell& rcode, qint64 L, qint64 R) {
    L_ = L;
    R_ = R;
    ratioL_ = ratioR_ = nullptr;
    auto l = ratios_.byAccount.find(codeOf(lcode));
    if (l != ratios_.byAccount.cend()) ratioL_ = &l->second;
    auto r = ratios_.byAccount.find(codeOf(rcode));
    if (r != ratios_.byAccount.cend()) ratioR_ = &r->second;
    if (ratioL_) sharesL_ = core::shares(L, *ratioL_);
    if (ratioR_ && !ratioL_) sharesR_ = core::shares(R, *ratioR_);
  }

  // Department d's amounts of the line taken and whether they were split by
  // ratios; false when both are 0 (the department gets no row).
  bool of(int d, qint64& l, qint64& r, bool& shared) const {
    l = L_;
    r = R_;
    shared = false;
    const auto slot = ratios_.slotOf.constFind(d);
    const auto shareOf = [&](const std::vector<qint64>& s) -> qint64 {
      return slot == ratios_.slotOf.cend() ? 0 : s[std::size_t(*slot)];
    };
    if (ratioL_) {
      l = r = shareOf(sharesL_);
      shared = true;
    }
    if (ratioR_) {
      // The credit side's base is the debit share when both sides apply.
      l = r = ratioL_ ? shareOf(core::shares(r, *ratioR_)) : shareOf(sharesR_);
      shared = true;
    }
    return l != 0 || r != 0;
  }

 private:
  const Ratios& ratios_;
  qint64 L_ = 0;
  qint64 R_ = 0;
  const std::vector<qint64>* ratioL_ = nullptr;
  const std::vector<qint64>* ratioR_ = nullptr;
  std::vector<qint64> sharesL_;
  std::vector<qint64> sharesR_;
};

struct Columns {
  QStringList names;
  int sno = -1, subNo = -1, lcode = -1, rcode = -1, lkin = -1, rkin = -1, flgT = -1, flgW = -1;
};

Columns journalColumns() {
  const db::TableLayout src = db::tableLayout(db::AAA, den::kTable.name());
  const db::TableLayout dst = db::tableLayout(db::WWW, wj::kTable.name());
  if (!src.exists() || !dst.exists()) throw db::DbError(QStringLiteral("no journal table"));
  Columns c;
  for (const db::ColumnInfo& col : dst.columns)
    if (src.has(col.name)) c.names << col.name;
  const auto at = [&](const core::tables::Column& column) {
    const QString name = column.name();
    int i = -1;
    for (int k = 0; k < c.names.size() && i < 0; ++k)
      if (c.names[k].compare(name, Qt::CaseInsensitive) == 0) i = k;
    if (i < 0) throw db::DbError(QStringLiteral("denpyou1 has no column %1").arg(name));
    return i;
  };
  c.sno = at(wj::SNo);
  c.subNo = at(wj::Sub_No);
  c.lcode = at(wj::Lcode);
  c.rcode = at(wj::Rcode);
  c.lkin = at(wj::Lkingaku);
  c.rkin = at(wj::Rkingaku);
  c.flgT = at(wj::FlgT);
  c.flgW = at(wj::FlgW);
  return c;
}

// The data set's file attached to the work connection for one build, so that the
// lines copied unchanged go over in one INSERT … SELECT instead of row by row. A
// database can be detached only outside a transaction, so it is attached only
// when the work connection has none open; otherwise the build copies line by line.
class AttachedDataSet {
 public:
  AttachedDataSet() {
    if (db::inTransaction(db::WWW) || !db::isOpen(db::AAA) || !db::isOpen(db::WWW)) return;
    attach(db::database(db::AAA).databaseName());
  }
  // The file to a connection of another thread (see AheadBuild).
  AttachedDataSet(const QString& connection, const QString& file) : connection_(connection) {
    attach(file);
  }
  ~AttachedDataSet() {
    if (ok_) db::tryExec(connection_, QStringLiteral("DETACH DATABASE ") + alias());
  }
  AttachedDataSet(const AttachedDataSet&) = delete;
  AttachedDataSet& operator=(const AttachedDataSet&) = delete;
  bool ok() const { return ok_; }
  const QString& file() const { return file_; }
  static QString alias() { return QStringLiteral("\"data_set\""); }

 private:
  void attach(const QString& file) {
    file_ = file;
    ok_ = !file_.isEmpty() &&
          db::tryExec(connection_, QStringLiteral("ATTACH DATABASE ? AS ") + alias(), {file_});
    // Its lines are read once through: a few pages of cache are enough (as
    // for the data set's read-only connections).
    if (ok_) db::tryExec(connection_, QStringLiteral("PRAGMA %1.cache_size = 64").arg(alias()));
  }

  QString connection_ = db::WWW;
  QString file_;
  bool ok_ = false;
};

using workjournaltable::creationScript;
using workjournaltable::dropOldLayout;
const QString& kPendingTable = workjournaltable::pendingTableSql();

int deferralDepth = 0;
int aheadDepth = 0;  // Deferrals that build ahead

QString dataSetFile() {
  return db::isOpen(db::AAA) ? db::database(db::AAA).databaseName() : QString();
}

// Every column of the work journal is one of the data set's journal: the lines a
// pending build will copy can be read from the data set as they will stand.
bool copiesWhole() {
  if (!db::isOpen(db::AAA)) return false;
  const db::TableLayout src = db::tableLayout(db::AAA, den::kTable.name());
  const db::TableLayout dst = db::tableLayout(db::WWW, wj::kTable.name());
  if (!src.exists() || !dst.exists()) return false;
  for (const db::ColumnInfo& col : dst.columns)
    if (!src.has(col.name)) return false;
  return !dataSetFile().isEmpty();
}

struct PendingNote {
  QList<int> departments;
  bool accumulate = false;
};

// The note of a pending build of the data set now open; a note of another one
// is removed.
std::optional<PendingNote> pendingNote() {
  if (!db::isOpen(db::WWW)) return std::nullopt;
  db::Query q(db::WWW);
  if (!q.exec(QStringLiteral("SELECT \"departments\", \"accumulate\", \"dataset\" FROM "
                             "\"journal\".\"wj_pending\" LIMIT 1")) ||
      !q.next())
    return std::nullopt;  // nothing pending (or a journal file from before the note)
  if (q.value(2).toString() != dataSetFile() || dataSetFile().isEmpty()) {
    q.finish();
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"journal\".\"wj_pending\""));
    return std::nullopt;
  }
  PendingNote note;
  for (const QString& code : q.value(0).toString().split(u',', Qt::SkipEmptyParts))
    note.departments << code.toInt();
  note.accumulate = q.value(1).toInt() != 0;
  return note;
}

// Changes made to a pending build (see WorkJournal::remarkPending): the
// re-marking kept beside the note, the rows written into the pending table
// itself; read before the build replaces the journal file, applied in its
// transaction.
const QString kRemarkTable = QStringLiteral("\"journal\".\"wj_remark\"");

struct PendingChanges {
  std::vector<WorkJournal::Remark> remarks;
  QStringList addedColumns;
  std::vector<std::vector<db::Cell>> added;
  bool empty() const { return remarks.empty() && added.empty(); }
};

PendingChanges pendingChanges() {
  PendingChanges c;
  db::Query r(db::WWW);
  if (r.exec(QStringLiteral("SELECT \"t\", \"w\", \"n\" FROM %1").arg(kRemarkTable)))
    while (r.next())
      c.remarks.push_back(
          {r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toLongLong()});
  for (const db::ColumnInfo& col : db::tableLayout(db::WWW, wj::kTable.name()).columns)
    c.addedColumns << col.name;
  QStringList quoted;
  for (const QString& n : c.addedColumns) quoted << db::quoteId(n);
  db::ForwardReader a(db::WWW, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(quoted.join(u','), wj::kQualified.sql()));
  while (a.next()) {
    std::vector<db::Cell> row(std::size_t(c.addedColumns.size()));
    for (int i = 0; i < c.addedColumns.size(); ++i) a.cell(i, row[std::size_t(i)]);
    c.added.push_back(std::move(row));
  }
  return c;
}

// The changes on the rows just built, before their key is made: FlgW re-marked
// (never on a row of department 999), then the rows added.
void applyChanges(const PendingChanges& c) {
  if (!c.remarks.empty()) {
    db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS temp.\"wj_remark_t\""));
    db::exec(db::WWW, QStringLiteral("CREATE TEMP TABLE \"wj_remark_t\" (\"t\" INTEGER, \"w\" "
                                     "INTEGER, \"n\" INTEGER, PRIMARY KEY (\"t\", \"w\"))"));
    db::MultiRowInsert remarks(db::WWW, QStringLiteral("wj_remark_t"),
                               {QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("n")},
                               QStringLiteral("INSERT OR REPLACE"));
    for (const WorkJournal::Remark& r : c.remarks) remarks.add(QVariantList{r.flgT, r.flgW, r.to});
    remarks.flush();
    db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 = (SELECT r.\"n\" FROM "
                                     "temp.\"wj_remark_t\" r WHERE r.\"t\" = %1.%3 AND r.\"w\" = "
                                     "%1.%2) WHERE %3 <> 999 AND EXISTS (SELECT 1 FROM "
                                     "temp.\"wj_remark_t\" r WHERE r.\"t\" = %1.%3 AND r.\"w\" = "
                                     "%1.%2)")
                          .arg(wj::kTable.sql(), wj::FlgW.sql(), wj::FlgT.sql()));
    db::exec(db::WWW, QStringLiteral("DROP TABLE temp.\"wj_remark_t\""));
  }
  if (!c.added.empty()) {
    db::MultiRowInsert added(db::WWW, wj::kTable.name(), c.addedColumns);
    for (const std::vector<db::Cell>& row : c.added) added.add(row);
    added.flush();
  }
}

struct Accumulation {
  std::vector<db::Cell> row;  // the line as stored, FlgT 0
  qint64 l = 0;
  qint64 r = 0;
};

// The accumulation rows of a build by the line's (SNo, Sub_No).
struct Accumulations {
  std::map<std::pair<qint64, qint64>, Accumulation> byLine;
  bool preexisting = false;  // rows already in the work journal were read
};

inline std::size_t at(int column) { return std::size_t(column); }

// A build left pending: an empty journal with its key and date index, and the
// note of what to build. The file it replaces is moved to keepAs when given.
void leavePending(const QStringList& create, const QList<int>& departments, bool accumulate,
                  db::FreshJournalFile& fresh, const QString& keepAs) {
  db::Transaction transaction(db::WWW);
  db::exec(db::WWW, create[1]);
  db::exec(db::WWW, create[2]);
  QStringList codes;
  for (int d : departments) codes << QString::number(d);
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"journal\".\"wj_pending\" (\"departments\", "
                          "\"accumulate\", \"dataset\") VALUES (?, ?, ?)"),
           {codes.join(u','), accumulate ? 1 : 0, dataSetFile()});
  transaction.commit();
  fresh.commit(keepAs);
}

// Accumulation rows already in the work journal are added to.
void readAccumulations(const Columns& cols, const QString& columnList, Accumulations& acc) {
  db::ForwardReader old(db::WWW, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0")
                                     .arg(columnList, wj::kTable.sql(), wj::FlgT.sql()));
  while (old.next()) {
    Accumulation a;
    a.row.resize(std::size_t(cols.names.size()));
    for (int i = 0; i < cols.names.size(); ++i) old.cell(i, a.row[at(i)]);
    a.l = a.row[at(cols.lkin)].toInteger();
    a.r = a.row[at(cols.rkin)].toInteger();
    const std::pair key{a.row[at(cols.sno)].toInteger(), a.row[at(cols.subNo)].toInteger()};
    acc.byLine.emplace(key, std::move(a));
    acc.preexisting = true;
  }
}

// The lines of the departments themselves are copied unchanged (with FlgT 0
// for department 0, which takes every line), in one statement each; the pass
// over the lines then reads only the apportioned ones. Both read the journal in
// its stored order (no index walk and no sort), as readers of the work journal
// order it themselves.
// "OR FAIL" spares SQLite a statement journal of every page the copy
// overwrites: a failing copy throws, and the whole build is rolled back.
// The own lines of every department of a summary go over in one pass: a line
// of department d keeps FlgT d, so the rows are those of one copy per
// department, in the data set's order instead of department after department.
void copyOwnLines(const QString& c, const QList<int>& departments, const Columns& cols,
                  const QStringList& selectCols) {
  const QString columnList = selectCols.join(u',');
  QStringList own;
  QVariantList ownCodes;
  for (int d : departments) {
    if (d == 0) {
      QStringList values = selectCols;
      values[cols.flgT] = QStringLiteral("0");
      db::exec(c, QStringLiteral("INSERT OR FAIL INTO %1 (%2) SELECT %3 FROM "
                                 "%4.%5 NOT INDEXED WHERE %6 <> 0")
                      .arg(wj::kTable.sql(), columnList, values.join(u','),
                           AttachedDataSet::alias(), den::kTable.sql(), den::FlgT.sql()));
    } else if (!ownCodes.contains(d)) {
      own << QStringLiteral("?");
      ownCodes << d;
    }
  }
  if (!ownCodes.isEmpty())
    db::exec(c,
             QStringLiteral("INSERT OR FAIL INTO %1 (%2) SELECT %2 FROM "
                            "%3.%4 NOT INDEXED WHERE %5 IN (%6)")
                 .arg(wj::kTable.sql(), columnList, AttachedDataSet::alias(), den::kTable.sql(),
                      den::FlgT.sql(), own.join(u',')),
             ownCodes);
}

// The same columns, declared alike, in the same order: a column declared
// otherwise would compare its values otherwise.
bool sameColumns(const db::TableLayout& a, const db::TableLayout& b) {
  if (a.columns.size() != b.columns.size()) return false;
  for (qsizetype i = 0; i < a.columns.size(); ++i) {
    const db::ColumnInfo& x = a.columns[i];
    const db::ColumnInfo& y = b.columns[i];
    if (x.name != y.name || x.declaredType.compare(y.declaredType, Qt::CaseInsensitive) != 0 ||
        x.notNull != y.notNull)
      return false;
  }
  return true;
}

// Whether the one own department's lines go over as the data set stores them:
// SQLite copies the records of a plain "INSERT INTO … SELECT * FROM …" into an
// empty table without an index unchanged, without taking them apart, so when
// the data set holds little else than the department's lines, copying every
// line and deleting the others is the cheaper way. Only into the new file
// (the table empty, its key and index made after the rows), with the same
// columns on both sides (sameColumns). The counts go through the data set's
// department index and stop at a quarter of its greatest rowid, so a
// department among many pays for its own lines only.
// source: the layout of the data set's journal.
bool copiesRecordsWhole(const QString& c, const QList<int>& departments, const Columns& cols,
                        bool inNewFile, const std::function<db::TableLayout()>& source) {
  if (!inNewFile || departments.size() != 1 || departments.front() == 0) return false;
  const db::TableLayout target = db::tableLayout(c, wj::kTable.name());
  if (!sameColumns(source(), target) || cols.names != target.names()) return false;
  const QVariant d = departments.front();
  const QString table = AttachedDataSet::alias() + u'.' + den::kTable.sql();
  // A count or the greatest rowid; -1 where the data set cannot be read (the
  // copy of the own lines then reports it).
  const auto number = [&c](const QString& sql, const QVariantList& binds) -> qint64 {
    db::Query q(c);
    if (!q.prepare(sql)) return -1;
    q.bindAll(binds);
    if (!q.exec() || !q.next()) return -1;
    return q.value(0).toLongLong();
  };
  const qint64 quarter = number(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(table), {}) / 4;
  if (quarter <= 0) return false;
  const auto countUpTo = [&](const QString& condition, const QVariantList& binds) {
    return number(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 %3 LIMIT %4)")
                      .arg(table, den::FlgT.sql(), condition)
                      .arg(quarter + 1),
                  binds);
  };
  if (countUpTo(QStringLiteral("= ?"), {d}) <= quarter) return false;
  const qint64 isNull = countUpTo(QStringLiteral("IS NULL"), {});
  const qint64 below = countUpTo(QStringLiteral("< ?"), {d});
  const qint64 above = countUpTo(QStringLiteral("> ?"), {d});
  return isNull >= 0 && below >= 0 && above >= 0 && isNull + below + above <= quarter;
}

// Every line copied as stored, then the lines of other departments (the
// apportioned ones among them) deleted: the rows left are those copyOwnLines
// gives, in the same order.
void copyRecordsWholeThenDropOthers(const QString& c, int d) {
  db::exec(c, QStringLiteral("INSERT OR FAIL INTO %1 SELECT * FROM %2.%3")
                  .arg(wj::kQualified.sql(), AttachedDataSet::alias(), den::kTable.sql()));
  db::exec(c,
           QStringLiteral("DELETE FROM %1 WHERE (%2 IN (?)) IS NOT 1")
               .arg(wj::kQualified.sql(), wj::FlgT.sql()),
           {d});
}

// The read of the data set's lines the pass takes row by row, with its binds.
// With the data set attached the own lines are copied before (copyOwnLines)
// and only the apportioned ones are read.
QString linesQuery(const QList<int>& departments, const QStringList& selectCols, bool attached,
                   QVariantList& binds) {
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectCols.join(u','), den::kTable.sql());
  if (attached) {
    sql += QStringLiteral(" NOT INDEXED WHERE %1 = 0").arg(den::FlgT.sql());
  } else if (!departments.contains(0)) {
    QStringList marks;
    for (int d : departments) {
      marks << QStringLiteral("?");
      binds << d;
    }
    sql += QStringLiteral(" WHERE %1 = 0 OR %1 IN (%2)").arg(den::FlgT.sql(), marks.join(u','));
  }
  if (!attached) sql += QStringLiteral(" ORDER BY %1, %2").arg(den::SNo.sql(), den::Sub_No.sql());
  return sql;
}

// The temporary tables of the shares: the apportioned line once, each of its
// shares as (line, FlgT, L, R, shared).
void createShareTables(const QString& c, const QStringList& quoted) {
  db::exec(c, QStringLiteral("DROP TABLE IF EXISTS temp.\"wj_lines\""));
  db::exec(c, QStringLiteral("DROP TABLE IF EXISTS temp.\"wj_shares\""));
  db::exec(c, QStringLiteral("CREATE TEMP TABLE \"wj_lines\" (\"wj_id\" INTEGER PRIMARY KEY, %1)")
                  .arg(quoted.join(u',')));
  db::exec(c, QStringLiteral("CREATE TEMP TABLE \"wj_shares\" (\"wj_id\" INTEGER, \"t\" "
                             "INTEGER, \"l\" INTEGER, \"r\" INTEGER, \"shared\" INTEGER)"));
}

// The shares joined with their lines into the work journal: a share differs
// from its line only in FlgT, the amounts and FlgW.
void insertShares(const QString& c, const Columns& cols, const QStringList& quoted) {
  QStringList select;
  for (int i = 0; i < cols.names.size(); ++i) {
    if (i == cols.flgT)
      select << QStringLiteral("s.\"t\"");
    else if (i == cols.lkin)
      select << QStringLiteral("s.\"l\"");
    else if (i == cols.rkin)
      select << QStringLiteral("s.\"r\"");
    else if (i == cols.flgW)
      select << QStringLiteral("CASE WHEN s.\"shared\" = 1 THEN 0 ELSE w.%1 END").arg(quoted[i]);
    else
      select << QStringLiteral("w.") + quoted[i];
  }
  db::exec(c, QStringLiteral("INSERT OR FAIL INTO %1 (%2) SELECT %3 FROM "
                             "temp.\"wj_shares\" s JOIN temp.\"wj_lines\" w ON w.\"wj_id\" = "
                             "s.\"wj_id\"")
                  .arg(wj::kTable.sql(), quoted.join(u','), select.join(u',')));
  db::exec(c, QStringLiteral("DROP TABLE temp.\"wj_lines\""));
  db::exec(c, QStringLiteral("DROP TABLE temp.\"wj_shares\""));
}

// The rows the pass writes from each line it takes. Own lines are written
// whole. The shares of an apportioned line go into the temporary tables (see
// createShareTables), and one INSERT … SELECT joins them into the work journal
// at the end (finish).
class LineWriter {
 public:
  LineWriter(const QString& c, const QList<int>& departments, const Columns& cols,
             const QStringList& quoted, const Ratios& ratios, bool accumulate, Accumulations& acc)
      : connection_(c),
        departments_(departments),
        cols_(cols),
        quoted_(quoted),
        accumulate_(accumulate),
        acc_(acc),
        out_(c, wj::kTable.name(), cols.names),
        shareLines_(c, QStringLiteral("wj_lines"),
                    QStringList{QStringLiteral("wj_id")} + cols.names),
        shareRows_(c, QStringLiteral("wj_shares"),
                   {QStringLiteral("wj_id"), QStringLiteral("t"), QStringLiteral("l"),
                    QStringLiteral("r"), QStringLiteral("shared")}),
        lineShares_(ratios),
        lineRow_(std::size_t(cols.names.size()) + 1),
        shareRow_(5) {
    createShareTables(c, quoted);
  }

  void take(const std::vector<db::Cell>& row) {
    const int t = int(row[at(cols_.flgT)].toInteger());
    const qint64 L = row[at(cols_.lkin)].toInteger();
    const qint64 R = row[at(cols_.rkin)].toInteger();
    if (t == 0) lineShares_.take(row[at(cols_.lcode)], row[at(cols_.rcode)], L, R);
    bool lineWritten = false;
    bool accumulated = false;
    for (int d : departments_) {
      if (d != 0 && t != 0 && t != d) continue;
      if (t != 0 || d == 0) {  // an own line, or every line for department 0
        if (t == 0 && L == 0 && R == 0) continue;
        outRow_ = row;
        outRow_[at(cols_.flgT)].setInteger(d);
        out_.add(outRow_);
        continue;
      }
      qint64 l = 0;
      qint64 r = 0;
      bool shared = false;
      if (!lineShares_.of(d, l, r, shared)) continue;
      if (!lineWritten) {
        writeLine(row);
        lineWritten = true;
      }
      writeShare(d, l, r, shared);
      if (accumulate_) accumulateShare(row, l, r, accumulated);
    }
  }

  void finish() {
    out_.flush();
    shareLines_.flush();
    shareRows_.flush();
    insertShares(connection_, cols_, quoted_);
  }

 private:
  void writeLine(const std::vector<db::Cell>& row) {
    ++lineId_;
    lineRow_[0].setInteger(lineId_);
    std::copy(row.begin(), row.end(), lineRow_.begin() + 1);
    shareLines_.add(lineRow_);
  }

  void writeShare(int d, qint64 l, qint64 r, bool shared) {
    shareRow_[0].setInteger(lineId_);
    shareRow_[1].setInteger(d);
    shareRow_[2].setInteger(l);
    shareRow_[3].setInteger(r);
    shareRow_[4].setInteger(shared ? 1 : 0);
    shareRows_.add(shareRow_);
  }

  void accumulateShare(const std::vector<db::Cell>& row, qint64 l, qint64 r, bool& accumulated) {
    const std::pair key{row[at(cols_.sno)].toInteger(), row[at(cols_.subNo)].toInteger()};
    Accumulation& a = acc_.byLine[key];
    if (!accumulated) {
      a.row = row;  // every column from the line as stored
      a.row[at(cols_.flgT)].setInteger(0);
      accumulated = true;
    }
    checked::addTo(a.l, l);
    checked::addTo(a.r, r);
  }

  const QString connection_;
  const QList<int>& departments_;
  const Columns& cols_;
  const QStringList& quoted_;
  const bool accumulate_;
  Accumulations& acc_;
  db::MultiRowInsert out_;
  db::MultiRowInsert shareLines_;
  db::MultiRowInsert shareRows_;
  LineShares lineShares_;
  qint64 lineId_ = 0;
  std::vector<db::Cell> outRow_;
  std::vector<db::Cell> lineRow_;
  std::vector<db::Cell> shareRow_;
};

// The pass over the lines: those of department 0 read on the worker thread, or
// read here on the data set's own connection (also when the worker failed, so
// that the failure is reported).
void passOverLines(std::optional<db::BackgroundRows>& zeroLines,
                   std::optional<db::ForwardReader>& lines, const QString& sql,
                   const QVariantList& binds, int width, LineWriter& writer) {
  if (!lines) {
    db::BackgroundRows::Rows rows;
    try {
      rows = zeroLines->take();
    } catch (const db::DbError&) {
      // Read again on the data set's own connection, which reports what fails.
      lines.emplace(db::AAA, sql, binds);
    }
    std::vector<db::Cell> row;
    while (rows.next(row)) writer.take(row);
  }
  if (lines) {
    std::vector<db::Cell> row(at(width));
    while (lines->next()) {
      for (int i = 0; i < width; ++i) lines->cell(i, row[at(i)]);
      writer.take(row);
    }
  }
}

void writeAccumulations(const QString& c, Accumulations& acc, const Columns& cols) {
  if (acc.byLine.empty()) return;
  db::MultiRowInsert sums(
      c, wj::kTable.name(), cols.names,
      acc.preexisting ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT"));
  for (auto& [key, a] : acc.byLine) {
    a.row[at(cols.lkin)].setInteger(a.l);
    a.row[at(cols.rkin)].setInteger(a.r);
    sums.add(a.row);
  }
  sums.flush();
}

// ---- A journal built of the data set as it stands is kept ----
//
// A build into a new file notes, once the file is in place, what it was built
// of: the departments, whether it accumulates, the data set's file with its
// stamp, the work journal's script, and the change counter the journal file
// holds once the note is written. A later computation that leaves the same
// journal pending (see WorkJournal::Deferral) sets that file aside instead of
// removing it, and the first reader takes it as a build made ahead (see
// below), provided neither file has been written since: a write to the journal
// file (rows re-marked or added, another build) raises its change counter, a
// write to the data set its own. A transaction open on either connection holds
// writes the counters do not show yet: then nothing is noted and no note is
// used.

// The data set's file as a build reads it: its change counter and its stamp;
// none where it cannot be told (a rollback journal or a write-ahead log beside
// it, whose changes the file itself does not show yet).
std::optional<QString> dataSetStamp(const QString& file) {
  if (file.isEmpty() || QFile::exists(file + QStringLiteral("-journal")) ||
      QFile::exists(file + QStringLiteral("-wal")))
    return std::nullopt;
  const std::optional<quint32> counter = db::changeCounter(file);
  if (!counter) return std::nullopt;
  return QString::number(*counter) + u' ' + db::fileStamp(file);
}

const QString kBuiltTable =
    db::quoteId(db::kJournalSchema) + QStringLiteral(".") + db::quoteId(QStringLiteral("wj_built"));

QString departmentList(const QList<int>& departments) {
  QStringList codes;
  for (int d : departments) codes << QString::number(d);
  return codes.join(u',');
}

bool outsideTransactions() { return !db::inTransaction(db::WWW) && !db::inTransaction(db::AAA); }

// Notes the journal file just put in place as built of the departments from
// the data set whose stamp was `before` as the build began. A note that cannot be
// written is left out: the next build then builds.
void noteBuilt(const QString& journalFile, const QList<int>& departments, bool accumulate,
               const std::optional<QString>& before) {
  if (journalFile.isEmpty() || !before || !outsideTransactions() ||
      dataSetStamp(dataSetFile()) != before)
    return;
  const std::optional<quint32> counter = db::changeCounter(journalFile);
  if (!counter) return;
  // One statement, committed at once, which raises the counter by one. The
  // file is new, so the table is not there yet; where it is, nothing is noted.
  try {
    db::exec(db::WWW,
             QStringLiteral("CREATE TABLE %1 AS SELECT ? AS \"departments\", ? AS \"accumulate\", "
                            "? AS \"dataset\", ? AS \"stamp\", ? AS \"script\", ? AS \"counter\"")
                 .arg(kBuiltTable),
             {departmentList(departments), accumulate ? 1 : 0, dataSetFile(), *before,
              creationScript().join(u'\n'), qint64(*counter) + 1});
  } catch (const db::DbError&) {
  }
}

// True when the journal file in place was built of the departments from the
// data set as it stands, and has not been written since (see noteBuilt).
bool builtAsNoted(const QList<int>& departments, bool accumulate) {
  if (!outsideTransactions()) return false;
  db::Query q(db::WWW);
  if (!q.exec(QStringLiteral("SELECT \"departments\", \"accumulate\", \"dataset\", \"stamp\", "
                             "\"script\", \"counter\" FROM %1")
                  .arg(kBuiltTable)) ||
      !q.next())
    return false;
  const QString stamp = q.value(3).toString();
  const qint64 counter = q.value(5).toLongLong();
  if (q.value(0).toString() != departmentList(departments) ||
      (q.value(1).toInt() != 0) != accumulate || q.value(2).toString() != dataSetFile() ||
      q.value(4).toString() != creationScript().join(u'\n'))
    return false;
  q.finish();
  const std::optional<quint32> journalCounter =
      db::changeCounter(db::attachedFile(db::WWW, db::kJournalSchema));
  return dataSetStamp(dataSetFile()) == stamp && journalCounter && *journalCounter == counter;
}

// ---- The work journal built ahead ----
//
// A build left pending by a computation is also made at once, on a thread of
// its own, into a file beside the journal file through a connection of that
// thread, while the computation goes on. The first reader then puts that file
// in place instead of building, provided nothing has changed: no other build
// since, no changes to the pending build, and the data set's file not written
// meanwhile (its change counter, which every commit raises, is the same before
// the build ahead, after it and when it is taken). Otherwise the file is
// thrown away and the journal built as it always is. Only a journal of one
// input department that is made in a moment is built ahead: a large one would
// take the processor from what the treasurer opens next.

constexpr qint64 kAheadMostLines = 300000;

QString aheadFileOf(const QString& journalFile) { return journalFile + QStringLiteral(".ahead"); }

class AheadBuild {
 public:
  // What the build needs of the connections of the caller's thread.
  struct Input {
    QString dataSetFile;
    QString journalFile;  // the journal file the result replaces
    QList<int> departments;
    bool accumulate = false;
    QStringList create;
    Columns cols;
    Ratios ratios;
    db::TableLayout source;  // the data set's journal
  };

  explicit AheadBuild(Input in) : in_(std::move(in)), file_(aheadFileOf(in_.journalFile)) {
    QFile::remove(file_);
    before_ = db::changeCounter(in_.dataSetFile);
    stamp_ = dataSetStamp(in_.dataSetFile);
    if (before_) thread_ = std::thread([this] { run(); });
  }
  // The journal of the data set as it stands, built before and set aside in
  // the file of a build ahead (see build()), which already holds its note.
  struct Kept {};
  AheadBuild(Input in, Kept) : in_(std::move(in)), file_(aheadFileOf(in_.journalFile)) {
    before_ = after_ = db::changeCounter(in_.dataSetFile);
    built_ = kept_ = before_.has_value();
  }
  ~AheadBuild() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (!taken_) QFile::remove(file_);
  }
  AheadBuild(const AheadBuild&) = delete;
  AheadBuild& operator=(const AheadBuild&) = delete;

  bool matches(const PendingNote& note, const QString& journalFile) const {
    return note.departments == in_.departments && note.accumulate == in_.accumulate &&
           journalFile == in_.journalFile && dataSetFile() == in_.dataSetFile;
  }

  // Waits for the build; its file when it holds the journal of the data set
  // as it stands. waitable: false when the caller's thread holds a
  // transaction on the data set, which the build might be waiting for (it is
  // then stopped instead).
  std::optional<QString> finish(bool waitable) {
    if (!waitable) stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (!built_ || !before_ || after_ != before_ || db::changeCounter(in_.dataSetFile) != before_)
      return std::nullopt;
    return file_;
  }
  void taken() { taken_ = true; }
  bool kept() const { return kept_; }
  // The data set's stamp as the build began (none for a kept file, whose note
  // stands); the journal file it replaces.
  const std::optional<QString>& stamp() const { return stamp_; }
  const QString& journalFile() const { return in_.journalFile; }

 private:
  void run() {
    {
      const db::ThreadConnection c;
      if (c.isOpen()) {
        try {
          build(c.name());
          built_ = !stop_.load();
        } catch (...) {
          built_ = false;  // the reader builds the journal itself
        }
        db::direct::stopWhen(c.name(), nullptr);
      }
    }
    after_ = db::changeCounter(in_.dataSetFile);
  }

  // What build() does in a new file, on connection c.
  void build(const QString& c) {
    db::direct::stopWhen(c, &stop_);
    const QString schema = db::quoteId(db::kJournalSchema) + u'.';
    db::exec(c, QStringLiteral("ATTACH DATABASE ? AS ") + db::quoteId(db::kJournalSchema), {file_});
    for (const QString& pragma :
         {QStringLiteral("page_size=65536"), QStringLiteral("journal_mode=OFF"),
          QStringLiteral("synchronous=OFF"), QStringLiteral("cache_size=32")})
      db::exec(c, QStringLiteral("PRAGMA ") + schema + pragma);
    db::exec(c, in_.create[0]);
    db::exec(c, kPendingTable);
    const AttachedDataSet attached(c, in_.dataSetFile);
    if (!attached.ok()) throw db::DbError(QStringLiteral("cannot attach the data set"));
    const Columns& cols = in_.cols;
    QStringList selectCols;
    for (const QString& n : cols.names) selectCols << db::quoteId(n);

    db::Transaction transaction(c);
    Accumulations acc;
    if (copiesRecordsWhole(c, in_.departments, cols, true, [this] { return in_.source; }))
      copyRecordsWholeThenDropOthers(c, in_.departments.front());
    else
      copyOwnLines(c, in_.departments, cols, selectCols);
    // The apportioned lines are read on this connection too, not on a worker
    // thread: a connection of its own would have to take a new read lock on
    // the data set while this one holds one, and could wait for a writer that
    // waits for this one.
    std::optional<db::BackgroundRows> zeroLines;
    std::optional<db::ForwardReader> lines;
    lines.emplace(c, QStringLiteral("SELECT %1 FROM %2.%3 NOT INDEXED WHERE %4 = 0")
                         .arg(selectCols.join(u','), AttachedDataSet::alias(), den::kTable.sql(),
                              den::FlgT.sql()));
    LineWriter writer(c, in_.departments, cols, selectCols, in_.ratios, in_.accumulate, acc);
    passOverLines(zeroLines, lines, QString(), {}, int(cols.names.size()), writer);
    lines.reset();
    writer.finish();
    writeAccumulations(c, acc, cols);
    db::exec(c, in_.create[1]);
    db::exec(c, in_.create[2]);
    transaction.commit();
  }

  const Input in_;
  const QString file_;
  std::optional<quint32> before_, after_;
  std::optional<QString> stamp_;
  std::atomic<bool> stop_{false};
  bool built_ = false;
  bool kept_ = false;
  bool taken_ = false;
  std::thread thread_;
};

std::unique_ptr<AheadBuild>& ahead() {
  static std::unique_ptr<AheadBuild> build;
  return build;
}

// Starts building ahead what was just left pending, where that pays.
void startAhead(const QList<int>& departments, bool accumulate, const QStringList& create) {
  if (aheadDepth == 0 || departments.size() != 1 || departments.front() <= 0 || accumulate ||
      db::inTransaction(db::AAA) || !db::direct::enabled())
    return;
  const qint64 lines =
      db::scalar(db::AAA, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(den::kTable.sql()))
          .toLongLong();
  if (lines <= 0 || lines > kAheadMostLines) return;
  AheadBuild::Input in;
  in.dataSetFile = dataSetFile();
  in.journalFile = db::attachedFile(db::WWW, db::kJournalSchema);
  if (in.dataSetFile.isEmpty() || in.journalFile.isEmpty()) return;
  in.departments = departments;
  in.accumulate = accumulate;
  in.create = create;
  in.cols = journalColumns();
  in.ratios = loadRatios();
  in.source = db::tableLayout(db::AAA, den::kTable.name());
  ahead().reset();  // its file has the same name
  ahead() = std::make_unique<AheadBuild>(std::move(in));
}

// The journal just set aside as the build ahead of what was left pending.
void keepAhead(const QList<int>& departments, bool accumulate, const QString& journalFile) {
  AheadBuild::Input in;
  in.dataSetFile = dataSetFile();
  in.journalFile = journalFile;
  in.departments = departments;
  in.accumulate = accumulate;
  ahead() = std::make_unique<AheadBuild>(std::move(in), AheadBuild::Kept{});
}

// The pending build put in place from the build ahead; false where that
// cannot be done (the build ahead is then let go).
bool adoptAhead(const PendingNote& note, const PendingChanges& changes) {
  std::unique_ptr<AheadBuild> built = std::move(ahead());
  if (!built || !changes.empty() || db::inTransaction(db::WWW) ||
      !built->matches(note, db::attachedFile(db::WWW, db::kJournalSchema)))
    return false;
  const std::optional<QString> file = built->finish(!db::inTransaction(db::AAA));
  if (!file || !db::adoptJournalFile(db::WWW, *file)) return false;
  built->taken();
  if (!built->kept())
    noteBuilt(built->journalFile(), note.departments, note.accumulate, built->stamp());
  return true;
}

// One pass over the data set's journal for the departments in order, as if
// each were built in turn. emptyFirst empties the work journal; accumulate
// keeps the FlgT 0 rows of a summary department.
void build(const QList<int>& departments, bool emptyFirst, bool accumulate, bool mayDefer,
           const PendingChanges* changes = nullptr) {
  ahead().reset();  // a build ahead is of what this one replaces or adds to
  if (!emptyFirst) WorkJournal::ensureBuilt();  // the rows are added to what is pending
  dropOldLayout();
  // A computation that may leave the journal pending keeps one built of the
  // data set as it stands (see noteBuilt); every other caller builds.
  const bool keep = emptyFirst && !changes && mayDefer && deferralDepth > 0 &&
                    builtAsNoted(departments, accumulate);
  // A journal emptied first is built in a new file of its own, put in place of
  // the old one at the end: nothing has to be deleted, and the new file is
  // written without rollback journal and syncs, its key and date index after
  // the rows.
  // Inside a transaction of the caller it is rewritten in place.
  std::optional<db::FreshJournalFile> fresh;
  if (emptyFirst) fresh.emplace(db::WWW);
  const bool inNewFile = fresh && fresh->active();
  const QStringList create = creationScript();
  db::exec(db::WWW, create[0]);
  db::exec(db::WWW, kPendingTable);

  if (mayDefer && inNewFile && deferralDepth > 0 && copiesWhole()) {
    const QString journalFile = fresh->file();
    leavePending(create, departments, accumulate, *fresh,
                 keep ? aheadFileOf(journalFile) : QString());
    if (keep)
      keepAhead(departments, accumulate, journalFile);
    else
      startAhead(departments, accumulate, create);
    return;
  }

  // The data set's stamp, taken before any line is read.
  const std::optional<QString> before =
      inNewFile ? dataSetStamp(dataSetFile()) : std::optional<QString>();

  const AttachedDataSet attached;  // detached after the transaction has ended
  const Columns cols = journalColumns();
  QStringList selectCols;
  for (const QString& n : cols.names) selectCols << db::quoteId(n);
  const QString columnList = selectCols.join(u',');

  // With the data set attached, its lines of department 0 (the apportioned ones,
  // a small part of the journal) are read on a worker thread while the
  // department's own lines are copied, each read a pass of its own over the
  // journal in stored order.
  std::optional<db::BackgroundRows> zeroLines;
  if (attached.ok())
    zeroLines.emplace(attached.file(), QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE %3 = 0")
                                           .arg(columnList, den::kTable.sql(), den::FlgT.sql()));

  db::Transaction transaction(db::WWW);
  if (emptyFirst && !inNewFile)
    db::exec(db::WWW, QStringLiteral("DELETE FROM ") + wj::kTable.sql());
  if (!inNewFile) {
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"journal\".\"wj_pending\""));
    db::exec(db::WWW, QStringLiteral("DROP TABLE IF EXISTS ") + kRemarkTable);
  }

  const Ratios ratios = loadRatios();
  Accumulations acc;
  if (accumulate && !emptyFirst) readAccumulations(cols, columnList, acc);

  if (attached.ok()) {
    if (copiesRecordsWhole(db::WWW, departments, cols, inNewFile,
                           [] { return db::tableLayout(db::AAA, den::kTable.name()); }))
      copyRecordsWholeThenDropOthers(db::WWW, departments.front());
    else
      copyOwnLines(db::WWW, departments, cols, selectCols);
  }
  QVariantList binds;
  const QString sql = linesQuery(departments, selectCols, attached.ok(), binds);
  std::optional<db::ForwardReader> lines;
  if (!zeroLines || !zeroLines->started()) lines.emplace(db::AAA, sql, binds);

  LineWriter writer(db::WWW, departments, cols, selectCols, ratios, accumulate, acc);
  passOverLines(zeroLines, lines, sql, binds, int(cols.names.size()), writer);
  writer.finish();
  writeAccumulations(db::WWW, acc, cols);
  if (changes) applyChanges(*changes);
  // The key and the date index of a new file, built from the rows (no-ops in
  // place). Rows with the same key fail here as they would on insert.
  db::exec(db::WWW, create[1]);
  db::exec(db::WWW, create[2]);
  transaction.commit();
  if (fresh) fresh->commit();
  if (inNewFile && (!changes || changes->empty()))
    noteBuilt(fresh->file(), departments, accumulate, before);
}

}  // namespace

void WorkJournal::make(int d, int bumonMode, bool shinnendoMode) {
  build({d}, bumonMode > 0 || shinnendoMode, bumonMode == 0, true);
}

void WorkJournal::makeSummary(const QList<int>& departments) {
  build(departments, true, true, true);
}

void WorkJournal::ensureTable() { workjournaltable::ensure(); }

void WorkJournal::stopBuildAhead() { ahead().reset(); }

const tables::Table& WorkJournal::readable() {
  ensureBuilt();
  return wj::kTable;
}

void WorkJournal::ensureBuilt() {
  if (const std::optional<PendingNote> note = pendingNote()) {
    const PendingChanges changes = pendingChanges();  // the build replaces their file
    if (adoptAhead(*note, changes)) return;
    build(note->departments, true, note->accumulate, false, &changes);
  }
}

void WorkJournal::remarkPending(const std::vector<Remark>& remarks) {
  db::exec(db::WWW, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"t\" INTEGER, \"w\" INTEGER, "
                                   "\"n\" INTEGER)")
                        .arg(kRemarkTable));
  db::exec(db::WWW, QStringLiteral("DELETE FROM ") + kRemarkTable);
  db::MultiRowInsert out(db::WWW, QStringLiteral("wj_remark"),
                         {QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("n")});
  for (const Remark& r : remarks) out.add(QVariantList{r.flgT, r.flgW, r.to});
  out.flush();
}

WorkJournal::Deferral::Deferral(bool buildAhead) : buildAhead_(buildAhead) {
  ++deferralDepth;
  if (buildAhead_) ++aheadDepth;
}
WorkJournal::Deferral::~Deferral() {
  --deferralDepth;
  if (buildAhead_) --aheadDepth;
}

std::optional<WorkJournal::Pending> WorkJournal::pending() {
  const std::optional<PendingNote> note = pendingNote();
  if (!note) return std::nullopt;
  Pending p;
  p.departments = note->departments;
  p.accumulate = note->accumulate;
  p.changed =
      db::tableLayout(db::WWW, QStringLiteral("wj_remark")).exists() ||
      db::scalar(db::WWW,
                 QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(wj::kQualified.sql()))
              .toInt() != 0;
  for (int d : note->departments)
    if (d > 0 && !p.own.contains(d)) p.own << d;
  p.dataSetFile = dataSetFile();
  return p;
}

struct WorkJournal::ShareCalculator::Impl {
  explicit Impl(const Pending& p) : pending(p), ratios(loadRatios()), lineShares(ratios) {}
  Pending pending;
  Ratios ratios;
  LineShares lineShares;
  std::vector<Share> shares;
};

WorkJournal::ShareCalculator::ShareCalculator(const Pending& p) : d_(std::make_unique<Impl>(p)) {}

WorkJournal::ShareCalculator::~ShareCalculator() = default;

const std::vector<WorkJournal::Share>& WorkJournal::ShareCalculator::of(const db::Cell& lcode,
                                                                        const db::Cell& rcode,
                                                                        qint64 L, qint64 R) {
  d_->lineShares.take(lcode, rcode, L, R);
  d_->shares.clear();
  for (int d : d_->pending.departments) {
    Share s;
    s.department = d;
    if (d > 0 && d_->lineShares.of(d, s.l, s.r, s.split)) d_->shares.push_back(s);
  }
  return d_->shares;
}

QList<int> WorkJournal::chosenDepartments() {
  QList<int> codes;
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 AND %4 = 1 ORDER BY %1")
          .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::F1.sql(), bumon::F11.sql()));
  while (q.next()) codes << q.value(0).toInt();
  return codes;
}

}  // namespace core

// kaikei-bench-sqlite-floor: what SQLite itself takes to write a work journal, as
// the floor for the work-journal build. Reads the rows of denpyou1 from a work
// folder's journal file (one a computation has left, e.g. below a benchmark data
// set) into memory,
// then writes them with a bare program: one prepared statement, one row a step,
// one transaction, into
//   fresh:         an empty table of the same layout (key and date index) in a new file
//   fresh-noindex: the same table without its key and date index
//   index-after:   the table without them, the key and date index built afterwards
//   refill:        a copy of the work file whose journal is emptied first (DELETE)
//   refill-date-after: the same with the date index dropped first and built afterwards
//   rebuild:       in a copy of the work file, the journal table dropped, created
//                  again without key, filled, and its key and date index built
// each in a file of its own with 64 KiB pages, rollback journal, synchronous FULL
// (and NORMAL/OFF for comparison with --sync). Prints the median and range of
// --repeat runs for each, split into writing and commit.
//
//   kaikei-bench-sqlite-floor /tmp/kaikei-bench/input-100k/WKData/journal.db

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& m) { throw std::runtime_error(m); }

void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string m = err ? err : "error";
    sqlite3_free(err);
    fail(m + " in " + sql);
  }
}

sqlite3* open(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) fail("cannot open " + file);
  return db;
}

struct Rows {
  std::string columns;  // "c1","c2",…
  int count = 0;
  std::vector<sqlite3_value*> cells;  // row-major
  ~Rows() {
    for (sqlite3_value* v : cells) sqlite3_value_free(v);
  }
};

void load(const std::string& file, Rows& rows, bool sorted) {
  sqlite3* db = open(file);
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string("SELECT * FROM \"denpyou1\"") +
                          (sorted ? " ORDER BY \"SNo\", \"Sub_No\", \"FlgT\"" : "");
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
  rows.count = sqlite3_column_count(st);
  for (int i = 0; i < rows.count; ++i)
    rows.columns += std::string(i ? "," : "") + '"' + sqlite3_column_name(st, i) + '"';
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < rows.count; ++i)
      rows.cells.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
  sqlite3_finalize(st);
  sqlite3_close(db);
}

const std::string kKeyIndex =
    "CREATE UNIQUE INDEX \"denpyou1_key\" ON \"denpyou1\" (\"SNo\", \"Sub_No\", \"FlgT\");";

std::string createSql(sqlite3* from, bool keyed) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(from, "SELECT sql FROM sqlite_schema WHERE name = 'denpyou1'", -1, &st,
                     nullptr);
  if (sqlite3_step(st) != SQLITE_ROW) fail("no denpyou1");
  std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  // The journal file keeps the key as a unique index beside a table without
  // one; an older work file had it as the table's primary key.
  const auto k = sql.find(",\n  PRIMARY KEY");
  if (!keyed && k != std::string::npos) sql = sql.substr(0, k) + "\n)";
  if (keyed && k == std::string::npos) sql += ";" + kKeyIndex;
  return sql;
}

struct Timing {
  double write = 0, commit = 0;
};

const std::string kDateIndex =
    "CREATE INDEX \"denpyou1_hizuke\" ON \"denpyou1\" (\"hizuke\", \"SNo\", \"Sub_No\");";

// Inserts every row, runs after (index creation) and commits.
Timing insertAll(sqlite3* db, const Rows& rows, const std::string& after, bool begin = true) {
  std::string marks;
  for (int i = 0; i < rows.count; ++i) marks += i ? ",?" : "?";
  sqlite3_stmt* st = nullptr;
  const std::string sql = "INSERT INTO \"denpyou1\" (" + rows.columns + ") VALUES (" + marks + ")";
  QElapsedTimer t;
  t.start();
  if (begin) exec(db, "BEGIN");
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
  const std::size_t n = rows.cells.size() / std::size_t(rows.count);
  for (std::size_t r = 0; r < n; ++r) {
    for (int i = 0; i < rows.count; ++i)
      sqlite3_bind_value(st, i + 1, rows.cells[r * std::size_t(rows.count) + std::size_t(i)]);
    if (sqlite3_step(st) != SQLITE_DONE) fail(sqlite3_errmsg(db));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (!after.empty()) exec(db, after);
  Timing tm;
  tm.write = double(t.nsecsElapsed()) / 1e6;
  t.start();
  exec(db, "COMMIT");
  tm.commit = double(t.nsecsElapsed()) / 1e6;
  return tm;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2 || args.contains(QStringLiteral("--help"))) {
    std::printf(
        "usage: kaikei-bench-sqlite-floor JOURNAL.DB [--repeat N] [--sync FULL|NORMAL|OFF] "
        "[--sorted]\n"
        "Writes the rows of JOURNAL.DB's denpyou1 (WKData/journal.db of a computed work\n"
        "folder) with a bare SQLite program (see the source's head) and prints the median\n"
        "and range of the runs. --sorted writes the rows in key order instead of their\n"
        "stored order.\n");
    return args.size() < 2 ? 2 : 0;
  }
  int repeat = 5;
  std::string sync = "FULL";
  bool sorted = false;
  for (int i = 2; i < args.size(); ++i)
    if (args[i] == QLatin1String("--sorted")) sorted = true;
  for (int i = 2; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--repeat")) repeat = std::max(1, args[i + 1].toInt());
    if (args[i] == QLatin1String("--sync")) sync = args[i + 1].toStdString();
  }
  try {
    const std::string source = args[1].toStdString();
    Rows rows;
    load(source, rows, sorted);
    const std::size_t n = rows.cells.size() / std::size_t(rows.count);
    std::printf("%zu rows of %d columns from %s%s, synchronous=%s\n", n, rows.count, source.c_str(),
                sorted ? " in key order" : "", sync.c_str());
    sqlite3* src = open(source);
    const std::string keyed = createSql(src, true), bare = createSql(src, false);
    QTemporaryDir dir(QDir(QString::fromStdString(source)).absoluteFilePath(QStringLiteral("..")) +
                      QStringLiteral("/floor-XXXXXX"));
    if (!dir.isValid()) fail("cannot create a folder beside the work file");
    for (const char* variant :
         {"fresh", "fresh-noindex", "index-after", "refill", "refill-date-after", "rebuild"}) {
      std::vector<double> write, commit, total;
      for (int r = 0; r < repeat; ++r) {
        const std::string file = dir.filePath(QStringLiteral("floor.db")).toStdString();
        QFile::remove(QString::fromStdString(file));
        sqlite3* db = nullptr;
        const std::string v = variant;
        Timing t;
        if (v.starts_with("refill") || v == "rebuild") {
          db = open(file);
          sqlite3_backup* b = sqlite3_backup_init(db, "main", src, "main");
          sqlite3_backup_step(b, -1);
          sqlite3_backup_finish(b);
          exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=" + sync);
          QElapsedTimer e;
          e.start();
          exec(db, "BEGIN");
          if (v == "rebuild")
            exec(db, "DROP TABLE \"denpyou1\";" + bare);
          else if (v == "refill")
            exec(db, "DELETE FROM \"denpyou1\"");
          else
            exec(db, "DROP INDEX \"denpyou1_hizuke\"; DELETE FROM \"denpyou1\"");
          const double emptying = double(e.nsecsElapsed()) / 1e6;
          t = insertAll(db, rows,
                        v == "rebuild"             ? kKeyIndex + kDateIndex
                        : v == "refill-date-after" ? kDateIndex
                                                   : std::string(),
                        false);
          t.write += emptying;
        } else {
          db = open(file);
          exec(db,
               "PRAGMA page_size=65536; PRAGMA journal_mode=DELETE; PRAGMA synchronous=" + sync);
          exec(db, v == "fresh" ? keyed : bare);
          if (v == "fresh") exec(db, kDateIndex);
          t = insertAll(db, rows, v == "index-after" ? kKeyIndex + kDateIndex : std::string());
        }
        sqlite3_close(db);
        write.push_back(t.write);
        commit.push_back(t.commit);
        total.push_back(t.write + t.commit);
      }
      std::printf("%-14s total %7.1f ms (%.1f-%.1f)  writing %7.1f  commit %6.1f\n", variant,
                  median(total), *std::min_element(total.begin(), total.end()),
                  *std::max_element(total.begin(), total.end()), median(write), median(commit));
    }
    sqlite3_close(src);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaikei-bench-sqlite-floor: %s\n", e.what());
    return 1;
  }
  return 0;
}

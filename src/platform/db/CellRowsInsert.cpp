#include "platform/db/CellRowsInsert.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/db/Cell.h"
#include "platform/db/CellStatement.h"
#include "platform/db/Database.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/PackedRows.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {
namespace {

// SQLite allows 32766 bound values a statement (since 3.32); stay well below.
constexpr std::size_t kMaxValues = 500;

#ifdef KAIKEI_SQLITE_DIRECT

// The table over the cells: columns c0 … c127 and a hidden column `source`
// that takes the rows as a pointer bound to the statement. It exists on its own
// (no CREATE VIRTUAL TABLE) and only in statements of the program's own, never
// in a view or trigger of a file.
constexpr int kMaxColumns = 128;
constexpr const char* kModule = "kaikei_cells";
constexpr const char* kPointerType = "kaikei-cell-rows";

// The rows: cells, or packed rows where packed is set.
struct Source {
  const Cell* cells = nullptr;
  const PackedRows* packed = nullptr;
  std::size_t rows = 0;
  std::size_t width = 0;
};

struct Cursor {
  sqlite3_vtab_cursor base;
  const Source* source;
  std::size_t row;
};

int cellsConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
  static const std::string schema = [] {
    std::string s = "CREATE TABLE x(";
    for (int i = 0; i < kMaxColumns; ++i) s += 'c' + std::to_string(i) + ", ";
    return s + "source HIDDEN)";
  }();
  int rc = sqlite3_declare_vtab(db, schema.c_str());
  if (rc != SQLITE_OK) return rc;
  sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
  auto* table = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
  if (!table) return SQLITE_NOMEM;
  std::memset(table, 0, sizeof(sqlite3_vtab));
  *out = table;
  return SQLITE_OK;
}

int cellsDisconnect(sqlite3_vtab* table) {
  sqlite3_free(table);
  return SQLITE_OK;
}

// Only `source = ?` gives rows; without it the table is empty.
int cellsBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  info->idxNum = 0;
  info->estimatedCost = 1e12;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (c.iColumn == kMaxColumns && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable) {
      info->aConstraintUsage[i].argvIndex = 1;
      info->aConstraintUsage[i].omit = 1;
      info->idxNum = 1;
      info->estimatedCost = 1;
      break;
    }
  }
  return SQLITE_OK;
}

int cellsOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  auto* cursor = static_cast<Cursor*>(sqlite3_malloc(sizeof(Cursor)));
  if (!cursor) return SQLITE_NOMEM;
  std::memset(cursor, 0, sizeof(Cursor));
  *out = &cursor->base;
  return SQLITE_OK;
}

int cellsClose(sqlite3_vtab_cursor* cursor) {
  sqlite3_free(cursor);
  return SQLITE_OK;
}

int cellsFilter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc,
                sqlite3_value** argv) {
  auto* cursor = reinterpret_cast<Cursor*>(base);
  cursor->row = 0;
  cursor->source = idxNum == 1 && argc >= 1
                       ? static_cast<const Source*>(sqlite3_value_pointer(argv[0], kPointerType))
                       : nullptr;
  return SQLITE_OK;
}

int cellsNext(sqlite3_vtab_cursor* base) {
  ++reinterpret_cast<Cursor*>(base)->row;
  return SQLITE_OK;
}

int cellsEof(sqlite3_vtab_cursor* base) {
  const auto* cursor = reinterpret_cast<Cursor*>(base);
  return !cursor->source || cursor->row >= cursor->source->rows;
}

// A value as a bound one: the text where it lies (the statement copies it into
// the row it writes before the cells are let go).
void result(sqlite3_context* context, Cell::Kind kind, qint64 integer, double real,
            std::string_view text) {
  switch (kind) {
    case Cell::Null:
      break;
    case Cell::Integer:
      sqlite3_result_int64(context, integer);
      break;
    case Cell::Real:
      sqlite3_result_double(context, real);
      break;
    case Cell::Text:
      sqlite3_result_text64(context, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
  }
}

int cellsColumn(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
  const auto* cursor = reinterpret_cast<Cursor*>(base);
  const Source& s = *cursor->source;
  if (column < 0 || std::size_t(column) >= s.width) return SQLITE_OK;  // NULL
  if (s.packed) {
    const PackedRows::Value& v = s.packed->at(cursor->row, std::size_t(column));
    // Only the member of the value's kind is read.
    result(context, v.kind, v.kind == Cell::Integer ? v.integer : 0,
           v.kind == Cell::Real ? v.real : 0.0,
           v.kind == Cell::Text ? s.packed->text(v) : std::string_view());
  } else {
    const Cell& c = s.cells[cursor->row * s.width + std::size_t(column)];
    result(context, c.kind, c.integer, c.real, c.text);
  }
  return SQLITE_OK;
}

int cellsRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
  *rowid = sqlite3_int64(reinterpret_cast<Cursor*>(base)->row);
  return SQLITE_OK;
}

const sqlite3_module& cellsModule() {
  static const sqlite3_module module = [] {
    sqlite3_module m;
    std::memset(&m, 0, sizeof(m));
    m.xConnect = cellsConnect;  // no xCreate: the table exists by its name alone
    m.xBestIndex = cellsBestIndex;
    m.xDisconnect = cellsDisconnect;
    m.xOpen = cellsOpen;
    m.xClose = cellsClose;
    m.xFilter = cellsFilter;
    m.xNext = cellsNext;
    m.xEof = cellsEof;
    m.xColumn = cellsColumn;
    m.xRowid = cellsRowid;
    return m;
  }();
  return module;
}

// Prepares sql on handle, the table over the cells made known to the
// connection first where it is not yet; null with the library's message in
// *error on failure.
sqlite3_stmt* prepareOverCells(sqlite3* handle, const QByteArray& sql, QString* error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK)
    return stmt;
  *error = QString::fromUtf8(sqlite3_errmsg(handle));
  sqlite3_stmt* probe = nullptr;
  const QByteArray probeSql = QByteArray("SELECT 1 FROM ") + kModule;
  const bool known =
      sqlite3_prepare_v2(handle, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  if (known) return nullptr;  // the statement's own fault
  if (sqlite3_create_module_v2(handle, kModule, &cellsModule(), nullptr, nullptr) != SQLITE_OK)
    return nullptr;
  if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK)
    return stmt;
  *error = QString::fromUtf8(sqlite3_errmsg(handle));
  return nullptr;
}

#endif

}  // namespace

CellRowsInsert::CellRowsInsert(const QString& connection, const QString& verb, const QString& table,
                               const QStringList& columns)
    : connection_(connection), width_(std::size_t(columns.size())) {
  if (columns.isEmpty()) throw DbError(QStringLiteral("no columns to insert into %1").arg(table));
  QStringList quoted;
  for (const QString& c : columns) quoted << quoteId(c);
  head_ = QStringLiteral("%1 INTO %2 (%3)").arg(verb, quoteId(table), quoted.join(u','));
  QStringList marks;
  for (std::size_t i = 0; i < width_; ++i) marks << QStringLiteral("?");
  rowMarks_ = u'(' + marks.join(u',') + u')';
  rowsPerValues_ = std::max<std::size_t>(1, kMaxValues / width_);
#ifdef KAIKEI_SQLITE_DIRECT
  if (overCells(connection, width_)) {
    auto* handle = static_cast<sqlite3*>(direct::handle(connection));
    QStringList sources;
    for (std::size_t i = 0; i < width_; ++i) sources << u'c' + QString::number(i);
    sql_ = head_ + QStringLiteral(" SELECT %1 FROM %2 WHERE source = ?")
                       .arg(sources.join(u','), QLatin1StringView(kModule));
    QString error;
    auto* stmt = prepareOverCells(handle, sql_.toUtf8(), &error);
    if (!stmt) throw DbError(error, sql_);
    stmt_ = stmt;
    db_ = handle;
  }
#endif
}

bool CellRowsInsert::overCells(const QString& connection, std::size_t width) {
#ifdef KAIKEI_SQLITE_DIRECT
  return width <= std::size_t(kMaxColumns) && direct::handle(connection);
#else
  Q_UNUSED(connection);
  Q_UNUSED(width);
  return false;
#endif
}

CellRowsInsert::~CellRowsInsert() {
#ifdef KAIKEI_SQLITE_DIRECT
  if (stmt_) sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_));
#endif
}

void CellRowsInsert::insert(const PackedRows& rows) {
  if (rows.width() != width_)
    throw DbError(QStringLiteral("rows of %1 values for %2 columns").arg(rows.width()).arg(width_),
                  head_);
  if (rows.empty()) return;
#ifdef KAIKEI_SQLITE_DIRECT
  if (stmt_) {
    const Source source{nullptr, &rows, rows.rows(), width_};
    step(&source);
    return;
  }
#endif
  // The other way binds cells: a statement's rows turned into cells at a time.
  std::vector<Cell> cells;
  for (std::size_t at = 0; at < rows.rows(); at += rowsPerValues_) {
    const std::size_t k = std::min(rowsPerValues_, rows.rows() - at);
    cells.clear();
    for (std::size_t r = at; r < at + k; ++r)
      for (std::size_t c = 0; c < width_; ++c) cells.push_back(rows.cell(r, c));
    valuesStatement(k).exec(cells.data(), cells.size());
  }
}

void CellRowsInsert::insert(const Cell* cells, std::size_t rows) {
  if (rows == 0) return;
#ifdef KAIKEI_SQLITE_DIRECT
  if (stmt_) {
    const Source source{cells, nullptr, rows, width_};
    step(&source);
    return;
  }
#endif
  for (std::size_t at = 0; at < rows; at += rowsPerValues_) {
    const std::size_t k = std::min(rowsPerValues_, rows - at);
    valuesStatement(k).exec(cells + at * width_, k * width_);
  }
}

// Runs the statement over the rows of source (a Source).
void CellRowsInsert::step(const void* source) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* stmt = static_cast<sqlite3_stmt*>(stmt_);
  int rc = sqlite3_bind_pointer(stmt, 1, const_cast<void*>(source), kPointerType, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  detail::countStatement();
  // The message is taken before the rows are let go (a binding clears it).
  const QString error =
      rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(db_)));
  sqlite3_bind_null(stmt, 1);
  if (rc != SQLITE_DONE) throw DbError(error, sql_);
#else
  Q_UNUSED(source);
#endif
}

CellStatement& CellRowsInsert::valuesStatement(std::size_t rows) {
  if (values_.size() <= rows) values_.resize(rows + 1);
  std::unique_ptr<CellStatement>& st = values_[rows];
  if (!st) {
    QStringList all;
    for (std::size_t r = 0; r < rows; ++r) all << rowMarks_;
    st = std::make_unique<CellStatement>(connection_,
                                         head_ + QStringLiteral(" VALUES ") + all.join(u','));
  }
  return *st;
}

}  // namespace db

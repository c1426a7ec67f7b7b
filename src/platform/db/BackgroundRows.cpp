/*
 * Runs one SELECT on a worker thread started by the constructor and packs each result row into
 * byte chunks. take() joins the thread and hands the chunks over, and Rows::next unpacks them one
 * row at a time. The worker and the caller share only Impl: the worker writes rows and error, and
 * the caller reads them only after the join. Where the direct way is off or the file name is
 * empty, no thread starts and started() stays false.
 */
#include "platform/db/BackgroundRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {

// The packed rows: chunks of bytes, a row never split between two. Each cell is
// its kind (one byte), then 8 bytes of an integer or a real, or a text's length
// (4 bytes) and its bytes; a null is its kind alone.
struct BackgroundRows::Rows::Store {
  // Chunks are 1 MiB; a row larger than that gets a chunk of its own size.
  static constexpr std::size_t kChunk = std::size_t(1) << 20;
  std::vector<std::vector<char>> chunks;
  std::size_t width = 0;

  // Room for `bytes` more at the end of the last chunk.
  char* room(std::size_t bytes) {
    // Testing capacity rather than size keeps each row inside one chunk, which next() relies on
    // when it moves to the following chunk only at a row boundary.
    if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < bytes) {
      chunks.emplace_back();
      chunks.back().reserve(std::max(kChunk, bytes));
    }
    std::vector<char>& last = chunks.back();
    const std::size_t at = last.size();
    // The resize stays within the capacity reserved above, so the chunk is never reallocated and
    // the returned pointer is at once filled by the caller.
    last.resize(at + bytes);
    return last.data() + at;
  }
};

namespace {

template <typename T>
char* put(char* p, const T& value) {
  // memcpy because cells lie at unaligned offsets inside the chunk.
  std::memcpy(p, &value, sizeof value);
  return p + sizeof value;
}

template <typename T>
const char* get(const char* p, T& value) {
  std::memcpy(&value, p, sizeof value);
  return p + sizeof value;
}

}  // namespace

BackgroundRows::Rows::Rows() = default;
BackgroundRows::Rows::~Rows() = default;
BackgroundRows::Rows::Rows(Rows&&) noexcept = default;
BackgroundRows::Rows& BackgroundRows::Rows::operator=(Rows&&) noexcept = default;

bool BackgroundRows::Rows::next(std::vector<Cell>& row) {
  // Checked first, so a Rows with no rows (including one with no store) never touches store_.
  if (taken_ >= count_) return false;
  // When the previous row ended exactly at the chunk's end, this row starts at offset 0 of the
  // next chunk.
  if (at_ >= store_->chunks[chunk_].size()) {
    ++chunk_;
    at_ = 0;
  }
  const std::vector<char>& chunk = store_->chunks[chunk_];
  const char* p = chunk.data() + at_;
  row.resize(store_->width);
  for (Cell& cell : row) {
    const auto kind = Cell::Kind(std::uint8_t(*p++));
    cell.kind = kind;
    switch (kind) {
      case Cell::Integer:
        p = get(p, cell.integer);
        break;
      case Cell::Real:
        p = get(p, cell.real);
        break;
      case Cell::Text: {
        std::uint32_t n = 0;
        p = get(p, n);
        // assign reuses the string's capacity, so a reused row vector keeps its text buffers
        // across calls.
        cell.text.assign(p, n);
        p += n;
        break;
      }
      case Cell::Null:
        break;
    }
  }
  at_ = std::size_t(p - chunk.data());
  ++taken_;
  return true;
}

struct BackgroundRows::Impl {
  QString sql;
  std::thread worker;
  Rows rows;
  QString error;  // set by the worker on failure
  bool taken = false;

  void read(const QByteArray& file, const QByteArray& statement);
};

void BackgroundRows::Impl::read(const QByteArray& file, const QByteArray& statement) {
  const direct::ReadOnlyStatement read(file, statement);
  if (!read.statement()) {
    error = read.error();
    return;
  }
#ifdef KAIKEI_SQLITE_DIRECT
  auto* stmt = static_cast<sqlite3_stmt*>(read.statement());
  const int n = sqlite3_column_count(stmt);
  rows.store_ = std::make_unique<Rows::Store>();
  Rows::Store& store = *rows.store_;
  store.width = std::size_t(n);
  // As direct::readCell takes a cell: what is neither a number nor null is
  // read as text.
  std::vector<int> types(store.width);
  std::vector<const char*> texts(store.width);
  std::vector<std::uint32_t> lengths(store.width);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // First pass: the row's packed size, so room() can give it one contiguous span; text pointers
    // and lengths are kept for the second pass of the same step.
    std::size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
      const int type = types[size_t(i)] = sqlite3_column_type(stmt, i);
      bytes += 1;
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        bytes += 8;
      } else if (type != SQLITE_NULL) {
        // The text is fetched before its byte count, so the count is of the UTF-8 form just
        // produced; anything not number or null, blobs included, is packed as text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        texts[size_t(i)] = p;
        lengths[size_t(i)] = p ? std::uint32_t(sqlite3_column_bytes(stmt, i)) : 0;
        bytes += 4 + lengths[size_t(i)];
      }
    }
    char* p = store.room(bytes);
    for (int i = 0; i < n; ++i) {
      switch (types[size_t(i)]) {
        case SQLITE_INTEGER:
          *p++ = char(Cell::Integer);
          p = put(p, qint64(sqlite3_column_int64(stmt, i)));
          break;
        case SQLITE_FLOAT:
          *p++ = char(Cell::Real);
          p = put(p, sqlite3_column_double(stmt, i));
          break;
        case SQLITE_NULL:
          *p++ = char(Cell::Null);
          break;
        default:
          *p++ = char(Cell::Text);
          p = put(p, lengths[size_t(i)]);
          if (lengths[size_t(i)] > 0) std::memcpy(p, texts[size_t(i)], lengths[size_t(i)]);
          p += lengths[size_t(i)];
      }
    }
    // count_ grows only after the whole row is written.
    ++rows.count_;
  }
  // Any end other than SQLITE_DONE drops the rows read so far, so take() reports the error instead
  // of a partial result.
  if (rc != SQLITE_DONE) {
    error = read.error();
    rows = Rows();
  }
#endif
}

BackgroundRows::BackgroundRows(const QString& file, const QString& sql)
    : d_(std::make_unique<Impl>()) {
  d_->sql = sql;
  if (!direct::enabled() || file.isEmpty()) return;
  detail::countStatement();
  Impl* impl = d_.get();
  // The worker gets the raw Impl pointer and UTF-8 copies of file and SQL; Impl outlives it
  // because the destructor joins before d_ is destroyed.
  d_->worker = std::thread([impl, f = file.toUtf8(), s = sql.toUtf8()] {
    try {
      impl->read(f, s);
    } catch (...) {  // out of memory: reported by take(), not by ending the program
      impl->rows = Rows();
      impl->error = QStringLiteral("the rows could not be kept in memory");
    }
  });
}

BackgroundRows::~BackgroundRows() {
  // Joins even when take() was never called, so the thread never writes into a freed Impl.
  if (d_->worker.joinable()) d_->worker.join();
}

// Stays true after take(), once the worker has been joined.
bool BackgroundRows::started() const { return d_->worker.joinable() || d_->taken; }

BackgroundRows::Rows BackgroundRows::take() {
  // Joined first, so rows and error are complete when read.
  if (d_->worker.joinable()) d_->worker.join();
  if (d_->taken) raise(QStringLiteral("rows already taken"), d_->sql);
  d_->taken = true;
  if (!d_->error.isEmpty()) raise(d_->error, d_->sql);
  // Moving out empties d_->rows, which is why a second take() raises.
  return std::move(d_->rows);
}

}  // namespace db

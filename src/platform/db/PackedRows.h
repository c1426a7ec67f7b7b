// Rows of values kept close together, for writing many at once
// (db::CellRowsInsert): each value in 16 bytes, the texts one after the other
// in one buffer. A buffer cleared and filled again keeps its room: the rows
// of a long build pass through the same memory.
//
// Values are set on the last row added; a text set twice on one value leaves
// its first bytes unused until the rows are cleared.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class PackedRows {
 public:
  struct Value {
    Cell::Kind kind = Cell::Null;
    std::uint32_t size = 0;  // a text's bytes
    union {
      qint64 integer = 0;
      double real;
      std::uint64_t offset;  // a text's first byte in the buffer
    };
  };

  explicit PackedRows(std::size_t width) : width_(width) {}

  std::size_t width() const { return width_; }
  std::size_t rows() const { return width_ == 0 ? 0 : values_.size() / width_; }
  bool empty() const { return values_.empty(); }

  void clear() {
    values_.clear();
    texts_.clear();
  }

  // A new last row, every value NULL.
  void addRow() { values_.resize(values_.size() + width_); }

  void setNull(std::size_t column) { last(column).kind = Cell::Null; }
  void setInteger(std::size_t column, qint64 v) {
    Value& x = last(column);
    x.kind = Cell::Integer;
    x.integer = v;
  }
  void setReal(std::size_t column, double v) {
    Value& x = last(column);
    x.kind = Cell::Real;
    x.real = v;
  }
  void setText(std::size_t column, std::string_view utf8) {
    Value& x = last(column);
    x.kind = Cell::Text;
    x.offset = texts_.size();
    x.size = std::uint32_t(utf8.size());
    texts_.append(utf8);
  }
  void set(std::size_t column, const Cell& c) {
    switch (c.kind) {
      case Cell::Null:
        setNull(column);
        break;
      case Cell::Integer:
        setInteger(column, c.integer);
        break;
      case Cell::Real:
        setReal(column, c.real);
        break;
      case Cell::Text:
        setText(column, c.text);
        break;
    }
  }

  const Value& at(std::size_t row, std::size_t column) const {
    return values_[row * width_ + column];
  }
  std::string_view text(const Value& v) const {
    return std::string_view(texts_.data() + v.offset, v.size);
  }
  Cell cell(std::size_t row, std::size_t column) const {
    const Value& v = at(row, column);
    Cell c;
    c.kind = v.kind;
    if (v.kind == Cell::Integer) c.integer = v.integer;
    if (v.kind == Cell::Real) c.real = v.real;
    if (v.kind == Cell::Text) c.text.assign(text(v));
    return c;
  }

 private:
  Value& last(std::size_t column) { return values_[values_.size() - width_ + column]; }

  std::size_t width_;
  std::vector<Value> values_;
  std::string texts_;
};

}  // namespace db

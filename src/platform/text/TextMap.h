#pragma once
// Maps keyed by UTF-8 texts (std::string) and looked up by std::string_view:
// find(view) builds no string and allocates nothing.
//
// TextMap is an unordered map for keys added as they come. FlatTextMap is for
// a table built once and then only read, many times a line (the names of the
// accounts, say): its texts are hashed inline, its slots lie in one array, and
// a key made of two texts and a separator is found without being built.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace textmap {

// Whether two texts are the same, compared a word at a time in line: the
// codes and dates compared for every journal line are a few bytes long, for
// which a call to memcmp costs more than the comparison.
inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

struct ViewHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, ViewHash, std::equal_to<>>;

// A hash of texts fed piece by piece: the same bytes give the same hash
// however they are cut into pieces.
class TextHash {
 public:
  void add(std::string_view s) {
    std::size_t i = 0;
    while (fill_ > 0 && i < s.size()) add(s[i++]);
    for (; i + 8 <= s.size(); i += 8) {  // whole words: as the eight bytes one by one
      std::memcpy(&word_, s.data() + i, 8);
      if constexpr (std::endian::native == std::endian::big) word_ = __builtin_bswap64(word_);
      fill_ = 8;
      flush();
    }
    for (; i < s.size(); ++i) add(s[i]);
  }
  void add(char c) {
    word_ |= std::uint64_t(static_cast<unsigned char>(c)) << (8 * fill_);
    if (++fill_ == 8) flush();
  }
  std::uint64_t value() {
    if (fill_ > 0) flush();
    std::uint64_t h = state_ ^ length_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
  }

 private:
  void flush() {
    state_ = std::rotl((state_ ^ word_) * 0x9E3779B97F4A7C15ULL, 31);
    length_ += fill_;
    word_ = 0;
    fill_ = 0;
  }
  std::uint64_t state_ = 0x243F6A8885A308D3ULL;
  std::uint64_t word_ = 0;
  std::uint64_t length_ = 0;
  int fill_ = 0;
};

template <class Value>
class FlatTextMap {
 public:
  // Adds key unless it is there (the first value of a key stays).
  void emplace(std::string key, Value value) {
    if (find(key)) return;
    if ((items_.size() + 1) * 2 > slots_.size()) grow();
    items_.push_back({std::move(key), std::move(value)});
    place(std::uint32_t(items_.size() - 1));
  }

  // The value of key; null where there is none.
  const Value* find(std::string_view key) const {
    if (items_.empty()) return nullptr;
    TextHash h;
    h.add(key);
    for (std::size_t i = h.value() & mask();; i = (i + 1) & mask()) {
      const std::uint32_t at = slots_[i];
      if (at == 0) return nullptr;
      const Item& item = items_[at - 1];
      if (sameText(item.key, key)) return &item.value;
    }
  }

  // The value of the key first + separator + second, built as a string.
  const Value* find(std::string_view first, char separator, std::string_view second) const {
    if (items_.empty()) return nullptr;
    TextHash h;
    h.add(first);
    h.add(separator);
    h.add(second);
    const std::size_t size = first.size() + 1 + second.size();
    for (std::size_t i = h.value() & mask();; i = (i + 1) & mask()) {
      const std::uint32_t at = slots_[i];
      if (at == 0) return nullptr;
      const Item& item = items_[at - 1];
      const std::string_view k = item.key;
      if (k.size() == size && k[first.size()] == separator &&
          sameText(k.substr(0, first.size()), first) &&
          sameText(k.substr(first.size() + 1), second))
        return &item.value;
    }
  }

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

 private:
  struct Item {
    std::string key;
    Value value;
  };

  std::size_t mask() const { return slots_.size() - 1; }

  void place(std::uint32_t item) {
    TextHash h;
    h.add(items_[item].key);
    std::size_t i = h.value() & mask();
    while (slots_[i] != 0) i = (i + 1) & mask();
    slots_[i] = item + 1;
  }

  void grow() {
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
    for (std::uint32_t i = 0; i < items_.size(); ++i) place(i);
  }

  std::vector<Item> items_;
  std::vector<std::uint32_t> slots_;  // item + 1, 0 for an empty slot; a power of two
};

}  // namespace textmap

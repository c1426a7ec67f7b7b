#pragma once
// Unordered maps keyed by UTF-8 texts (std::string) and looked up by
// std::string_view: find(view) builds no string and allocates nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace textmap {

struct ViewHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, ViewHash, std::equal_to<>>;

}  // namespace textmap

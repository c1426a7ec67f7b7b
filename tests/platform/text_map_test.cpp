// The flat map of texts finds every key it holds, by the key or by its two
// parts and separator, whatever the lengths (the hash takes eight bytes at a
// time, and a key in parts is cut across those words), and nothing else.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/TextMap.h"

TEST(TextMapTest, FlatMapFindsEveryKeyWholeOrInPartsAndNothingElse) {
  textmap::FlatTextMap<int> map;
  EXPECT_EQ(map.find("10210"), nullptr);  // empty
  std::vector<std::pair<std::string, std::string>> parts;
  for (int i = 0; i < 3000; ++i) {
    const std::string code = std::to_string(10000 + i * 7) + std::string(std::size_t(i % 11), 'x');
    const std::string hojo = std::string(std::size_t(i % 17), 'y') + "労金" + std::to_string(i);
    parts.emplace_back(code, hojo);
    map.emplace(code + '\x1f' + hojo, i);
  }
  map.emplace(parts[5].first + '\x1f' + parts[5].second, -1);  // the first value stays
  map.emplace("", 9999);
  ASSERT_EQ(map.size(), 3001u);
  for (int i = 0; i < 3000; ++i) {
    const auto& [code, hojo] = parts[std::size_t(i)];
    const int* whole = map.find(code + '\x1f' + hojo);
    const int* split = map.find(code, '\x1f', hojo);
    ASSERT_TRUE(whole && split) << code << ' ' << hojo;
    EXPECT_EQ(*whole, i);
    EXPECT_EQ(split, whole);
    EXPECT_EQ(map.find(code, '\x1e', hojo), nullptr);
    EXPECT_EQ(map.find(code + '\x1f' + hojo + 'z'), nullptr);
    EXPECT_EQ(map.find(code.substr(1), '\x1f', hojo), nullptr);
  }
  EXPECT_EQ(*map.find(""), 9999);
  EXPECT_EQ(map.find("10000", '\x1f', ""), nullptr);
}

TEST(TextMapTest, SameTextComparesEveryByte) {
  const std::string a = "2024-04-01 組合費収入／4月分";
  for (std::size_t n = 0; n <= a.size(); ++n) {
    const std::string x = a.substr(0, n);
    EXPECT_TRUE(textmap::sameText(x, std::string(x)));
    if (n < a.size()) {
      EXPECT_FALSE(textmap::sameText(x, a.substr(0, n + 1)));
    }
    for (std::size_t at = 0; at < n; ++at) {
      std::string y = x;
      y[at] = char(y[at] ^ 0x01);
      EXPECT_FALSE(textmap::sameText(x, y)) << n << ' ' << at;
    }
  }
}

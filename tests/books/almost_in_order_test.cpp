#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "books/AlmostInOrder.h"

namespace {

// An element: its key, and where it stood (equal keys must keep that order).
using Item = std::pair<int, int>;

std::vector<Item> items(const std::vector<int>& keys) {
  std::vector<Item> out;
  for (std::size_t i = 0; i < keys.size(); ++i) out.emplace_back(keys[i], int(i));
  return out;
}

std::vector<int> ascending(int n, int step = 1) {
  std::vector<int> keys;
  for (int i = 0; i < n; ++i) keys.push_back(i / step);
  return keys;
}

struct Case {
  std::string name;
  std::vector<int> keys;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  out.push_back({"empty", {}});
  out.push_back({"one", {7}});
  out.push_back({"in order, with ties", ascending(1000, 3)});
  {
    auto k = ascending(5000, 4);
    k.push_back(10);  // an early date entered last
    out.push_back({"early element at the end", k});
  }
  {
    auto k = ascending(5000, 4);
    k.insert(k.begin() + 3, 1100);  // a date far ahead among the first
    out.push_back({"late element near the start", k});
  }
  {
    auto k = ascending(5000, 2);
    k[2500] = 5;
    k[4000] = 2400;
    k[100] = k[100] + 500;
    out.push_back({"a few misplaced, ties around them", k});
  }
  {
    std::vector<int> k;
    for (int run = 0; run < 40; ++run)
      for (int i = 0; i < 50; ++i) k.push_back((i * 7 + run) % 60);
    out.push_back({"forty overlapping runs", k});
  }
  {
    auto k = ascending(3000);
    std::reverse(k.begin(), k.end());
    out.push_back({"descending", k});
  }
  {
    std::mt19937 random(12);
    std::vector<int> k;
    for (int i = 0; i < 20000; ++i) k.push_back(int(random() % 500));
    out.push_back({"no order, many ties", k});
  }
  {
    std::mt19937 random(5);
    auto k = ascending(20000, 3);
    for (int i = 0; i < 30; ++i) k[random() % k.size()] = int(random() % 7000);
    out.push_back({"thirty misplaced", k});
  }
  return out;
}

// Whatever the order the keys come in, the result is that of a stable sort.
TEST(AlmostInOrderTest, GivesWhatAStableSortGives) {
  const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
  for (const Case& c : cases()) {
    std::vector<Item> expected = items(c.keys), got = expected;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    books::sortAlmostInOrder(got.begin(), got.end(), byKey);
    EXPECT_EQ(got, expected) << c.name;
  }
}

// A list in order is left as it is, compared once per neighbour; one early
// element at the end, or one late element at the start, costs a pass and the
// binary search for its place, not a sort.
TEST(AlmostInOrderTest, ComparesLittleWhereLittleIsOutOfOrder) {
  int compared = 0;
  const auto counting = [&compared](int a, int b) {
    ++compared;
    return a < b;
  };
  std::vector<int> keys = ascending(100000);
  books::sortAlmostInOrder(keys.begin(), keys.end(), counting);
  EXPECT_EQ(compared, 99999);

  for (const bool atStart : {false, true}) {
    std::vector<int> k = ascending(100000);
    if (atStart)
      k.insert(k.begin() + 1, 99990);
    else
      k.push_back(50);
    compared = 0;
    books::sortAlmostInOrder(k.begin(), k.end(), counting);
    EXPECT_TRUE(std::is_sorted(k.begin(), k.end())) << atStart;
    EXPECT_LT(compared, 100000 + 64) << atStart;
  }
}

}  // namespace

#pragma once
// A stable sort for lists that are mostly in order already: the lines of a
// ledger as the journal stores them, where a voucher entered late (or one
// dated by mistake far ahead) breaks the order at a few places.
//
// The list is cut into its ascending runs and neighbouring runs are merged,
// each merge over the stretch where the two runs overlap only. A list in
// order costs one pass; one misplaced element a pass and the binary search
// for its place. With many runs (a list in no particular order) it is
// std::stable_sort. The result is std::stable_sort's: equal elements keep the
// order they had.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace books {

namespace almost_in_order {

// Merges the sorted ranges [from, mid) and [mid, to), stably. Where one of
// them is short (a misplaced element or two), each of its elements is put in
// its place found by a binary search: the elements passed over are moved, not
// compared.
template <class It, class Less>
void mergeRuns(It from, It mid, It to, Less less) {
  constexpr std::ptrdiff_t kShort = 8;
  if (to - mid <= kShort) {
    for (It i = mid, lo = from; i != to; ++i) {
      const It place = std::upper_bound(lo, i, *i, less);
      std::rotate(place, i, i + 1);
      lo = place + 1;
    }
  } else if (mid - from <= kShort) {
    for (It i = mid, hi = to; i != from;) {
      --i;
      const It place = std::lower_bound(i + 1, hi, *i, less);
      std::rotate(i, i + 1, place);
      hi = place - 1;
    }
  } else {
    std::inplace_merge(from, mid, to, less);
  }
}

}  // namespace almost_in_order

template <class It, class Less>
void sortAlmostInOrder(It first, It last, Less less) {
  const auto n = std::size_t(std::distance(first, last));
  if (n < 2) return;
  // Where each ascending run starts, and the end.
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = 1; i < n; ++i)
    if (less(first[i], first[i - 1])) bounds.push_back(i);
  if (bounds.size() == 1) return;
  constexpr std::size_t kFewRuns = 64;
  if (bounds.size() > kFewRuns && bounds.size() > n / 64) {
    std::stable_sort(first, last, less);
    return;
  }
  bounds.push_back(n);
  while (bounds.size() > 2) {
    std::vector<std::size_t> merged{0};
    std::size_t r = 0;
    for (; r + 2 < bounds.size(); r += 2) {
      const It a = first + std::ptrdiff_t(bounds[r]);
      const It mid = first + std::ptrdiff_t(bounds[r + 1]);
      const It b = first + std::ptrdiff_t(bounds[r + 2]);
      // Only the elements of the first run after the second's first, and
      // those of the second before the first's last, change places; on a tie
      // the first run's element stays first.
      const It from = std::upper_bound(a, mid, *mid, less);
      const It to = std::lower_bound(mid, b, *(mid - 1), less);
      if (from != mid && to != mid) almost_in_order::mergeRuns(from, mid, to, less);
      merged.push_back(bounds[r + 2]);
    }
    if (merged.back() != bounds.back()) merged.push_back(bounds.back());  // an odd run left over
    bounds.swap(merged);
  }
}

}  // namespace books

// A stable merge sort that stays in bounds even when the comparison is not
// a consistent ordering (user callbacks sometimes are not), unlike the
// standard algorithms, whose unguarded loops may then run off the range.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Sorts Items so that Less(a, b) holds for no b placed before a when the
// comparison is an ordering; otherwise gives some permutation of Items.
template <class T, class LessFn>
void StableSort(std::vector<T>& Items, LessFn Less) {
  const std::size_t n = Items.size();
  if (n < 2) return;
  std::vector<T> scratch(n);
  std::vector<T>* from = &Items;
  std::vector<T>* to = &scratch;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = lo + width < n ? lo + width : n;
      const std::size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        // Take from the right run only when strictly less: equal items keep
        // their order.
        if (Less((*from)[b], (*from)[a])) (*to)[out++] = std::move((*from)[b++]);
        else (*to)[out++] = std::move((*from)[a++]);
      }
      while (a < mid) (*to)[out++] = std::move((*from)[a++]);
      while (b < hi) (*to)[out++] = std::move((*from)[b++]);
    }
    std::swap(from, to);
  }
  if (from != &Items) Items = std::move(*from);
}

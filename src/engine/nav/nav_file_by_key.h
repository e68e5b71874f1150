#pragma once
// Inside the navigation layer only: files items under small integer keys in one array, those of
// each key together in the order they were met, with where each key's run starts. The layout
// of the polygon grid's cells and of the portal graph's runs of nodes and steps.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace engine::nav_detail {

// `forEach(file)` must call file(key, item) for every item, the same way each time it is called
// (it is called twice: once to count, once to file). Afterwards the items of key k are
// items[first[k]] up to items[first[k + 1]], for keys below `keyCount`.
template <class Item, class ForEach>
void FileByKey(size_t keyCount, ForEach&& forEach, std::vector<uint32_t>& first, std::vector<Item>& items) {
  first.assign(keyCount + 1, 0);
  forEach([&](size_t key, const Item&) { ++first[key + 1]; });
  std::partial_sum(first.begin(), first.end(), first.begin());
  items.resize(first.back());
  std::vector<uint32_t> next(first.begin(), first.end() - 1);
  forEach([&](size_t key, const Item& item) { items[next[key]++] = item; });
}

}  // namespace engine::nav_detail

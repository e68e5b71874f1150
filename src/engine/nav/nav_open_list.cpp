#include "engine/nav/nav_open_list.h"

#include <algorithm>

namespace engine::nav_detail {

void NavOpenList::Reset(int nodeCount) {
  // A node is open at most once at a time; one past the last: a sift may read it.
  heap_.assign(static_cast<size_t>(nodeCount) + 1, Entry{0, 0});
  slot_.assign(static_cast<size_t>(nodeCount), UNTOUCHED);
  size_ = 0;
}

void NavOpenList::ForgetAll() { std::fill(slot_.begin(), slot_.end(), UNTOUCHED); }

void NavOpenList::Offer(uint32_t node, float key) {
  const int32_t slot = slot_[node];
  SiftUp(slot >= 0 ? slot : size_++, {key, node});
}

// The hole left at the top sinks to a leaf along the lesser children and the last entry rises
// into it from there.
uint32_t NavOpenList::TakeLeast() {
  const uint32_t least = heap_[0].node;
  slot_[least] = CLOSED;
  if (--size_ > 0) SiftDownAndUp(0, heap_[static_cast<size_t>(size_)]);
  return least;
}

// Moves `entry` from `slot` towards the top past every entry with a larger key.
void NavOpenList::SiftUp(int32_t slot, Entry entry) {
  while (slot > 0) {
    const int32_t parent = (slot - 1) / 2;
    if (heap_[static_cast<size_t>(parent)].key <= entry.key) break;
    Place(slot, heap_[static_cast<size_t>(parent)]);
    slot = parent;
  }
  Place(slot, entry);
}

void NavOpenList::SiftDownAndUp(int32_t slot, Entry entry) {
  for (int32_t child = slot * 2 + 1; child < size_; child = slot * 2 + 1) {
    const bool right = child + 1 < size_;
    child += right & (heap_[static_cast<size_t>(child)].key > heap_[static_cast<size_t>(child + 1)].key);
    Place(slot, heap_[static_cast<size_t>(child)]);
    slot = child;
  }
  SiftUp(slot, entry);
}

void NavOpenList::Place(int32_t slot, Entry entry) {
  heap_[static_cast<size_t>(slot)] = entry;
  slot_[entry.node] = slot;
}

}  // namespace engine::nav_detail

#pragma once
// Inside the navigation layer only: the open list of a shortest-way search over numbered nodes, a
// binary heap that knows where each node sits in it, so a node found cheaper moves up from where it
// is instead of being filed twice. Sized once per graph; taking from and offering to it allocate
// nothing.

#include <cstdint>
#include <vector>

namespace engine::nav_detail {

class NavOpenList {
 public:
  // Room for nodes 0 to `nodeCount` - 1, all of them untouched.
  void Reset(int nodeCount);

  bool Empty() const { return size_ == 0; }
  // Empties the list. Nodes keep what they knew (open, closed) until they are forgotten: a search
  // forgets a node when it first meets it, or all of them at once.
  void Clear() { size_ = 0; }
  void Forget(uint32_t node) { slot_[node] = UNTOUCHED; }
  void ForgetAll();

  // Opens `node` under `key` or, when it is open already, moves it up to its new, lower `key`.
  // A closed node opens again.
  void Offer(uint32_t node, float key);
  // Closes and returns the open node with the least key.
  uint32_t TakeLeast();

 private:
  static constexpr int32_t UNTOUCHED = -1;
  static constexpr int32_t CLOSED = -2;
  struct Entry {
    float key;
    uint32_t node;
  };
  void SiftUp(int32_t slot, Entry entry);
  void SiftDownAndUp(int32_t slot, Entry entry);
  void Place(int32_t slot, Entry entry);

  std::vector<Entry> heap_;
  std::vector<int32_t> slot_;  // where each node sits in the heap, or that it does not
  int32_t size_ = 0;
};

}  // namespace engine::nav_detail

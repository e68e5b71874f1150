/*
 * Hands out and takes back the slots behind object ids, reusing the most recently freed slot
 * before the table grows.
 */
#include "engine/core/object.h"

namespace engine {

ObjectId ObjectRegistry::Register(Object* object) {
  uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(detail::ObjectSlot{});
  }
  slots_[index].object = object;
  return ObjectId{index, slots_[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  if (id.index == 0 || id.index >= slots_.size()) return;
  detail::ObjectSlot& slot = slots_[id.index];
  // A repeated Unregister stops here; otherwise one slot would enter the free list twice and serve
  // two objects.
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  ++slot.generation;  // every handle to the old object now reads as null
  freeList_.push_back(id.index);
}

}  // namespace engine

#pragma once
// Every engine object (game objects, transforms, components) lives in one slot table. A handle
// names a slot plus the generation the slot had when the handle was made; once the object is
// gone the slot's generation moves on and every old handle reads as null. Index 0 is null.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
}  // namespace detail

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return index == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);

  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const detail::ObjectSlot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

  static size_t LiveCount() { return slots_.size() - 1 - freeList_.size(); }

 private:
  static inline std::vector<detail::ObjectSlot> slots_{detail::ObjectSlot{}};
  static inline std::vector<uint32_t> freeList_;
};

class Object {
 public:
  Object() : id_(ObjectRegistry::Register(this)) {}
  virtual ~Object() { ObjectRegistry::Unregister(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId GetInstanceId() const { return id_; }

 private:
  ObjectId id_;
};

// A weak reference to an engine object of type T. Resolve it at each use with Get(); never keep
// the raw pointer beyond the current call.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}
  Handle(T& object) : Handle(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  bool operator==(const T* object) const { return Get() == object; }

 private:
  ObjectId id_;
};

}  // namespace engine

/*
 * Recycles scene objects through one queue per template. A static call finds or makes the
 * template's pool, which hands out the longest-waiting object or instantiates a new one and tags
 * it with a PoolMember. That tag later leads Despawn back to the same pool, where the object is
 * switched off and queued again.
 */
#include "core/simple_pool.h"

#include "core/prefab_storage.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hh {

namespace {
engine::Transform* StorageTransform() {
  PrefabStorage* storage = PrefabStorage::Instance();
  return storage ? &storage->transform() : nullptr;
}
}  // namespace

engine::GameObject& SimplePool::Pool::Spawn(const engine::Vector3& position, const engine::Quaternion& rotation,
                                            bool active) {
  engine::GameObject* object = nullptr;
  // Each handle is popped, dead or not, so stale ones leave the queue for good: from [dead, dead,
  // live] the third is used and the queue ends empty.
  while (!object && !inactive_.empty()) {
    object = inactive_.front().Get();  // null: destroyed while it waited
    inactive_.pop_front();
  }
  if (!object) {
    object = &engine::Engine::Current().Instantiate(*prefab_, position, rotation, StorageTransform());
    object->AddComponent<PoolMember>().myPool = this;
  }
  // A reused object still has the pose of its last use, so it is moved before it is switched on.
  object->transform().SetPositionAndRotation(position, rotation);
  object->SetActive(active);
  return *object;
}

void SimplePool::Pool::Despawn(engine::GameObject& object) {
  if (object.activeSelf()) {
    object.SetActive(false);
    inactive_.emplace_back(object);
  }
  object.transform().SetParent(StorageTransform(), true);
}

std::map<const engine::Template*, std::unique_ptr<SimplePool::Pool>>& SimplePool::pools() {
  // Entries are not erased here and each Pool sits behind its own pointer, so PoolMember::myPool
  // stays valid.
  static std::map<const engine::Template*, std::unique_ptr<Pool>> map;
  return map;
}

void SimplePool::Init(const engine::Template* prefab, int /*quantity*/) {
  // The queue grows as needed; the quantity is only a hint a deque cannot take.
  if (prefab && !pools().contains(prefab)) pools().emplace(prefab, std::make_unique<Pool>(*prefab));
}

engine::GameObject& SimplePool::Spawn(const engine::Template& prefab, const engine::Vector3& position,
                                      const engine::Quaternion& rotation, bool active) {
  // Does nothing when the pool exists, so at() below finds an entry either way.
  Init(&prefab, DEFAULT_POOL_SIZE);
  return pools().at(&prefab)->Spawn(position, rotation, active);
}

engine::GameObject* SimplePool::Spawn(const engine::Template* prefab, const engine::Vector3& position,
                                      const engine::Quaternion& rotation, bool active) {
  if (!prefab) {
    engine::Log::Warning("SimplePool: spawn of a missing template");
    return nullptr;
  }
  return &Spawn(*prefab, position, rotation, active);
}

void SimplePool::Despawn(engine::GameObject* object) {
  if (!object) return;
  if (auto* member = object->GetComponent<PoolMember>(); member && member->myPool) {
    member->myPool->Despawn(*object);
    return;
  }
  object->engine().Destroy(*object);
}

// Preloaded objects are made inactive and queued straight away: handing them to Despawn would
// skip them, since it leaves inactive objects alone.
std::vector<engine::GameObject*> SimplePool::Preload(const engine::Template* prefab, int quantity) {
  std::vector<engine::GameObject*> made;
  if (!prefab) return made;
  Init(prefab, quantity);
  Pool& pool = *pools().at(prefab);
  // Waiting objects are drawn first: with two queued and a quantity of three, one is built.
  for (int i = 0; i < quantity; ++i) made.push_back(&pool.Spawn(engine::Vector3(0), engine::IdentityRotation(), false));
  // Queued only after the loop above; queued one by one, each would be popped again by the next
  // Spawn.
  for (engine::GameObject* object : made) pool.inactive_.emplace_back(*object);
  return made;
}

}  // namespace hh

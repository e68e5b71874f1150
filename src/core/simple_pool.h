#pragma once
// The keyed pool of scene objects: effects, bodies, hiding boxes and pickups are taken from it
// and given back instead of being built and destroyed during a match. A pool per template,
// made on first use; every object a pool makes or takes back hangs under PrefabStorage.
//
// Objects queued in a pool may still be destroyed by others (a level unload); the queue holds
// weak handles and skips them.

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

namespace hh {

class SimplePool {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 3;

  class Pool {
   public:
    explicit Pool(const engine::Template& prefab) : prefab_(&prefab) {}

    engine::GameObject& Spawn(const engine::Vector3& position, const engine::Quaternion& rotation, bool active);
    // Takes back an object this pool made. One that is inactive already is left alone, so an
    // object is never queued twice.
    void Despawn(engine::GameObject& object);

   private:
    friend class SimplePool;
    const engine::Template* prefab_;
    std::deque<engine::Handle<engine::GameObject>> inactive_;  // first in, first out
  };

  // Marks every object a pool makes.
  class PoolMember : public engine::Component {
   public:
    Pool* myPool = nullptr;  // pools live for the whole run
  };

  static void Init(const engine::Template* prefab, int quantity);
  // Builds `quantity` objects ahead of need; they wait, inactive, in the pool.
  static std::vector<engine::GameObject*> Preload(const engine::Template* prefab, int quantity);
  static engine::GameObject& Spawn(const engine::Template& prefab, const engine::Vector3& position,
                                   const engine::Quaternion& rotation, bool active = true);
  // The same for a template field that may be unset: null (and a warning) for a null template.
  static engine::GameObject* Spawn(const engine::Template* prefab, const engine::Vector3& position,
                                   const engine::Quaternion& rotation, bool active = true);
  static engine::GameObject* Spawn(const engine::Template* prefab, bool active = true) {
    return Spawn(prefab, engine::Vector3(0), engine::IdentityRotation(), active);
  }
  // The component T of the spawned object (null when the template's root has none).
  template <class T>
  static T* Spawn(const engine::Template* prefab, const engine::Vector3& position, const engine::Quaternion& rotation,
                  bool active = true) {
    engine::GameObject* object = Spawn(prefab, position, rotation, active);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Gives an object back to the pool that made it; an object no pool made is destroyed.
  static void Despawn(engine::GameObject* object);

 private:
  static std::map<const engine::Template*, std::unique_ptr<Pool>>& pools();
};

}  // namespace hh

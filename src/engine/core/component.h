#pragma once
// Base of everything attached to a game object. The engine calls the lifecycle hooks; a
// component overrides the ones it needs. Hooks never run on a component whose object is
// inactive or which is disabled (Awake and OnDestroy aside).

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;
struct ControllerColliderHit;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines owned by this component stop when it is disabled or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Hooks, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

 private:
  friend class GameObject;
  friend class Engine;

  // Which per-frame hooks a type overrides, found at compile time so the engine only visits
  // components that do per-frame work.
  enum Hook : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
  template <class T>
  static constexpr unsigned HooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdate;
    return hooks;
  }

  // A small number per component type, handed out as the types are first met: GameObject's
  // look-ups by exact type compare it, and IsA keeps its answers by it.
  static int NextTypeIndex();
  template <class T>
  static int TypeIndexOf() {
    static const int index = NextTypeIndex();
    return index;
  }

  // Whether `c` is a T. What a type is never changes, so the dynamic_cast (which compares type
  // names letter by letter when it fails) runs once per pair of types and its answer is kept.
  // The look-ups run for every object every frame; like the rest of the object model, on the
  // main thread only.
  template <class T>
  static bool IsA(Component& c) {
    static std::vector<signed char> answers;  // by type index: 0 not asked yet, 1 yes, -1 no
    const auto index = static_cast<size_t>(c.typeIndex_);
    if (index >= answers.size()) answers.resize(index + 1, 0);
    signed char& answer = answers[index];
    if (answer == 0) answer = dynamic_cast<T*>(&c) ? 1 : -1;
    return answer > 0;
  }

  GameObject* gameObject_ = nullptr;
  int typeIndex_ = 0;  // the TypeIndexOf of the type it was made as (AddComponent, the only maker)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  unsigned hooks_ = 0;
};

}  // namespace engine

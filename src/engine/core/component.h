#pragma once
// Base of everything attached to a game object. The engine calls the lifecycle hooks; a
// component overrides the ones it needs. Hooks never run on a component whose object is
// inactive or which is disabled (Awake and OnDestroy aside).

#include <string>
#include <type_traits>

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

  // One address per component type, for GameObject's look-ups by exact type.
  template <class T>
  static const void* TypeKeyOf() {
    static const char key = 0;
    return &key;
  }

  GameObject* gameObject_ = nullptr;
  const void* typeKey_ = nullptr;  // the TypeKeyOf of the type it was made as
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  unsigned hooks_ = 0;
};

}  // namespace engine

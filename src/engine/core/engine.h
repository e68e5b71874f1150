#pragma once
// The engine instance: objects, scenes, time, routines, tweens and the subsystems that later
// layers plug in (physics, navigation, input, audio, UI). One engine runs at a time; it is the
// "current" engine that the static accessors (Time, Random, ...) read.
//
// Step() runs one frame; the order of a frame is written once, there.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"

namespace engine {

// A part of the engine with work of its own in the frame (physics steps in the fixed step,
// navigation agents move after the update pass, input is sampled first, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void LateUpdate(float /*deltaTime*/) {}
  virtual void EndFrame() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() { return *current_; }
  static bool HasCurrent() { return current_ != nullptr; }

  // One frame of `unscaledDeltaTime` seconds of real (or simulated) time.
  void Step(float unscaledDeltaTime);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  TemplateLibrary& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  // Frame timing by pass and by system, for benchmarks and the developer overlay.
  FrameProfile& profile() { return profile_; }

  // Subsystems, created by their layer and reached by type.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    profile_.systems.push_back({SystemName(typeid(T)), 0});
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    }
    return nullptr;
  }

  // Objects. New objects go to the scene being built, else the main scene.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const Template& t) { return Instantiate(t, Vector3(0), IdentityRotation()); }
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // At once; only for code that must not see the object again in this frame.
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  // Every live object, in creation order (what FindObjectsOfType walks).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return owned_; }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : owned_) {
      if (o->IsDestroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : owned_) {
      if (o->IsDestroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
      o->GetComponents(out);
    }
  }
  GameObject* FindGameObject(std::string_view name) const;

  // Work handed over from other threads (HTTP completions and the like); run at the start of
  // the next frame on the main thread.
  void PostToMainThread(std::function<void()> work);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Scene;

  void RunPendingStarts();
  void RunFixedSteps();
  template <class Hook>
  void RunPass(std::vector<Component*>& list, Hook hook);
  void FlushDestroyed();
  void DrainMainThreadQueue();
  void UpdateClocks();
  template <class Call>
  void ForEachSystem(Call call);
  static std::string SystemName(const std::type_info& type);

  // Bookkeeping the game objects report to.
  void RegisterHooks(Component& component);
  void QueueStart(Component& component);
  void DestroyNow(std::vector<GameObject*>& doomed);
  void DestroyComponentNow(Component& component);
  void AwakenTree(GameObject& root);
  void CollectTree(GameObject& root, std::vector<GameObject*>& out);
  Scene* CreationScene();

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;

  TimeState time_;
  FrameProfile profile_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  TemplateLibrary templates_;
  SceneManager scenes_;
  Scene* buildingScene_ = nullptr;
  std::vector<std::unique_ptr<Scene>> unloadedScenes_;  // kept until their objects are gone

  std::vector<std::unique_ptr<GameObject>> owned_;
  int dormantDepth_ = 0;
  std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
  std::vector<Handle<Component>> pendingStarts_;
  // Handles, not pointers: a queued object or component may be destroyed at once before the
  // sweep (DestroyImmediate of it, of a parent, of a component's object), and then reads as null.
  std::vector<Handle<GameObject>> pendingDestroyObjects_;
  std::vector<Handle<Component>> pendingDestroyComponents_;
  double fixedAccumulator_ = 0;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemEntry> systems_;

  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadQueue_;
};

}  // namespace engine

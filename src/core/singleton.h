#pragma once
// A component that exists once and finds (or makes) itself on first use.
//
//   class SoundManager : public Singleton<SoundManager> {
//    public:
//     static constexpr SingletonAttribute singletonAttribute{"SoundManager", true};
//     ...
//   };
//   SoundManager::Instance()->Play(...);
//
// The attribute is optional. A subclass declares it as the public static constexpr member
// `singletonAttribute`; the lookup reads it from T (a base class's attribute is inherited, as a
// static member is). `Name` is the template to build the instance from when none is live
// (looked up in the engine's template library); `IsDontDestroy` keeps an instance found in the
// scene alive across scene unloads. Without an attribute, or with an empty Name, a missing
// instance stays missing.
//
// Subclasses put their creation work in OnAwake, not Awake: Awake is the duplicate check.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/type_name.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hh {

struct SingletonAttribute {
  std::string_view Name;
  bool IsDontDestroy = false;
};

template <class T>
class Singleton : public engine::Component {
 public:
  // The live instance: the one found in the scene, else one built from the attribute's
  // template; null when there is neither.
  static T* Instance();
  static void SetInstance(T* value) { instance_ = value; }
  // The weak handle reads null once the instance is destroyed, so the next Instance() searches
  // again.
  static bool Instantiated() { return static_cast<bool>(instance_); }

  void Awake() final;
  virtual void OnAwake() {}
  virtual void Init() {}

 protected:
  bool isDestroy = false;  // this copy found another live one and is going away

 private:
  // A class without an attribute behaves as one with an empty Name that is not kept.
  static constexpr SingletonAttribute Attribute() {
    if constexpr (requires { T::singletonAttribute; }) {
      return T::singletonAttribute;
    } else {
      return {};
    }
  }
  static T* AdoptLiveInstance(engine::Engine& engine);
  static T* BuildFromTemplate(engine::Engine& engine);

  // Whether the last search, in `engine`, found no live copy, and nothing it looks at (the
  // objects, their components, parents and active flags) has changed since. Screens ask every
  // frame for singletons that are often absent or hidden, and the search walks every object.
  static bool MissedAlready(const engine::Engine& engine) {
    return missedIn_ == &engine && missedAt_ == engine::GameObject::StructureVersion() &&
           missedActivity_ == engine::GameObject::ActivityVersion();
  }
  static void NoteMiss(const engine::Engine& engine) {
    missedIn_ = &engine;
    missedAt_ = engine::GameObject::StructureVersion();
    missedActivity_ = engine::GameObject::ActivityVersion();
  }

  static inline engine::Handle<T> instance_;
  static inline const engine::Engine* missedIn_ = nullptr;
  static inline uint64_t missedAt_ = 0;
  static inline uint64_t missedActivity_ = 0;
};

template <class T>
void Singleton<T>::Awake() {
  isDestroy = false;
  std::vector<T*> live;
  gameObject().engine().FindObjectsOfType(live);
  if (live.size() > 1) {
    isDestroy = true;
    gameObject().engine().Destroy(gameObject());
  }
  OnAwake();
}

template <class T>
T* Singleton<T>::Instance() {
  if (instance_) return instance_.Get();
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& engine = engine::Engine::Current();
  if (!MissedAlready(engine)) {
    if (T* found = AdoptLiveInstance(engine)) return found;
    NoteMiss(engine);
  }
  return BuildFromTemplate(engine);
}

// The first live copy wins; the others go at once, so nobody sees two in this frame.
template <class T>
T* Singleton<T>::AdoptLiveInstance(engine::Engine& engine) {
  std::vector<T*> live;
  engine.FindObjectsOfType(live);
  if (live.empty()) return nullptr;
  std::vector<engine::Handle<T>> others(live.begin() + 1, live.end());
  engine::Handle<T> chosen(live.front());
  for (const engine::Handle<T>& other : others) {
    // A copy on the chosen one's own object would take the chosen one with it.
    if (other && &other->gameObject() != &chosen->gameObject()) engine.DestroyImmediate(other->gameObject());
  }
  if constexpr (Attribute().IsDontDestroy) engine.DontDestroyOnLoad(chosen->gameObject());
  instance_ = chosen;
  return chosen.Get();
}

template <class T>
T* Singleton<T>::BuildFromTemplate(engine::Engine& engine) {
  constexpr SingletonAttribute attribute = Attribute();
  if (attribute.Name.empty()) return nullptr;
  const engine::Template* source = engine.templates().Find(attribute.Name);
  if (!source) return nullptr;
  engine::GameObject& clone = engine.Instantiate(*source);
  clone.name = ShortTypeName(typeid(T));
  T* built = clone.GetComponent<T>();
  if (!built) engine::Log::Warning("Template " + std::string(attribute.Name) + " has no " + clone.name);
  instance_ = built;
  return built;
}

}  // namespace hh

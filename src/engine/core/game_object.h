#pragma once
// A named object in a scene: a transform, a tag, a layer, an active flag and the components
// it owns. Game objects are made by the engine (Engine::CreateGameObject, Instantiate) and
// removed with Destroy, which takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  Scene* scene() const;

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyRequested() const { return destroyRequested_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->typeIndex_ = Component::TypeIndexOf<T>();
    Attach(std::move(component), Component::HooksOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = As<T>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (T* t = As<T>(c.get())) out.push_back(t);
    }
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Grows whenever any object gains or loses a component or a parent, or goes: what a look-up
  // through the trees found (GetComponentInParent and the like) holds while it stands still.
  static uint64_t StructureVersion() { return structureVersion_; }
  // Grows whenever any object turns on or off in the hierarchy: with StructureVersion, what a
  // search of the live objects (FindObjectsOfType) found holds while both stand still.
  static uint64_t ActivityVersion() { return activityVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class Scene;

  // A component as a T, or null. A type nothing derives from is told by the component's type
  // index alone, any other by Component::IsA's kept answers; only an interface beside Component
  // (a cross-cast) still pays a dynamic_cast, and only for the components that are one.
  // A const T is asked as the T it is: AddComponent filed the component under the bare type.
  template <class T>
  static T* As(Component* c) {
    using Bare = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Bare, Component>) {
      return c;  // every component is one
    } else if constexpr (std::is_final_v<Bare>) {
      return c->typeIndex_ == Component::TypeIndexOf<Bare>() ? static_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<Component, Bare>) {
      return Component::IsA<Bare>(*c) ? static_cast<T*>(c) : nullptr;
    } else {
      return Component::IsA<Bare>(*c) ? dynamic_cast<T*>(c) : nullptr;
    }
  }

  void Attach(std::unique_ptr<Component> component, unsigned hooks);
  void OnParentChanged();
  void MoveTreeToScene(Scene* scene);  // this object and all below it
  void RefreshActiveInHierarchy();
  void ActivateComponents();
  void DeactivateComponents();
  void RemoveComponent(Component* component);

  static inline uint64_t structureVersion_ = 1;
  static inline uint64_t activityVersion_ = 1;

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // set for root objects; children report their root's scene
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool removing_ = false;  // in the list of a removal that is running its hooks
  bool dormant_ = false;  // being built: components wait for Awake until the build is done
};

}  // namespace engine

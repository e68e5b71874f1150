/*
 * Drives components through Awake, OnEnable, the queue for Start, and OnDisable as their object's
 * active state changes. SetActive and OnParentChanged both lead to RefreshActiveInHierarchy, which
 * derives the effective flag from the parent's, runs the hooks and then descends to the children.
 * Attach takes a late component through the same steps. Two counters shared by all objects are
 * raised along the way, so that kept look-ups can be seen to be stale.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() {
  // Components go before the transform they may still look at.
  components_.clear();
  ++structureVersion_;
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetLayer(int layer) {
  layer_ = layer;
  transform_.Touch();  // the query scene files colliders by layer
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  // The parent's flag already sums up its ancestors, so a parent must be refreshed before its
  // children.
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  ++activityVersion_;
  transform_.Touch();
  if (now) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // Children may be re-parented by the hooks above; walk a copy.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  ++structureVersion_;
  // An object that becomes a root keeps the scene it had.
  if (const Transform* parent = transform_.parent()) MoveTreeToScene(parent->gameObject().scene_);
  RefreshActiveInHierarchy();
}

void GameObject::MoveTreeToScene(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_.children()) child->gameObject().MoveTreeToScene(scene);
}

void GameObject::ActivateComponents() {
  if (dormant_) return;
  // Indexed, with the size read again each pass, because a hook may add components and move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyRequested_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (!activeInHierarchy_) return;  // Awake switched the object off
    if (c.enabled_ && !c.onEnableCalled_) {
      c.onEnableCalled_ = true;
      c.OnEnable();
      if (!c.started_) engine_->QueueStart(c);
    }
  }
}

void GameObject::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.onEnableCalled_) continue;
    // Cleared before the hook, so a nested deactivation does not call OnDisable twice.
    c.onEnableCalled_ = false;
    c.OnDisable();
    engine_->routines().StopAll(c.GetInstanceId());
  }
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
  Component& c = *component;
  c.gameObject_ = this;
  c.hooks_ = hooks;
  components_.push_back(std::move(component));
  ++structureVersion_;
  engine_->RegisterHooks(c);
  // awoken_ stays false here, which lets ActivateComponents call Awake later.
  if (dormant_ || !activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  if (activeInHierarchy_ && c.enabled_ && !c.destroyRequested_) {
    c.onEnableCalled_ = true;
    c.OnEnable();
    engine_->QueueStart(c);
  }
}

void GameObject::RemoveComponent(Component* component) {
  std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
  ++structureVersion_;
}

}  // namespace engine

#include "engine/core/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

Engine::Engine() : scenes_(*this) {
  previous_ = current_;
  current_ = this;
  RoutineScheduler::SetCurrent(&routines_);
}

Engine::~Engine() {
  // Objects first (their OnDestroy may still talk to systems), then the systems.
  std::vector<GameObject*> everything;
  for (const auto& o : owned_) everything.push_back(o.get());
  DestroyNow(everything);
  routines_.StopEverything();
  tweens_.KillAll();
  systems_.clear();
  current_ = previous_;
  RoutineScheduler::SetCurrent(previous_ ? &previous_->routines_ : nullptr);
}

// One frame. This is the only place that fixes the order of work within a frame:
//  1. clocks advance; work handed back from other threads runs; scenes requested last frame
//     are built and woken
//  2. systems begin the frame (input is sampled here)
//  3. Start of every component enabled since the last frame
//  4. fixed steps for the scaled time that passed: FixedUpdate, then each system's step
//     (physics); FixedUpdate sees Time::deltaTime() as the fixed step
//  5. Update, then the systems' update (navigation agents move here)
//  6. routines whose waits are over, then tweens
//  7. LateUpdate, then the systems' late update
//  8. routines waiting for the end of the frame; systems end the frame
//  9. destroyed objects and components are removed, last, so that nothing in the frame sees
//     a half-removed object
void Engine::Step(float unscaledDeltaTime) {
  Engine* previous = current_;
  current_ = this;
  RoutineScheduler::SetCurrent(&routines_);
  const bool timed = profile_.enabled;

  Timed(timed, profile_.bookkeeping, [&] {
    time_.unscaledDeltaTime = std::max(unscaledDeltaTime, 0.0f);
    UpdateClocks();
    DrainMainThreadQueue();
    scenes_.ProcessPendingLoads();
  });
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
  Timed(timed, profile_.bookkeeping, [&] { RunPendingStarts(); });
  RunFixedSteps();

  Timed(timed, profile_.updateComponents, [&] { RunPass(updateList_, [](Component& c) { c.Update(); }); });
  ForEachSystem([&](EngineSystem& s) { s.Update(time_.deltaTime); });
  Timed(timed, profile_.routinesAndTweens, [&] {
    routines_.ResumeFrame();
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
  });

  Timed(timed, profile_.lateComponents, [&] { RunPass(lateUpdateList_, [](Component& c) { c.LateUpdate(); }); });
  ForEachSystem([&](EngineSystem& s) { s.LateUpdate(time_.deltaTime); });

  Timed(timed, profile_.routinesAndTweens, [&] { routines_.ResumeEndOfFrame(); });
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
  Timed(timed, profile_.bookkeeping, [&] { FlushDestroyed(); });
  profile_.frames += timed;

  current_ = previous ? previous : this;
}

template <class Call>
void Engine::ForEachSystem(Call call) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    Timed(profile_.enabled, profile_.systems[i].seconds, [&] { call(*systems_[i].system); });
  }
}

std::string Engine::SystemName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

void Engine::UpdateClocks() {
  const float clamped = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime);
  time_.deltaTime = clamped * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.frameCount += 1;
  routines_.SetClock({time_.time, time_.unscaledTime, time_.frameCount});
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    Timed(profile_.enabled, profile_.fixedComponents, [&] { RunPass(fixedUpdateList_, [](Component& c) { c.FixedUpdate(); }); });
    ForEachSystem([step](EngineSystem& s) { s.FixedStep(step); });
    time_.inFixedStep = false;
  }
}

template <class Hook>
void Engine::RunPass(std::vector<Component*>& list, Hook hook) {
  // Components added during the pass wait for the next frame (they have not started yet).
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->destroyRequested_ || !c->onEnableCalled_) continue;
    hook(*c);
  }
}

void Engine::RunPendingStarts() {
  // Start may enable further components; they start in this same loop.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].Get();
    if (!c || c->started_ || !c->onEnableCalled_ || c->destroyRequested_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

void Engine::QueueStart(Component& component) { pendingStarts_.emplace_back(&component); }

void Engine::RegisterHooks(Component& component) {
  if (component.hooks_ & Component::kUpdate) updateList_.push_back(&component);
  if (component.hooks_ & Component::kLateUpdate) lateUpdateList_.push_back(&component);
  if (component.hooks_ & Component::kFixedUpdate) fixedUpdateList_.push_back(&component);
}

Scene* Engine::CreationScene() { return buildingScene_ ? buildingScene_ : &scenes_.mainScene(); }

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
  owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *owned_.back();
  object.scene_ = CreationScene();
  object.dormant_ = dormantDepth_ > 0;
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject& Engine::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  ++dormantDepth_;
  GameObject& root = CreateGameObject(t.name(), parent);
  root.transform().SetPositionAndRotation(position, rotation);
  t.Build(root);
  --dormantDepth_;
  if (dormantDepth_ == 0) AwakenTree(root);
  return root;
}

void Engine::AwakenTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* o : tree) o->dormant_ = false;
  for (GameObject* o : tree) {
    if (o->activeInHierarchy() && !o->destroyRequested_) o->ActivateComponents();
  }
}

void Engine::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (size_t i = out.size() - 1; i < out.size(); ++i) {
    for (Transform* child : out[i]->transform().children()) out.push_back(&child->gameObject());
  }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform().root();
  std::vector<GameObject*> tree;
  CollectTree(root.gameObject(), tree);
  for (GameObject* o : tree) o->scene_ = &scenes_.persistentScene();
}

GameObject* Engine::FindGameObject(std::string_view name) const {
  for (const auto& o : owned_) {
    if (o->name == name && o->activeInHierarchy() && !o->destroyRequested_) return o.get();
  }
  return nullptr;
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  for (GameObject* o : tree) o->destroyRequested_ = true;
  pendingDestroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  pendingDestroyComponents_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  // An OnDestroy may ask for an object that a removal under way already holds; that removal
  // frees it, once.
  std::erase_if(tree, [](const GameObject* o) { return o->removing_; });
  DestroyNow(tree);
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  routines_.StopAll(c.GetInstanceId());
  for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_}) {
    std::replace(list->begin(), list->end(), &c, static_cast<Component*>(nullptr));
  }
}

void Engine::DestroyNow(std::vector<GameObject*>& doomed) {
  for (GameObject* o : doomed) o->removing_ = true;
  // Hooks first, for every doomed object, while the whole tree still exists.
  for (GameObject* o : doomed) {
    o->destroyRequested_ = true;
    for (const auto& c : o->components_) {
      c->destroyRequested_ = true;
      DestroyComponentNow(*c);
    }
  }
  for (GameObject* o : doomed) {
    routines_.StopAll(o->GetInstanceId());
    o->transform().DetachFromParent();
    for (Transform* child : o->transform().children()) child->parent_ = nullptr;
    o->transform().children_.clear();
  }
  std::sort(doomed.begin(), doomed.end());
  std::erase_if(owned_, [&](const auto& o) { return std::binary_search(doomed.begin(), doomed.end(), o.get()); });
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy more; keep sweeping until nothing is left.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(pendingDestroyComponents_);
    for (const Handle<Component>& queued : components) {
      // Resolved one by one: an OnDestroy above may have destroyed the next one at once.
      Component* c = queued.Get();
      if (!c || c->gameObject().destroyRequested_) continue;  // gone, or goes with its object below
      DestroyComponentNow(*c);
      c->gameObject().RemoveComponent(c);
    }
    std::vector<Handle<GameObject>> roots;
    roots.swap(pendingDestroyObjects_);
    std::vector<GameObject*> doomed;
    for (const Handle<GameObject>& root : roots) {
      if (GameObject* o = root.Get()) CollectTree(*o, doomed);
    }
    std::unordered_set<GameObject*> seen;
    std::erase_if(doomed, [&](GameObject* o) { return !seen.insert(o).second; });
    if (!doomed.empty()) DestroyNow(doomed);
  }
  for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_}) {
    std::erase(*list, static_cast<Component*>(nullptr));
  }
  unloadedScenes_.clear();
}

void Engine::PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(mainThreadMutex_);
  mainThreadQueue_.push_back(std::move(work));
}

void Engine::DrainMainThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mainThreadMutex_);
    work.swap(mainThreadQueue_);
  }
  for (auto& w : work) w();
}

}  // namespace engine

/*
 * Queues scene loads, builds them on a later frame and hands unloaded scenes to the engine. Both
 * ways of loading run the builder while the engine's dormant depth is raised, collect the new
 * roots, and then either awaken them or destroy them at once on failure. Awake hooks therefore run
 * only after the builder has finished the whole scene.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  for (const auto& o : engine_->objects()) {
    if (o->scene() == this && !o->transform().parent() && !o->IsDestroyRequested()) out.push_back(o.get());
  }
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // The main scene takes index 0 and handle 1, and index 0 must stay its place. The persistent
  // scene is kept outside the list, so neither the find methods nor UnloadScene reach it.
  scenes_.push_back(std::make_unique<Scene>(nextHandle_++, "Main"));
  scenes_[0]->engine_ = &engine;
  scenes_[0]->loaded_ = true;
  persistent_ = std::make_unique<Scene>(nextHandle_++, "DontDestroyOnLoad");
  persistent_->engine_ = &engine;
  persistent_->loaded_ = true;
}

Scene* SceneManager::FindByHandle(int handle) {
  for (auto& s : scenes_) {
    if (s->handle_ == handle) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::FindByName(const std::string& name) {
  for (auto& s : scenes_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

void SceneManager::LoadSceneAsync(const std::string& key, LoadDone done) {
  pending_.push_back({key, std::move(done), engine_.time().frameCount});
}

void SceneManager::ProcessPendingLoads() {
  // A load requested in frame 10 is built once the count reaches 11. Requests queue in frame
  // order, so testing the front is enough.
  while (!pending_.empty() && pending_.front().requestedFrame < engine_.time().frameCount) {
    // Taken off the queue before any callback runs, since the builder or done may request another
    // load.
    PendingLoad load = std::move(pending_.front());
    pending_.pop_front();

    auto scene = std::make_unique<Scene>(nextHandle_++, load.key);
    scene->engine_ = &engine_;
    std::string error;
    bool ok = false;
    engine_.buildingScene_ = scene.get();
    ++engine_.dormantDepth_;
    if (builder_) {
      ok = builder_(*scene, load.key, error);
    } else {
      error = "no scene builder is installed";
    }
    --engine_.dormantDepth_;
    engine_.buildingScene_ = nullptr;

    std::vector<GameObject*> roots;
    scene->GetRootGameObjects(roots);
    if (!ok) {
      Log::Problem("Scene '" + load.key + "' could not be loaded: " + error);
      // The failed scene is freed when this pass ends, so its objects cannot wait for the end of
      // the frame.
      for (GameObject* root : roots) engine_.DestroyImmediate(*root);
      if (load.done) load.done(nullptr);
      continue;
    }
    scene->loaded_ = true;
    Scene& loaded = *scene;
    // Listed before awakening, so Awake hooks can find the scene; moving the pointer leaves the
    // reference valid.
    scenes_.push_back(std::move(scene));
    for (GameObject* root : roots) engine_.AwakenTree(*root);
    if (load.done) load.done(&loaded);
  }
}

bool SceneManager::LoadMainScene(const std::string& key, std::string& error) {
  std::vector<GameObject*> before;
  mainScene().GetRootGameObjects(before);
  ++engine_.dormantDepth_;
  const bool ok = builder_ ? builder_(mainScene(), key, error) : (error = "no scene builder is installed", false);
  --engine_.dormantDepth_;
  std::vector<GameObject*> roots;
  mainScene().GetRootGameObjects(roots);
  // Keeps only the roots this build added, so objects already in the main scene are neither
  // awakened again nor destroyed on failure.
  std::erase_if(roots, [&](GameObject* o) { return std::find(before.begin(), before.end(), o) != before.end(); });
  if (!ok) {
    for (GameObject* root : roots) engine_.DestroyImmediate(*root);
    return false;
  }
  for (GameObject* root : roots) engine_.AwakenTree(*root);
  return true;
}

void SceneManager::UnloadScene(int handle) {
  for (size_t i = 1; i < scenes_.size(); ++i) {  // the main scene stays
    if (scenes_[i]->handle_ != handle) continue;
    std::vector<GameObject*> roots;
    scenes_[i]->GetRootGameObjects(roots);
    for (GameObject* root : roots) engine_.Destroy(*root);
    scenes_[i]->loaded_ = false;
    // The engine takes ownership because the objects, which go at the end of the frame, still
    // point to this scene.
    engine_.unloadedScenes_.push_back(std::move(scenes_[i]));
    scenes_.erase(scenes_.begin() + static_cast<long>(i));
    return;
  }
  Log::Warning("UnloadScene: no loaded scene has handle " + std::to_string(handle));
}

}  // namespace engine

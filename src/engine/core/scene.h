#pragma once
// Scenes: the main scene, the scene of objects that survive scene unloads, and level scenes
// loaded beside the main scene by key. Loading completes on a later frame through a callback;
// unloading destroys every object of the scene at the end of that frame.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
 public:
  Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

  int handle() const { return handle_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  void GetRootGameObjects(std::vector<GameObject*>& out) const;

 private:
  friend class SceneManager;
  int handle_;
  std::string name_;
  bool loaded_ = false;
  Engine* engine_ = nullptr;
};

class SceneManager {
 public:
  // Builds the objects of the scene `key` into `scene`; false with `error` set when it cannot.
  using SceneBuilder = std::function<bool(Scene& scene, const std::string& key, std::string& error)>;
  using LoadDone = std::function<void(Scene* scene)>;  // null when the load failed

  explicit SceneManager(Engine& engine);

  Scene& mainScene() { return *scenes_[0]; }
  Scene& persistentScene() { return *persistent_; }
  // Loaded scenes, the main scene included and the persistent one not.
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) { return scenes_[static_cast<size_t>(index)].get(); }
  Scene* FindByHandle(int handle);
  Scene* FindByName(const std::string& name);

  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Starts loading `key` additively; the scene is built on the next frame, and `done` is called
  // then with the scene (its objects awake), or with null and a log line when it failed.
  void LoadSceneAsync(const std::string& key, LoadDone done);
  void UnloadScene(int handle);
  // Builds `key` into the main scene at once (at start-up, before the first frame).
  bool LoadMainScene(const std::string& key, std::string& error);
  bool IsLoading() const { return !pending_.empty(); }

  // Called by the engine at the start of each frame.
  void ProcessPendingLoads();

 private:
  struct PendingLoad {
    std::string key;
    LoadDone done;
    int64_t requestedFrame;
  };
  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::deque<PendingLoad> pending_;
  SceneBuilder builder_;
  int nextHandle_ = 1;
};

}  // namespace engine

#pragma once
// Where the game's content lives and how scenes and templates are read from it.
//
//   <root>/levels/LevelN.json     one level scene each: { "objects": [ ... ] }
//   <root>/templates/Name.json    one template each: an object description (the root object)
//   <root>/data/*.json            data tables

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/json_reader.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

class Content {
 public:
  static void SetRoot(std::filesystem::path root) { root_() = std::move(root); }
  static const std::filesystem::path& Root() { return root_(); }
  static std::filesystem::path LevelFile(const std::string& key) { return Root() / "levels" / (key + ".json"); }
  static std::filesystem::path DataFile(const std::string& name) { return Root() / "data" / (name + ".json"); }

  // Reads and parses a JSON file (ReadJsonFile); on failure returns nothing and sets `error` to a
  // sentence that names the file and what is wrong with it.
  static std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& error);

 private:
  static std::filesystem::path& root_();
};

// Builds the level scene `key` from its file into `scene` (installed as the scene builder).
bool BuildSceneFromContent(Engine& engine, Scene& scene, const std::string& key, std::string& error);

// Builds a template's description (from `file`) into its root object; false with the errors
// (every one naming the file) when a field is wrong. What could be built stays built.
bool BuildTemplateObject(Engine& engine, GameObject& root, const Json& description, const std::string& file,
                         std::string& error);
// Registers each file of <root>/templates as a template named after the file.
void RegisterContentTemplates(Engine& engine);

// The asset service of the game: the "download" of a key's dependencies checks, on a later
// frame, that the key's scene file exists and parses; then the scene loads additively. Each
// answers with the reason when it fails (a sentence naming the file).
class Assets {
 public:
  using Downloaded = std::function<void(bool ok, const std::string& error)>;
  using Loaded = std::function<void(Scene* scene, const std::string& error)>;

  // Installs BuildSceneFromContent as `engine`'s scene builder.
  static void InstallSceneBuilder(Engine& engine);
  static void DownloadDependencies(Engine& engine, const std::string& key, Downloaded done);
  // `scene` is null when it could not be built.
  static void LoadSceneAdditive(Engine& engine, const std::string& key, Loaded done);

 private:
  // Why the last build of each key failed, from the builder to the load's answer.
  static std::map<std::string, std::string>& buildErrors();
};

}  // namespace engine

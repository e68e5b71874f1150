#pragma once
// How content becomes objects. A scene file (content/levels/LevelN.json) and a template file
// (content/templates/*.json) both describe a tree of objects:
//
//   { "name": "Door", "tag": "Untagged", "layer": "Door", "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "size": [1, 2, 0.2] }, ... ],
//     "children": [ ... ] }
//
// Every component type registers a reader that adds the component and reads its fields (named
// as the game names them). References to other objects are written as object paths and
// resolved after the whole tree exists (LoadContext::Defer). A type nobody registered is
// skipped with one log line, so content can run ahead of the code.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_reader.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Engine;
class Template;

// How deep objects may nest through "children" (the shipped levels nest 4 deep): a deeper tree
// is refused with an error on the object whose children go too deep.
inline constexpr int MAX_OBJECT_DEPTH = 16;

// The state of one scene or template build: where errors are collected and references resolved.
class LoadContext {
 public:
  LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  Engine& engine() const { return engine_; }
  const std::string& file() const { return file_; }

  // Records a problem with `field` of `object`; the build fails once it is done.
  void Error(const GameObject& object, std::string_view field, std::string_view message);
  void Error(std::string_view where, std::string_view message);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  std::string ErrorText() const;

  // Runs `work` once every object of the build exists (to resolve references by path).
  void Defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  void RunDeferred();

  // Objects of this build, found by a slash-separated path of names from a root ("Spawns/A").
  void AddRoot(GameObject& root) { roots_.push_back(&root); }
  GameObject* Find(std::string_view path) const;
  // Resolves `path` read from `field`; reports an error naming both when nothing is there.
  GameObject* Require(const GameObject& from, std::string_view field, std::string_view path);

  // Typed field readers that report a wrong type, shape or range as one error on `object` and
  // return the fallback; a missing field returns the fallback. Numbers are held to `range`
  // within the limits every read keeps (json_reader.h): a float within ±FLOAT_LIMIT, an int
  // within 32 bits, each coordinate of a Vec3 within ±WORLD_LIMIT.
  float Float(const GameObject& object, const Json& fields, const char* field, float fallback, const Range& range = {});
  int Int(const GameObject& object, const Json& fields, const char* field, int fallback, const Range& range = {});
  bool Bool(const GameObject& object, const Json& fields, const char* field, bool fallback);
  std::string String(const GameObject& object, const Json& fields, const char* field, std::string fallback);
  Vector3 Vec3(const GameObject& object, const Json& fields, const char* field, Vector3 fallback, const Range& range = {});
  std::vector<std::string> Strings(const GameObject& object, const Json& fields, const char* field);

  // For a component a scene may hold only one of (`kind`): true for the first object that
  // claims it; a later claim is an error on that object, "the level has more than one".
  bool ClaimSingle(std::string_view kind, const GameObject& object);

  std::vector<std::string> skippedTypes;  // component types with no reader, one entry each

 private:
  Engine& engine_;
  std::string file_;
  std::vector<std::string> errors_;
  std::vector<std::function<void()>> deferred_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> claimed_;
};

class ComponentRegistry {
 public:
  using Reader = std::function<void(GameObject& object, const Json& fields, LoadContext& context)>;

  static void Register(const std::string& type, Reader reader);
  static const Reader* Find(std::string_view type);
  static bool Has(std::string_view type) { return Find(type) != nullptr; }

 private:
  static std::map<std::string, Reader, std::less<>>& readers();
};

// Registers a component reader at start-up: `static ComponentReaderRegistration r("Type", fn);`
struct ComponentReaderRegistration {
  ComponentReaderRegistration(const std::string& type, ComponentRegistry::Reader reader) {
    ComponentRegistry::Register(type, std::move(reader));
  }
};

// Layer names used in content ("Wall", "Player", ...) and their numbers; see engine/physics.
using LayerResolver = std::function<std::optional<int>(std::string_view name)>;
void SetLayerResolver(LayerResolver resolver);

// Builds one object (and its children) from its description; errors go to `context`. Two
// siblings of one name are an error (a path would reach only the first), and so is a tree
// nested deeper than MAX_OBJECT_DEPTH. The tree is walked with a stack of its own, not by
// recursion, so no file can exhaust the call stack.
GameObject* BuildObject(const Json& description, Engine& engine, LoadContext& context, GameObject* parent);
// Applies a description to an object that exists already (a template's root); its transform is
// left alone unless `applyTransform`.
void FillObject(GameObject& object, const Json& description, LoadContext& context, bool applyTransform);

}  // namespace engine

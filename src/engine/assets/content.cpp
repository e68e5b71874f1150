/*
 * Reads scenes and templates from the content root and connects them to the engine's scene,
 * template and tween services. A scene is built from its file on each load, while templates are
 * parsed once at registration and built from the kept JSON. Both go through a LoadContext that
 * gathers the errors of the whole build. The scene builder leaves its failure text in a static map
 * by key, where the callback of LoadSceneAdditive picks it up.
 */
#include "engine/assets/content.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

std::filesystem::path& Content::root_() {
  static std::filesystem::path root = "content";
  return root;
}

std::optional<Json> Content::ReadJson(const std::filesystem::path& file, std::string& error) {
  return ReadJsonFile(file, error);
}

bool BuildSceneFromContent(Engine& engine, Scene& scene, const std::string& key, std::string& error) {
  (void)scene;  // new objects go to the scene being built
  const std::filesystem::path file = Content::LevelFile(key);
  std::optional<Json> json = Content::ReadJson(file, error);
  if (!json) return false;
  if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
    error = file.string() + ": expected an object with an \"objects\" list";
    return false;
  }
  LoadContext context(engine, file.string());
  for (const Json& description : (*json)["objects"]) BuildObject(description, engine, context, nullptr);
  // Deferred references run only when every object was read without error, so a broken object does
  // not cause follow-up errors. They can fail too, hence the second test.
  if (context.ok()) context.RunDeferred();
  if (!context.ok()) {
    error = context.ErrorText();
    return false;
  }
  return true;
}

bool BuildTemplateObject(Engine& engine, GameObject& root, const Json& description, const std::string& file,
                         std::string& error) {
  LoadContext context(engine, file);
  // Needed before the build so that paths in the template can start at the root's own name.
  context.AddRoot(root);
  FillObject(root, description, context, false);
  context.RunDeferred();
  error = context.ErrorText();
  return context.ok();
}

void RegisterContentTemplates(Engine& engine) {
  const std::filesystem::path dir = Content::Root() / "templates";
  std::error_code ec;
  // The error_code form does not throw, so a content root without a templates folder simply
  // registers none.
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    std::optional<Json> json = Content::ReadJson(entry.path(), error);
    if (!json) {
      Log::Problem(error);
      continue;
    }
    const std::string name = entry.path().stem().string();
    const std::string file = entry.path().string();
    // The closure owns the parsed description, so later changes to the file have no effect on it.
    // It keeps only a reference to the engine, which must outlive the registration.
    engine.templates().Register(name, [description = std::move(*json), file, &engine](GameObject& root) {
      std::string error;
      if (!BuildTemplateObject(engine, root, description, file, error)) Log::Problem(error);
    });
  }
}

std::map<std::string, std::string>& Assets::buildErrors() {
  static std::map<std::string, std::string> errors;
  return errors;
}

void Assets::InstallSceneBuilder(Engine& engine) {
  engine.scenes().SetSceneBuilder([&engine](Scene& scene, const std::string& key, std::string& error) {
    const bool ok = BuildSceneFromContent(engine, scene, key, error);
    // The load callback receives just a scene pointer, so the reason is kept here under the key.
    if (!ok) buildErrors()[key] = error;
    return ok;
  });
}

void Assets::DownloadDependencies(Engine& engine, const std::string& key, Downloaded done) {
  // Answer on a later frame, as a real download would.
  engine.tweens().DelayedCall({}, 0, [key, done = std::move(done)] {
    std::string error;
    // Only the outcome of the parse is used; the scene build reads the file again.
    const bool ok = Content::ReadJson(Content::LevelFile(key), error).has_value();
    if (!ok) Log::Problem("Dependencies of '" + key + "' are not available: " + error);
    done(ok, error);
  });
}

void Assets::LoadSceneAdditive(Engine& engine, const std::string& key, Loaded done) {
  // Drops the reason of an earlier failed load, so it cannot be reported for this one.
  buildErrors().erase(key);
  engine.scenes().LoadSceneAsync(key, [key, done = std::move(done)](Scene* scene) {
    std::string error;
    if (!scene) {
      const auto it = buildErrors().find(key);
      error = it != buildErrors().end() ? it->second : "scene '" + key + "' could not be built";
    }
    // Erased before `done` runs, so a callback that loads the same key again starts clean; `error`
    // is already a copy.
    buildErrors().erase(key);
    done(scene, error);
  });
}

}  // namespace engine

/*
 * Turns a JSON table of clip timings into named controllers and answers look-ups by name. Find
 * first makes sure the table under the current content root has been read, then tries the
 * controllers registered in code and last those from the file. LoadContent hands each entry to
 * FromJson, which either yields a whole controller or an error. Both maps and the load flag sit in
 * one static Library without a lock, so calls from several threads would have to be serialised by
 * the callers.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace engine {

float AnimatorController::ClipLength(std::string_view clip, float fallback) const {
  auto it = clips.find(clip);
  return it == clips.end() ? fallback : it->second;
}

AttackClip AnimatorController::Attack(int style) const {
  if (attacks.empty()) return AttackClip{};
  // With three attacks `last` is 2, so style 5 gives entry 2 and style -1 gives entry 0. The empty
  // case has to return first, since clamp needs its upper bound not below its lower one.
  const int last = static_cast<int>(attacks.size()) - 1;
  return attacks[static_cast<size_t>(std::clamp(style, 0, last))];
}

bool AnimatorController::FromJson(const std::string& name, const nlohmann::json& json, AnimatorController& out,
                                  std::string& error) {
  // Everything is read into a local, so `out` keeps its old value when any field is refused.
  AnimatorController parsed;
  parsed.name = name;
  JsonReader reader(json, "controller '" + name + "'");
  const JsonObject root = reader.Root();
  if (const std::optional<JsonObject> clips = root.Object("clips")) {
    for (const std::string& clip : clips->Keys()) parsed.clips[clip] = clips->Float(clip.c_str(), 0, Above(0));
  }
  for (const JsonObject& entry : root.Objects("attacks")) {
    AttackClip attack;
    attack.length = entry.Float("length", attack.length, Above(0));
    attack.attackFrame = entry.Float("attackFrame", attack.attackFrame, Between(0, 1));
    parsed.attacks.push_back(attack);
  }
  if (!reader.ok()) {
    error = reader.ErrorText();
    return false;
  }
  out = std::move(parsed);
  return true;
}

AnimatorControllers::Library& AnimatorControllers::library() {
  static Library library;
  return library;
}

const AnimatorController& AnimatorControllers::Default() {
  // Built once on first use and untouched by Reset, so the reference stays good for the rest of
  // the run. Its one attack takes the struct's defaults: 0.8 s long with the blow at 0.4, which is
  // 0.32 s in.
  static const AnimatorController fallback = [] {
    AnimatorController c;
    c.name = "Default";
    c.clips = {{"Idle", 2.0f}, {"Run", 0.8f}, {"Victory", 2.0f}, {"Die", 1.0f},
               {"Jump", 0.8f}, {"Taunt", 2.0f}, {"Revive", 1.0f}};
    c.attacks = {AttackClip{}};
    return c;
  }();
  return fallback;
}

void AnimatorControllers::LoadContent(Library& lib) {
  const std::filesystem::path file = Content::DataFile(DATA_FILE);
  // Set before the read can fail, so that a missing or malformed file is not read and logged again
  // on every look-up.
  lib.loaded = true;
  lib.readFrom = file.string();
  lib.fromFile.clear();
  std::string error;
  const std::optional<Json> json = Content::ReadJson(file, error);
  if (!json) {
    Log::Problem("Animation timings unavailable, characters use default clip lengths: " + error);
    return;
  }
  if (!json->is_object()) {
    Log::Problem(file.string() + ": expected an object of controllers by name");
    return;
  }
  for (const auto& [name, description] : json->items()) {
    AnimatorController controller;
    if (!AnimatorController::FromJson(name, description, controller, error)) {
      Log::Problem(file.string() + ": " + error);
      continue;
    }
    lib.fromFile.emplace(name, std::move(controller));
  }
}

const AnimatorController* AnimatorControllers::Find(std::string_view name) {
  Library& lib = library();
  if (!lib.loaded || lib.readFrom != Content::DataFile(DATA_FILE).string()) LoadContent(lib);
  // Controllers registered in code (tests, tools) win over the file.
  if (auto it = lib.registered.find(name); it != lib.registered.end()) return &it->second;
  auto it = lib.fromFile.find(name);
  return it == lib.fromFile.end() ? nullptr : &it->second;
}

void AnimatorControllers::Register(AnimatorController controller) {
  // The key is a copy because the controller that owns the name is moved from in the same call.
  std::string name = controller.name;
  library().registered.insert_or_assign(std::move(name), std::move(controller));
}

void AnimatorControllers::Reset() {
  Library& lib = library();
  lib.registered.clear();
  lib.fromFile.clear();
  lib.loaded = false;
}

}  // namespace engine

#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/content.h"
#include "engine/core/log.h"

namespace engine {

namespace {
bool PositiveNumber(const nlohmann::json& value) {
  return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0;
}

bool ReadAttack(const nlohmann::json& json, AttackClip& out) {
  if (!json.is_object()) return false;
  if (auto it = json.find("length"); it != json.end()) {
    if (!PositiveNumber(*it)) return false;
    out.length = it->get<float>();
  }
  if (auto it = json.find("attackFrame"); it != json.end()) {
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1) return false;
    out.attackFrame = it->get<float>();
  }
  return true;
}
}  // namespace

float AnimatorController::ClipLength(std::string_view clip, float fallback) const {
  auto it = clips.find(clip);
  return it == clips.end() ? fallback : it->second;
}

AttackClip AnimatorController::Attack(int style) const {
  if (attacks.empty()) return AttackClip{};
  const int last = static_cast<int>(attacks.size()) - 1;
  return attacks[static_cast<size_t>(std::clamp(style, 0, last))];
}

bool AnimatorController::FromJson(const std::string& name, const nlohmann::json& json, AnimatorController& out,
                                  std::string& error) {
  AnimatorController parsed;
  parsed.name = name;
  if (!json.is_object()) {
    error = "controller '" + name + "' must be an object";
    return false;
  }
  if (auto clips = json.find("clips"); clips != json.end()) {
    if (!clips->is_object()) {
      error = "controller '" + name + "': \"clips\" must map clip names to seconds";
      return false;
    }
    for (const auto& [clip, length] : clips->items()) {
      if (!PositiveNumber(length)) {
        error = "controller '" + name + "': clip '" + clip + "' needs a positive length";
        return false;
      }
      parsed.clips[clip] = length.get<float>();
    }
  }
  if (auto attacks = json.find("attacks"); attacks != json.end()) {
    if (!attacks->is_array()) {
      error = "controller '" + name + "': \"attacks\" must be a list";
      return false;
    }
    for (const auto& entry : *attacks) {
      AttackClip attack;
      if (!ReadAttack(entry, attack)) {
        error = "controller '" + name + "': each attack needs a positive \"length\" and an \"attackFrame\" in 0..1";
        return false;
      }
      parsed.attacks.push_back(attack);
    }
  }
  out = std::move(parsed);
  return true;
}

AnimatorControllers::Library& AnimatorControllers::library() {
  static Library library;
  return library;
}

const AnimatorController& AnimatorControllers::Default() {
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

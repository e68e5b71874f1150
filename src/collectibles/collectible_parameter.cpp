/*
 * Turns JSON data assets into collectible kinds and keeps them for the whole run. Component
 * readers look a kind up by name through the library, which parses the file on first use and then
 * hands out the same pointer. Those pointers are shared and not owned by their users, so a
 * registered kind is never freed while the game runs.
 */
#include "collectibles/collectible_parameter.h"

#include <array>
#include <utility>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hh {

namespace {

// Row order is part of the contract: CollectibleParameterFromJson casts the result of a lookup in
// this name list straight to CollectibleType, so each row must stand at its enumerator's value.
// The array size is written out too. An extra row does not compile until it is raised, and a size
// too large leaves a row with a null name.
constexpr std::array<std::pair<CollectibleType, const char*>, 8> TYPE_NAMES{{
    {CollectibleType::Gold, "Gold"},
    {CollectibleType::Speed, "Speed"},
    {CollectibleType::Key, "Key"},
    {CollectibleType::Invisible, "Invisible"},
    {CollectibleType::ReduceDetectRange, "ReduceDetectRange"},
    {CollectibleType::Stealth, "Stealth"},
    {CollectibleType::Shield, "Shield"},
    {CollectibleType::Letter, "Letter"},
}};

// The views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> TypeNames() {
  std::vector<std::string_view> names;
  for (const auto& [type, name] : TYPE_NAMES) names.push_back(name);
  return names;
}

}  // namespace

const char* CollectibleTypeName(CollectibleType type) {
  for (const auto& [t, name] : TYPE_NAMES) {
    if (t == type) return name;
  }
  return "Unknown";
}

// The match is exact, including case; on failure `type` is left untouched.
bool ParseCollectibleType(std::string_view name, CollectibleType& type) {
  for (const auto& [t, n] : TYPE_NAMES) {
    if (name == n) {
      type = t;
      return true;
    }
  }
  return false;
}

bool CollectibleParameter::IsTypeCollectible(CollectibleType type) const {
  for (const CollectibleResource& r : containedResourses) {
    if (r.collectibleType == type) return true;
  }
  return false;
}

// The name is left out, so differently named assets can share a pool. Times are compared exactly:
// respawn times of 5 and 5.001 make two kinds.
bool operator==(const CollectibleParameter& a, const CollectibleParameter& b) {
  return a.delayFirstSpawnTime == b.delayFirstSpawnTime && a.canRespawn == b.canRespawn &&
         a.respawnTime == b.respawnTime && a.containedResourses == b.containedResourses;
}

// Reading goes on after a bad field so that one pass gathers all the errors; only the check at the
// end decides between the kind and null. New errors are appended to whatever `errors` already
// holds.
std::unique_ptr<CollectibleParameter> CollectibleParameterFromJson(const engine::Json& j, const std::string& source,
                                                                   const std::string& name,
                                                                   std::vector<std::string>& errors) {
  engine::JsonReader reader(j, source);
  const engine::JsonObject root = reader.Root();
  auto p = std::make_unique<CollectibleParameter>();
  p->name = name;
  for (const engine::JsonObject& entry : root.Objects("containedResourses")) {
    CollectibleResource r;
    // Without this a missing type would fall back to entry 0 and quietly become Gold.
    entry.Require("collectibleType");
    r.collectibleType = static_cast<CollectibleType>(entry.Enum("collectibleType", TypeNames(), 0));
    r.amount = entry.Float("amount", r.amount);
    r.effectiveTime = entry.Float("effectiveTime", r.effectiveTime);
    // Any negative time means "never expires"; a resource that lasts no time at all is a slip.
    if (r.effectiveTime == 0) entry.Error("effectiveTime", "must not be 0 (negative: never expires)");
    r.maxStack = entry.Int("maxStack", r.maxStack, engine::AtLeast(0));
    p->containedResourses.push_back(r);
  }
  p->delayFirstSpawnTime = root.Float("delayFirstSpawnTime", p->delayFirstSpawnTime, engine::AtLeast(0));
  p->canRespawn = root.Bool("canRespawn", p->canRespawn);
  // Must be above 0 even for a kind that does not respawn, whereas a first-spawn delay of exactly
  // 0 is accepted.
  p->respawnTime = root.Float("respawnTime", p->respawnTime, engine::Above(0));
  p->isOnlyPlayer = root.Bool("isOnlyPlayer", p->isOnlyPlayer);
  errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
  if (!reader.ok()) return nullptr;
  return p;
}

// Created on first call, so it can be used during static initialisation. The map holds the kinds
// through unique_ptr, and adding more does not move those already handed out.
std::map<std::string, std::unique_ptr<CollectibleParameter>, std::less<>>& CollectibleParameterLibrary::records() {
  static std::map<std::string, std::unique_ptr<CollectibleParameter>, std::less<>> all;
  return all;
}

// Cached by file, not by name: tests and tools read more than one content tree in a run.
const CollectibleParameter* CollectibleParameterLibrary::Find(const std::string& name) {
  auto& all = records();
  // The bare name is the key Add uses, so a kind registered in code wins over a file of the same
  // name. Kinds read from disk are keyed by path and found by the second lookup.
  if (auto it = all.find(name); it != all.end()) return it->second.get();
  const std::string file = engine::Content::DataFile(name).string();
  if (auto it = all.find(file); it != all.end()) return it->second.get();
  std::string error;
  const std::optional<engine::Json> j = engine::ReadJsonFile(file, error);
  if (!j) {
    engine::Log::Problem("Collectible kind '" + name + "': " + error);
    // Failures are not remembered: the next call for this name reads the file and logs again.
    return nullptr;
  }
  std::vector<std::string> errors;
  std::unique_ptr<CollectibleParameter> parameter = CollectibleParameterFromJson(*j, file, name, errors);
  for (const std::string& e : errors) engine::Log::Problem(e);
  if (!parameter) return nullptr;
  return all.emplace(file, std::move(parameter)).first->second.get();
}

const CollectibleParameter* CollectibleParameterLibrary::Add(std::unique_ptr<CollectibleParameter> parameter) {
  // Collectibles may still point at a kind being replaced, so the old one is retired, not freed.
  static std::vector<std::unique_ptr<CollectibleParameter>> retired;
  // `parameter` must not be null. The slot is looked up before the move below, while the name can
  // still be read.
  auto& slot = records()[parameter->name];
  if (slot) retired.push_back(std::move(slot));
  slot = std::move(parameter);
  return slot.get();
}

const CollectibleParameter* ReadCollectibleParameterField(engine::LoadContext& context, const engine::GameObject& object,
                                                          const engine::Json& fields, const char* field) {
  const std::string name = context.String(object, fields, field, "");
  // An empty name is not an error here; the caller decides whether the field may be left out.
  if (name.empty()) return nullptr;
  const CollectibleParameter* parameter = CollectibleParameterLibrary::Find(name);
  if (!parameter) context.Error(object, field, "no usable collectible kind named '" + name + "'");
  return parameter;
}

// Keeps the list's order and its duplicates, so a kind named twice gives two drops. A name that is
// not found is reported and skipped, which means the result can be shorter than the list but holds
// no nulls.
std::vector<const CollectibleParameter*> ReadCollectibleParameterList(engine::LoadContext& context,
                                                                      const engine::GameObject& object,
                                                                      const engine::Json& fields, const char* field) {
  std::vector<const CollectibleParameter*> kinds;
  for (const std::string& name : context.Strings(object, fields, field)) {
    if (const CollectibleParameter* kind = CollectibleParameterLibrary::Find(name)) {
      kinds.push_back(kind);
    } else {
      context.Error(object, field, "no collectible kind named '" + name + "'");
    }
  }
  return kinds;
}

}  // namespace hh

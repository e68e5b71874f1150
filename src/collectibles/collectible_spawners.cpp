/*
 * Places pooled pickups on the navigation mesh. Spawn returns the previous items, asks the
 * subclass's Layout for points, then takes a pool item for each usable point, moves and names it,
 * and keeps a handle at the same index. GetCollectible runs Spawn if nothing has done so yet. Line
 * and ring work out their points once and reuse them, while circle and rectangle draw new ones at
 * each spawn. The registrations build the components from content. The manager works on the
 * spawners found in its Awake, so that must run before its other calls.
 */
#include "collectibles/collectible_spawners.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "characters/content_refs.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "game/game_manager.h"

namespace hh {

namespace {

// Null while there is no game manager; both callers check for that.
CollectibleContainer* Pool() {
  GameManager* game = GameManager::Instance();
  return game ? game->collectiblePool.get() : nullptr;
}

// Returns the hit's position rather than the point asked for, so an item can stand some way off
// its computed spot.
std::optional<engine::Vector3> OnMesh(const engine::Vector3& point, float within) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(point, hit, within, engine::NavMesh::AllAreas)) return std::nullopt;
  return hit.position;
}

std::string Describe(const engine::Vector3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The scattered layouts draw from a stream of their own, seeded from the game's seed, the
// spawner's name and how often it has spawned: a seed still replays every layout, and laying
// pickups out (or changing how many a level has) does not shift the match's other draws, such
// as the player's role.
class LayoutDraws {
 public:
  // Each byte of the name is xored in and then multiplied, so letter order counts and renaming a
  // spawner changes its layouts. The cast to unsigned char stops bytes above 127 from
  // sign-extending where char is signed, which would make one seed give different layouts on
  // different platforms. A spawn count of 0 leaves the state as the name made it.
  LayoutDraws(const std::string& spawner, int spawnCount) {
    state_ = engine::Random::seed() ^ 0x9E3779B97F4A7C15ull;
    for (const char ch : spawner) state_ = (state_ ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
    state_ ^= static_cast<uint64_t>(spawnCount) * 0xD1B54A32D192ED03ull;
  }
  // Uniform in [min, max].
  float Range(float min, float max) { return min + (max - min) * static_cast<float>(Next() >> 40) / 16777215.0f; }

 private:
  // Range keeps the top 24 of these 64 bits, which a float holds exactly: 0 gives min and 16777215
  // gives max, so both ends can come up.
  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// A random point of the spawner's own frame (position, rotation and scale), on the mesh.
std::optional<engine::Vector3> Scattered(const engine::Component& spawner, const engine::Vector3& local) {
  // The local offset takes on the spawner's scale: a point 10 out from a spawner scaled by 2 lands
  // 20 away in the world.
  const engine::Vector3 world = spawner.transform().TransformPoint(local);
  std::optional<engine::Vector3> point = OnMesh(world, CollectibleSpawnerBase::NO_LIMIT);
  if (!point) engine::Log::Problem("Spawner '" + spawner.name() + "': no navigation mesh near " + Describe(world));
  return point;
}

// The component is added before its fields are read, so the readers below can pass each member's
// initial value as the default.
template <class T>
T& ReadKind(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
  T& spawner = object.AddComponent<T>();
  spawner.collectibleParameter = ReadCollectibleParameterField(context, object, fields, "collectibleParameter");
  return spawner;
}

const engine::Range AMOUNTS = engine::Between(0, 200);
const engine::Range LENGTHS = engine::Between(0, 500);

engine::ComponentReaderRegistration directReader(
    "DirectSpawner", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      ReadKind<DirectSpawner>(object, fields, context);
    });

engine::ComponentReaderRegistration lineReader(
    "LineSpawner", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& line = ReadKind<LineSpawner>(object, fields, context);
      // At least 2, because the spacing along the line divides by amount - 1.
      line.amount = context.Int(object, fields, "amount", line.amount, engine::Between(2, 200));
      content::ObjectRef(context, object, fields, "startPoint", line, &LineSpawner::startPoint);
      content::ObjectRef(context, object, fields, "endPoint", line, &LineSpawner::endPoint);
    });

engine::ComponentReaderRegistration ringReader(
    "CircleOutlineSpawner", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& ring = ReadKind<CircleOutlineSpawner>(object, fields, context);
      ring.amount = context.Int(object, fields, "amount", ring.amount, AMOUNTS);
      ring.radius = context.Float(object, fields, "radius", ring.radius, LENGTHS);
      // Angles are compared without wrapping, hence the limit above 360: amount 4 from 270 to 450
      // gives items at 270, 360 and 450.
      ring.startAngle = context.Float(object, fields, "startAngle", ring.startAngle, engine::Between(-360, 360));
      ring.maxAngle = context.Float(object, fields, "maxAngle", ring.maxAngle, engine::Between(-360, 720));
    });

engine::ComponentReaderRegistration circleReader(
    "CircleSpawner", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& circle = ReadKind<CircleSpawner>(object, fields, context);
      circle.amount = context.Int(object, fields, "amount", circle.amount, AMOUNTS);
      circle.radius = context.Float(object, fields, "radius", circle.radius, LENGTHS);
    });

engine::ComponentReaderRegistration rectangleReader(
    "RectangleSpawner", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& area = ReadKind<RectangleSpawner>(object, fields, context);
      area.amount = context.Int(object, fields, "amount", area.amount, AMOUNTS);
      area.size = context.Vec3(object, fields, "size", area.size, LENGTHS);
    });

engine::ComponentReaderRegistration managerReader(
    "CollectibleSpawnerManager", [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
      object.AddComponent<CollectibleSpawnerManager>();
    });

}  // namespace

// --- Shared -----------------------------------------------------------------------------------

const std::string& CollectibleSpawnerBase::KindName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none = "Collectible";
  return collectibleParameter ? collectibleParameter->name : none;
}

// Formats the index in a local buffer and writes into the caller's string, so a string that
// already has the capacity is reused. Stem "Gold" and index 3 give "Gold 3"; 24 characters are
// more than the 20 digits of the largest 64-bit index.
void CollectibleSpawnerBase::Numbered(const std::string& stem, size_t index, std::string& name) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  name.assign(stem).append(1, ' ').append(digits, end);
}

void CollectibleSpawnerBase::ItemName(size_t index, std::string& name) const { Numbered(KindName(), index, name); }

// Leaves placed_ set, so after this GetCollectible gives an empty list until Spawn is called
// again. Clearing also ends any span handed out earlier.
void CollectibleSpawnerBase::ReturnAll() {
  CollectibleContainer* pool = Pool();
  for (const auto& handle : collectibles) {
    if (Collectible* item = handle.Get(); item && pool) pool->ReturnCollectible(*item);
  }
  collectibles.clear();
}

void CollectibleSpawnerBase::Spawn() {
  ReturnAll();
  // Set before the early return below: a spawner without a kind or a pool counts as placed, and
  // GetCollectible does not try again on each call.
  placed_ = true;
  CollectibleContainer* pool = Pool();
  if (!collectibleParameter || !pool) return;
  points_.clear();
  Layout(points_);
  for (size_t i = 0; i < points_.size(); ++i) {
    // A slot without a point takes nothing from the pool.
    Collectible* item = points_[i] ? pool->GetCollectible(*collectibleParameter, true) : nullptr;
    if (item) {
      item->transform().SetPosition(*points_[i]);
      ItemName(i, name_);
      // Assigned only when it differs, which spares the string copy when an item comes back to the
      // same slot.
      if (item->gameObject().name != name_) item->gameObject().name = name_;
    }
    // Pushed even when null, so a handle's index stays equal to its point's index and to the
    // number in its name.
    collectibles.emplace_back(item);
  }
}

std::span<const engine::Handle<Collectible>> CollectibleSpawnerBase::GetCollectible() {
  if (!placed_) Spawn();
  return collectibles;
}

// --- The five layouts -------------------------------------------------------------------------

void DirectSpawner::Layout(std::vector<std::optional<engine::Vector3>>& points) {
  // Without mesh nothing is pushed, so the list is empty rather than holding an empty slot.
  if (std::optional<engine::Vector3> at = OnMesh(transform().position(), NO_LIMIT)) points.push_back(at);
}

void DirectSpawner::ItemName(size_t, std::string& name) const { name.assign(KindName()); }

void LineSpawner::MakePositions() {
  // Set first, so missing end objects are not looked up again at later spawns. Moving the ends
  // afterwards does not move the row either.
  positionsMade_ = true;
  const engine::GameObject* start = startPoint.Get();
  const engine::GameObject* end = endPoint.Get();
  if (!start || !end || amount < 2) return;
  const engine::Vector3 from = start->transform().position();
  const engine::Vector3 to = end->transform().position();
  // There is one gap fewer than there are items: 5 items over a distance of 8 stand 2 apart, at 0,
  // 2, 4, 6 and 8.
  const float step = engine::Distance(from, to) / static_cast<float>(amount - 1);
  const engine::Vector3 direction = engine::Normalized(to - from);
  for (int i = 0; i < amount; ++i) {
    // The snap limit is one step. A point that finds no mesh is left out, so later items move up
    // an index instead of leaving an empty slot.
    if (auto at = OnMesh(from + direction * step * static_cast<float>(i), step)) collectiblePositions.push_back(*at);
  }
}

void LineSpawner::Layout(std::vector<std::optional<engine::Vector3>>& points) {
  if (!positionsMade_) MakePositions();
  points.assign(collectiblePositions.begin(), collectiblePositions.end());
}

void CircleOutlineSpawner::MakePositions() {
  positionsMade_ = true;
  if (amount <= 0) return;
  const engine::Vector3 centre = transform().position();
  // The spacing always divides the full circle, not the arc between the two angles: amount 4 from
  // 0 to 180 gives 0, 90 and 180, three items. With a maxAngle of 360, amount ends the loop before
  // the start is placed twice.
  const float stepAngle = 360.0f / static_cast<float>(amount);
  float angle = startAngle;
  for (int i = 0; i < amount && angle <= maxAngle; ++i, angle += stepAngle) {
    const float radians = glm::radians(angle);
    // Built in world axes around the spawner's position, so unlike the scattered layouts it
    // ignores the spawner's rotation and scale.
    const engine::Vector3 point = centre + radius * engine::Vector3(std::cos(radians), 0, std::sin(radians));
    if (auto at = OnMesh(point, SNAP_DISTANCE)) collectiblePositions.push_back(*at);
  }
}

void CircleOutlineSpawner::Layout(std::vector<std::optional<engine::Vector3>>& points) {
  if (!positionsMade_) MakePositions();
  points.assign(collectiblePositions.begin(), collectiblePositions.end());
}

void CircleOutlineSpawner::ItemName(size_t index, std::string& name) const { Numbered(this->name(), index, name); }

void CircleSpawner::Layout(std::vector<std::optional<engine::Vector3>>& points) {
  // Counting up after each use gives every spawn a stream of its own; the first uses 0.
  LayoutDraws draws(name(), spawnCount_++);
  for (int i = 0; i < amount; ++i) {
    // Distance is drawn before angle, and swapping the two would change what every seed lays out.
    // Both are uniform, so items lie denser toward the centre.
    const float r = draws.Range(0.0f, radius);
    const float radians = glm::radians(draws.Range(0.0f, 360.0f));
    points.push_back(Scattered(*this, {r * std::cos(radians), 0, r * std::sin(radians)}));
  }
}

void RectangleSpawner::Layout(std::vector<std::optional<engine::Vector3>>& points) {
  LayoutDraws draws(name(), spawnCount_++);
  for (int i = 0; i < amount; ++i) {
    // Half the size to each side keeps the spawner in the middle: a size of 10 draws from -5 to 5.
    const float x = draws.Range(-size.x / 2, size.x / 2);
    const float z = draws.Range(-size.z / 2, size.z / 2);
    points.push_back(Scattered(*this, {x, 0, z}));
  }
}

// --- Manager ----------------------------------------------------------------------------------

void CollectibleSpawnerManager::Awake() {
  // Collected as raw pointers, then stored as handles, so a spawner destroyed later reads as null
  // and is skipped.
  std::vector<CollectibleSpawnerBase*> found;
  gameObject().GetComponentsInChildren(found, true);
  collectibleSpawners.assign(found.begin(), found.end());
}

std::vector<engine::Handle<Collectible>> CollectibleSpawnerManager::GetCollectibles() {
  std::vector<engine::Handle<Collectible>> all;
  for (const auto& handle : collectibleSpawners) {
    CollectibleSpawnerBase* spawner = handle.Get();
    if (!spawner) continue;
    // This call makes a spawner that has not placed its items do so now.
    for (const auto& item : spawner->GetCollectible()) {
      if (item) all.push_back(item);
    }
  }
  return all;
}

void CollectibleSpawnerManager::ReturnAll() {
  for (const auto& handle : collectibleSpawners) {
    if (CollectibleSpawnerBase* spawner = handle.Get()) spawner->ReturnAll();
  }
}

}  // namespace hh

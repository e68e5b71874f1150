#include "engine/assets/level_spawner_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/json_reader.h"
#include "engine/assets/level_checks.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace engine::level_checks {

namespace {

// The spawners' own rules (collectible_spawners.cpp): a line snaps each point within one step, a
// ring within this, a single item or a scattered one anywhere on the mesh.
constexpr float RING_SNAP = 15;
constexpr float ANYWHERE = 10000;
constexpr int EDGE_SAMPLES = 8;
// A scattered item drawn onto a table or a shelf moves off it to the floor beside it: that is
// fine, as long as it stays in the room.
constexpr float AREA_DRIFT = 3;

// What a pickup must not stand in: every solid layer, not the characters or the pickups.
const int SOLID = kDefaultRaycastLayers & ~((1 << Layers::Player) | (1 << Layers::Collectibles) | (1 << Layers::FOV));

struct Spot {
  Vector3 meant;
  float snap;   // how far the game looks for the mesh
  float drift;  // how far from `meant` an item may land
};

struct Checked {
  const LevelFile& file;
  const LevelFile::Use& use;
  std::string type;
  LevelCheckReport& report;

  void Fail(const char* field, const std::string& message) const {
    report.errors.push_back(file.Problem(use.object->path, type + "." + field, message));
  }
  // The file's values as the spawner reads them; one the loader refused (and reported) reads
  // as the spawner's default here too.
  float Number(const char* field, float fallback) const {
    std::string expected;
    const auto it = use.fields->find(field);
    if (it == use.fields->end()) return fallback;
    return json_check::Float(*it, {}, expected).value_or(fallback);
  }
  Vector3 Size() const {
    std::string expected;
    const auto it = use.fields->find("size");
    if (it == use.fields->end()) return {10, 0, 10};
    return json_check::Vec3(*it, {}, expected).value_or(Vector3(10, 0, 10));
  }
};

std::string Text(const Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

Vector3 LoadedPosition(const Scene& scene, const std::string& path) {
  const GameObject* object = FindLoaded(scene, path);
  return object ? object->transform().position() : Vector3(std::nanf(""));
}

std::vector<Spot> LineSpots(const Checked& c, const Scene& scene) {
  const auto start = c.use.fields->find("startPoint");
  const auto end = c.use.fields->find("endPoint");
  if (start == c.use.fields->end() || end == c.use.fields->end() || !start->is_string() || !end->is_string()) {
    c.Fail("startPoint", "a line needs its startPoint and endPoint");
    return {};
  }
  const Vector3 from = LoadedPosition(scene, start->get_ref<const std::string&>());
  const Vector3 to = LoadedPosition(scene, end->get_ref<const std::string&>());
  const int amount = static_cast<int>(c.Number("amount", 5));
  if (amount < 2 || !std::isfinite(from.x) || !std::isfinite(to.x)) return {};
  const float step = Distance(from, to) / static_cast<float>(amount - 1);
  std::vector<Spot> spots;
  for (int i = 0; i < amount; ++i) {
    spots.push_back({from + Normalized(to - from) * step * static_cast<float>(i), step, SPAWN_SNAP_LIMIT});
  }
  return spots;
}

std::vector<Spot> RingSpots(const Checked& c, const Transform& at) {
  const int amount = static_cast<int>(c.Number("amount", 0));
  const float radius = c.Number("radius", 10);
  const float maxAngle = c.Number("maxAngle", 360);
  std::vector<Spot> spots;
  if (amount <= 0) return spots;
  float angle = c.Number("startAngle", 0);
  for (int i = 0; i < amount && angle <= maxAngle; ++i, angle += 360.0f / static_cast<float>(amount)) {
    const float a = glm::radians(angle);
    spots.push_back({at.position() + radius * Vector3(std::cos(a), 0, std::sin(a)), RING_SNAP, SPAWN_SNAP_LIMIT});
  }
  return spots;
}

// The centre and points around the edge of the area the items are drawn from.
std::vector<Spot> AreaSpots(const Checked& c, const Transform& at, bool circle) {
  std::vector<Spot> spots{{at.position(), ANYWHERE, AREA_DRIFT}};
  const float radius = c.Number("radius", 10);
  const Vector3 size = c.Size();
  for (int i = 0; i < EDGE_SAMPLES; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / EDGE_SAMPLES;
    const Vector3 local = circle ? Vector3(radius * std::cos(a), 0, radius * std::sin(a))
                                 : Vector3(std::clamp(std::cos(a) * 1.5f, -1.0f, 1.0f) * size.x / 2, 0,
                                           std::clamp(std::sin(a) * 1.5f, -1.0f, 1.0f) * size.z / 2);
    spots.push_back({at.TransformPoint(local), ANYWHERE, AREA_DRIFT});
  }
  return spots;
}

void CheckSpot(const Checked& c, const Spot& spot, size_t index) {
  NavMeshHit hit;
  const std::string which = "item " + std::to_string(index) + " at " + Text(spot.meant);
  if (!NavMesh::SamplePosition(spot.meant, hit, spot.snap, NavMesh::AllAreas)) {
    c.Fail("position", which + " finds no navigation mesh within " + std::to_string(static_cast<int>(spot.snap)) +
                           " units, so it is never placed");
    return;
  }
  Vector3 flat = hit.position - spot.meant;
  flat.y = 0;
  if (Magnitude(flat) > spot.drift) {
    c.Fail("position", which + " lands " + Text(hit.position) + ", off its spot: no mesh there");
    return;
  }
  const Vector3 hover = hit.position + Vector3(0, PICKUP_HEIGHT, 0);
  if (Physics::CheckSphere(hover, PICKUP_RADIUS, SOLID, QueryTriggerInteraction::Ignore)) {
    c.Fail("position", which + " lands inside a wall or furniture at " + Text(hit.position));
  }
}

std::vector<Spot> SpotsOf(const Checked& c, const Scene& scene, const Transform& at) {
  if (c.type == "DirectSpawner") return {{at.position(), ANYWHERE, SPAWN_SNAP_LIMIT}};
  if (c.type == "LineSpawner") return LineSpots(c, scene);
  if (c.type == "CircleOutlineSpawner") return RingSpots(c, at);
  if (c.type == "CircleSpawner") return AreaSpots(c, at, true);
  return AreaSpots(c, at, false);
}

}  // namespace

void CheckSpawners(const LevelFile& file, const Scene& scene, LevelCheckReport& report) {
  Physics::SyncTransforms();
  for (const char* type : {"DirectSpawner", "LineSpawner", "CircleOutlineSpawner", "CircleSpawner", "RectangleSpawner"}) {
    for (const LevelFile::Use& use : file.Components(type)) {
      const Checked c{file, use, type, report};
      const auto kind = use.fields->find("collectibleParameter");
      if (kind == use.fields->end() || !kind->is_string() || kind->get_ref<const std::string&>().empty()) {
        c.Fail("collectibleParameter", "names no collectible kind, so the spawner places nothing");
      }
      const GameObject* loaded = FindLoaded(scene, use.object->path);
      if (!loaded) continue;  // the loader said why
      const std::vector<Spot> spots = SpotsOf(c, scene, loaded->transform());
      for (size_t i = 0; i < spots.size(); ++i) CheckSpot(c, spots[i], i);
    }
  }
}

}  // namespace engine::level_checks

// The query scene (Embree with our shape tests) and the simulation (Bullet) are fed from one
// registry; on the same level they must agree on what a ray hits first.
//
// Distances: Bullet meets static solid boxes as triangle meshes, exactly, so there both answers
// agree to 1e-3 (more at glancing angles, see DistanceTolerance). Against its convex shapes (capsules, spheres, and the boxes of triggers and
// bodies) Bullet's convex ray test stops once it is within 1 mm of the surface, measured along
// the surface normal, so its distance may fall short by up to 1 mm / cos(angle of incidence);
// the allowance there adds that band.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/simulation.h"
#include "fixtures/physics/office_level.h"

using namespace engine;

namespace {

bool InsideAnyCollider(const std::vector<Collider*>& colliders, const Vector3& p) {
  for (const Collider* c : colliders) {
    if (c->WorldShapeNow().Contains(p)) return true;
  }
  return false;
}

float DistanceTolerance(const QueryRayHit& hit, const Vector3& direction) {
  constexpr float kAgreement = 1e-3f;
  // A ray glancing off a surface turns any error across the surface into a longer one along the
  // ray: a face tens of units wide is placed to about 1e-5 by float rounding, Bullet's convex
  // ray test stops within 1 mm.
  const Collider& c = *hit.collider;
  const bool mesh = c.shapeKind() == ShapeKind::Box && c.IsStatic() && !c.isTrigger();
  const float across = mesh ? 1e-5f : 1e-3f;
  return kAgreement + across / std::max(std::abs(glm::dot(hit.normal, direction)), 1e-3f);
}

// Coplanar faces (desk tops at one height) make two colliders equally first.
bool Tie(const QueryRayHit& ours, const Collider& other, const Vector3& origin, const Vector3& direction) {
  float distance;
  Vector3 normal;
  return other.WorldShapeNow().RayEnter(origin, direction, 20, distance, normal) &&
         std::abs(distance - ours.distance) < 1e-5f;
}

// Where the two libraries may rightly differ. A ray that meets a box within a hair of an edge
// may enter it through either face, or miss it, by the rounding of each; one that brushes a
// curved shape within a millimetre may hit or miss it. And Bullet rounds the edges of the boxes
// it meets as convex shapes (those of triggers and bodies) by its collision margin, 4 cm by
// default: a ray that meets such a box that close to an edge may miss it, or meet it later.
bool Excused(const Collider& collider, const Vector3& origin, const Vector3& direction, float distance) {
  constexpr float kRounding = 1e-3f;
  const WorldShape shape = collider.WorldShapeNow();
  if (shape.kind == ShapeKind::Box) {
    constexpr float kBulletBoxMargin = 0.04f;
    const float band = !collider.IsStatic() || collider.isTrigger() ? kBulletBoxMargin : 2 * kRounding;
    const Vector3 local = glm::abs(glm::transpose(shape.axes) * (origin + direction * distance - shape.center));
    int nearFaces = 0;
    for (int i = 0; i < 3; ++i) nearFaces += local[i] > shape.halfExtents[i] - band ? 1 : 0;
    return nearFaces >= 2;
  }
  auto hits = [&](float grow) {
    WorldShape grown = shape;
    grown.radius += grow;
    float d;
    Vector3 normal;
    return grown.RayEnter(origin, direction, 20, d, normal);
  };
  return hits(kRounding) && !hits(-kRounding);
}

Vector3 RandomOriginOutsideColliders(const std::vector<Collider*>& colliders, const Bounds& level) {
  for (;;) {
    const Vector3 lo = level.min(), hi = level.max();
    const Vector3 p(Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y), Random::Range(lo.z, hi.z));
    if (!InsideAnyCollider(colliders, p)) return p;
  }
}

std::string Text(const Vector3& v) {
  return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

std::string Text(const QueryRayHit& hit) {
  return hit.collider->name() + (hit.collider->IsStatic() ? "" : " (on a body)") + " at " +
         std::to_string(hit.distance) + " normal " + Text(hit.normal);
}

struct Tally {
  int rays = 0, hits = 0, curvedHits = 0, grazes = 0;
};

// Random rays of 20 units from outside every collider, on several masks, with and without
// triggers: the query scene and Bullet must name the same first collider at the same distance.
void ExpectAgreement(Engine& engine, const std::string& levelName, int rays, Tally& tally) {
  engine.Step(1 / 60.0f);
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  world.SyncQueries();
  world.SyncSimulation();
  std::vector<Collider*> colliders;
  engine.FindObjectsOfType(colliders);
  const Bounds level = physics_fixture::LevelBounds(engine);
  const int masks[] = {kAllLayers, kDefaultRaycastLayers, LayerMask::GetMask({"Wall", "Door"}),
                       LayerMask::GetMask({"Player", "Obstacle", "Closet"})};
  for (int i = 0; i < rays; ++i) {
    const Vector3 origin = RandomOriginOutsideColliders(colliders, level);
    const Vector3 direction = Random::onUnitSphere();
    const int mask = masks[i % 4];
    const bool triggers = i % 3 == 0;
    QueryRayHit ours, bullet;
    const bool oursHit = world.queryScene().Raycast(origin, direction, 20, mask, triggers, ours);
    const bool bulletHit = world.simulation().ReferenceRaycast(origin, direction, 20, mask, triggers, bullet);
    ++tally.rays;
    const QueryRayHit& nearer = !bulletHit || (oursHit && ours.distance <= bullet.distance) ? ours : bullet;
    const bool agree = oursHit == bulletHit && (!oursHit || (ours.collider == bullet.collider &&
                                                             std::abs(ours.distance - bullet.distance) <=
                                                                 DistanceTolerance(ours, direction)));
    if (!agree && Excused(*nearer.collider, origin, direction, nearer.distance)) {
      ++tally.grazes;
      continue;
    }
    const std::string ray = levelName + " ray " + std::to_string(i) + " from " + Text(origin) + " along " + Text(direction);
    ASSERT_EQ(oursHit, bulletHit) << ray << ": " << Text(oursHit ? ours : bullet);
    if (!oursHit) continue;
    ++tally.hits;
    if (ours.collider->shapeKind() != ShapeKind::Box) ++tally.curvedHits;
    ASSERT_TRUE(ours.collider == bullet.collider || Tie(ours, *bullet.collider, origin, direction))
        << ray << ": " << Text(ours) << ", Bullet " << Text(bullet);
    ASSERT_NEAR(ours.distance, bullet.distance, DistanceTolerance(ours, direction)) << ray << ": " << Text(ours);
  }
}

TEST(PhysicsQueries, ThousandsOfRandomRaysAgreeWithBulletOnFirstColliderAndDistance) {
  Random::InitState(2024);
  Tally office;
  {
    Engine engine;
    InstallPhysics(engine);
    physics_fixture::BuildOffice(engine);
    ExpectAgreement(engine, "office", 4000, office);
    if (HasFatalFailure()) return;
  }
  // The comparison means something only if most rays meet something, curved shapes included.
  EXPECT_GT(office.hits, office.rays / 3);
  EXPECT_LE(office.grazes, office.rays / 200);
  EXPECT_GT(office.curvedHits, 20);
}

TEST(PhysicsQueries, OnEveryShippedLevelRandomRaysAgreeWithBullet) {
  const std::vector<std::string> levels = physics_fixture::ShippedLevels();
  // Until the generated levels are in content/levels only the office above is compared.
  if (levels.empty()) GTEST_SKIP() << "no shipped level with geometry in content/levels yet";
  Random::InitState(7);
  for (size_t k = 0; k < levels.size(); ++k) {
    Engine engine;
    physics_fixture::LoadShippedLevel(engine, levels[k]);
    Tally tally;
    ExpectAgreement(engine, levels[k], k == 0 ? 4000 : 1000, tally);
    if (HasFatalFailure()) return;
    EXPECT_LE(tally.grazes, tally.rays / 200) << levels[k];
    EXPECT_GT(tally.hits, tally.rays / 4) << levels[k];  // open halls leave more rays in the air
    EXPECT_GT(tally.curvedHits, 0) << levels[k];
  }
}

TEST(PhysicsQueries, SameLevelAndSameQueriesGiveTheSameAnswersEveryRun) {
  struct Answer {
    bool hit;
    float distance;
    std::string name;
    int overlaps;
    bool operator==(const Answer&) const = default;
  };
  auto run = [] {
    Engine engine;
    physics_fixture::LoadBenchLevel(engine);
    std::vector<Answer> answers;
    Random::InitState(99);
    for (int i = 0; i < 500; ++i) {
      const Vector3 origin(Random::Range(-29.0f, 29.0f), 1.0f, Random::Range(-19.0f, 19.0f));
      RaycastHit hit;
      Answer a{Physics::Raycast(origin, Random::onUnitSphere(), hit, 20, kAllLayers), hit.distance, "", 0};
      if (a.hit) a.name = hit.collider->name();
      Collider* buffer[8];
      a.overlaps = Physics::OverlapSphereNonAlloc(origin, 2, buffer);
      for (int k = 0; k < a.overlaps; ++k) a.name += "|" + buffer[k]->name();
      answers.push_back(a);
    }
    return answers;
  };
  const std::vector<Answer> first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace

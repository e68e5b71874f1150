// The query scene (Embree with our shape tests) and the simulation (Bullet) are fed from one
// registry; on the same level they must agree on what a ray hits first.
//
// Distances: Bullet meets static boxes as triangle meshes, exactly, so there both answers agree
// to 1e-3. Against curved shapes (capsules, spheres) Bullet's convex ray test stops once it is
// within 1 mm of the surface, measured along the surface normal, so its distance may fall short
// by up to 1 mm / cos(angle of incidence); the allowance there adds that band.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  if (hit.collider->shapeKind() == ShapeKind::Box) return kAgreement;
  constexpr float kBulletConvexRayBand = 1e-3f;
  return kAgreement + kBulletConvexRayBand / std::max(std::abs(glm::dot(hit.normal, direction)), 1e-3f);
}

// Coplanar faces (desk tops at one height) make two colliders equally first.
bool Tie(const QueryRayHit& ours, const Collider& other, const Vector3& origin, const Vector3& direction) {
  float distance;
  Vector3 normal;
  return other.WorldShapeNow().RayEnter(origin, direction, 20, distance, normal) &&
         std::abs(distance - ours.distance) < 1e-5f;
}

Vector3 RandomOriginOutsideColliders(const std::vector<Collider*>& colliders) {
  for (;;) {
    const Vector3 p(Random::Range(-29.5f, 29.5f), Random::Range(0.05f, 2.9f), Random::Range(-19.5f, 19.5f));
    if (!InsideAnyCollider(colliders, p)) return p;
  }
}

TEST(PhysicsQueries, ThousandsOfRandomRaysAgreeWithBulletOnFirstColliderAndDistance) {
  Engine engine;
  physics_fixture::LoadBenchLevel(engine);
  engine.Step(1 / 60.0f);
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  world.SyncQueries();
  world.SyncSimulation();
  std::vector<Collider*> colliders;
  engine.FindObjectsOfType(colliders);
  ASSERT_GT(colliders.size(), 300u);

  Random::InitState(2024);
  const int masks[] = {kAllLayers, kDefaultRaycastLayers, LayerMask::GetMask({"Wall", "Door"}),
                       LayerMask::GetMask({"Player", "Obstacle", "Closet"})};
  int hits = 0, rays = 0, curvedHits = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vector3 origin = RandomOriginOutsideColliders(colliders);
    const Vector3 direction = Random::onUnitSphere();
    const int mask = masks[i % 4];
    const bool triggers = i % 3 == 0;
    QueryRayHit ours, bullet;
    const bool oursHit = world.queryScene().Raycast(origin, direction, 20, mask, triggers, ours);
    const bool bulletHit = world.simulation().ReferenceRaycast(origin, direction, 20, mask, triggers, bullet);
    ++rays;
    ASSERT_EQ(oursHit, bulletHit) << "ray " << i;
    if (!oursHit) continue;
    ++hits;
    if (ours.collider->shapeKind() != ShapeKind::Box) ++curvedHits;
    ASSERT_TRUE(ours.collider == bullet.collider || Tie(ours, *bullet.collider, origin, direction)) << "ray " << i << ": " << ours.collider->name() << " at "
                                              << ours.distance << ", Bullet " << bullet.collider->name() << " at "
                                              << bullet.distance;
    ASSERT_NEAR(ours.distance, bullet.distance, DistanceTolerance(ours, direction)) << "ray " << i;
  }
  // The comparison means something only if most rays meet something.
  EXPECT_GT(hits, rays / 3);
  EXPECT_GT(curvedHits, 20);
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

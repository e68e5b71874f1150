/*
 * Builds small scenes and checks which colliders a sphere overlap reports: how it fills a short
 * buffer, in what order, by exact shape, by layer and trigger rule, and after colliders move or
 * are disabled. Three of the tests compare results as sets through one helper, while the two
 * buffer tests call the query directly because count and order matter there. Tests that move
 * colliders call Physics::SyncTransforms before they query again. Each test has its own Engine,
 * but the global trigger flag outlives it, so the test that changes the flag puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_helpers.h"

using namespace engine;
using namespace physics_test;

namespace {

// Returning a set drops the order and any repeats, so callers compare membership only. Scenes must
// stay below 64 overlapping colliders, or the result would be cut off at the buffer's size.
std::set<Collider*> Overlapping(const Vector3& center, float radius, int mask = kAllLayers,
                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal) {
  Collider* buffer[64];
  const int count = Physics::OverlapSphereNonAlloc(center, radius, buffer, mask, qti);
  return {buffer, buffer + count};
}

TEST(OverlapSphere, FillsAtMostTheBufferWithDistinctOverlappingColliders) {
  Engine engine;
  std::set<Collider*> near;
  // The centres run from x = 0 to 2.7, and the probe at 1.5 with radius 3 covers -1.5 to 4.5, so
  // all ten overlap it.
  for (int i = 0; i < 10; ++i) near.insert(&Sphere(engine, {0.3f * static_cast<float>(i), 0, 0}, 0.2f));
  Sphere(engine, {20, 0, 0}, 0.2f);  // far away
  for (size_t size : {size_t{1}, size_t{4}, size_t{10}, size_t{16}}) {
    std::vector<Collider*> buffer(size + 1, nullptr);  // one more, to see nothing is written past it
    const int count = Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 3, std::span(buffer.data(), size));
    // Sizes 1, 4 and 10 come back full; size 16 holds only the ten that overlap.
    ASSERT_EQ(count, static_cast<int>(std::min<size_t>(size, 10))) << "buffer of " << size;
    EXPECT_EQ(buffer[size], nullptr) << "buffer of " << size;
    const std::set<Collider*> found(buffer.begin(), buffer.begin() + count);
    EXPECT_EQ(found.size(), static_cast<size_t>(count)) << "a collider reported twice";
    for (Collider* c : found) EXPECT_TRUE(near.count(c)) << "buffer of " << size;
  }
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 3, std::span<Collider*>()), 0);
}

// Which moving colliders a full buffer keeps, and in which order, must not hang on where they
// happen to stand in the query structure: the first registered are kept, in registration order.
TEST(OverlapSphere, AFullBufferKeepsTheFirstRegisteredMovingCollidersWhereverTheyStand) {
  Engine engine;
  std::vector<Collider*> movers;
  for (int i = 0; i < 12; ++i) {
    SphereCollider& s = Sphere(engine, {0, 0, 0}, 0.2f);
    // The kinematic body makes each sphere a moving collider; without it they would be static and
    // the order under test would not apply.
    s.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    movers.push_back(&s);
  }
  // Created after the movers yet expected at index 0, so the static-first rule is told apart from
  // plain registration order. Its top at y = -0.75 is well within the probe's radius of 2.
  BoxCollider& ground = Box(engine, {0, -1, 0}, {4, 0.5f, 4});  // static colliders come first
  const std::vector<Collider*> firstFour(movers.begin(), movers.begin() + 4);
  for (int shuffle = 0; shuffle < 3; ++shuffle) {
    // Each arrangement puts the movers elsewhere in the structure (the last ones nearest first).
    for (int i = 0; i < 12; ++i) {
      // The multipliers are 5, 7 and 9. The first two give twelve different slots; 9 shares a
      // factor with 12, so movers then stack on four places. The widest x is -0.6 * 3 = -1.8,
      // still inside the probe, so 13 colliders always compete for 5 places.
      const float x = 0.1f * static_cast<float>((i * (5 + 2 * shuffle)) % 12) - 0.6f;
      movers[static_cast<size_t>(i)]->transform().SetPosition({x * static_cast<float>(shuffle + 1), 0, 0});
    }
    Physics::SyncTransforms();
    Collider* buffer[5];
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, buffer), 5) << "arrangement " << shuffle;
    EXPECT_EQ(buffer[0], &ground) << "arrangement " << shuffle;
    EXPECT_EQ(std::vector<Collider*>(buffer + 1, buffer + 5), firstFour) << "arrangement " << shuffle;
  }
}

TEST(OverlapSphere, TestsTheExactShapeNotItsBounds) {
  Engine engine;
  // Each collider's bounding box reaches the probe; the shape itself stops short or reaches it.
  BoxCollider& turned = Box(engine, {0, 0, 0}, {2, 2, 2}, Layers::Default, Euler(0, 45, 0));
  SphereCollider& ball = Sphere(engine, {10, 0, 0}, 1);
  CapsuleCollider& pole = Capsule(engine, {20, 0, 0}, 0.5f, 4);
  struct Case {
    Vector3 center;
    float radius;
    Collider* expected;
  } cases[] = {
      {{1.2f, 0, 1.2f}, 0.2f, nullptr},       // by the box's corner of bounds, outside the turned box
      {{0.6f, 0, 0.6f}, 0.2f, &turned},      // near its face
      {{10.85f, 0.85f, 0}, 0.1f, nullptr},   // in the sphere's bounds' corner
      {{10.6f, 0.6f, 0}, 0.2f, &ball},
      {{20.45f, 1.95f, 0}, 0.05f, nullptr},  // by the cap's rim
      {{20.45f, 1.0f, 0}, 0.05f, &pole},
      {{20, 2.05f, 0}, 0.1f, &pole},          // above the cap
  };
  for (const Case& c : cases) {
    const std::set<Collider*> found = Overlapping(c.center, c.radius);
    if (c.expected) {
      // Equality also proves that neither of the other two shapes was reported.
      EXPECT_EQ(found, std::set<Collider*>{c.expected}) << c.center.x << "," << c.center.y << "," << c.center.z;
    } else {
      EXPECT_TRUE(found.empty()) << c.center.x << "," << c.center.y << "," << c.center.z;
    }
  }
}

TEST(OverlapSphere, HonoursTheLayerMaskAndTheTriggerRule) {
  Engine engine;
  BoxCollider& wall = Box(engine, {1, 0, 0}, {0.2f, 2, 2}, Layers::Wall);
  SphereCollider& pickup = Sphere(engine, {-1, 0, 0}, 0.5f, Layers::Collectibles);
  pickup.SetIsTrigger(true);
  GameObject& character = engine.CreateGameObject("Character");
  character.SetLayer(Layers::Player);
  auto& controller = character.AddComponent<CharacterController>();
  // The flag is static and would leak into later tests. The checks in between are EXPECTs, which
  // do not return early, so the restore below is reached even when one fails.
  const bool savedGlobal = Physics::queriesHitTriggers;
  Physics::queriesHitTriggers = true;
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f), (std::set<Collider*>{&wall, &pickup, &controller}));
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f, kAllLayers, QueryTriggerInteraction::Ignore),
            (std::set<Collider*>{&wall, &controller}));
  // The pickup is a trigger and shows up here only because the global flag is still true: the
  // helper's default defers to it.
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f, LayerMask::GetMask({"Wall", "Collectibles"})),
            (std::set<Collider*>{&wall, &pickup}));
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f, LayerMask::Bit(Layers::Player)), std::set<Collider*>{&controller});
  Physics::queriesHitTriggers = false;
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f, kAllLayers), (std::set<Collider*>{&wall, &controller}));
  // An explicit Collide overrides the global flag, which is false at this point.
  EXPECT_EQ(Overlapping({0, 0, 0}, 1.5f, kAllLayers, QueryTriggerInteraction::Collide),
            (std::set<Collider*>{&wall, &pickup, &controller}));
  Physics::queriesHitTriggers = savedGlobal;
  // The wall's near face is at x = 0.9: a probe from 0.6 reaches 1.1, one from 0 only 0.5.
  EXPECT_TRUE(Physics::CheckSphere({0.6f, 0, 0}, 0.5f, LayerMask::Bit(Layers::Wall)));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f, LayerMask::Bit(Layers::Wall)));
}

TEST(OverlapSphere, FollowsMovedAndRemovedColliders) {
  Engine engine;
  GameObject& crate = engine.CreateGameObject("Crate");
  crate.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& box = crate.AddComponent<BoxCollider>();
  SphereCollider& trigger = Sphere(engine, {0, 0, 0}, 0.5f);
  trigger.SetIsTrigger(true);
  EXPECT_EQ(Overlapping({0, 0, 0}, 1, kAllLayers, QueryTriggerInteraction::Collide),
            (std::set<Collider*>{&box, &trigger}));
  // Far beyond the bounds either was filed with: both scenes rebuild.
  crate.transform().SetPosition({8, 0, 0});
  // The trigger has no body, so this moves a static collider, while the crate moves as a kinematic
  // one.
  trigger.transform().SetPosition({-8, 0, 0});
  Physics::SyncTransforms();
  EXPECT_TRUE(Overlapping({0, 0, 0}, 1, kAllLayers, QueryTriggerInteraction::Collide).empty());
  EXPECT_EQ(Overlapping({8, 0, 0}, 1), std::set<Collider*>{&box});
  EXPECT_EQ(Overlapping({-8, 0, 0}, 1, kAllLayers, QueryTriggerInteraction::Collide), std::set<Collider*>{&trigger});
  // A small step stays within the filed bounds and is still seen where it is: the box spans
  // 7.5..8.5, then 7.65..8.65.
  static_assert(0.15f < QueryScene::kMovingMargin);
  // Before the step, 7.4 + 0.2 = 7.6 passes the face at 7.5, and 8.75 - 0.2 = 8.55 falls short of
  // 8.5. After it the faces are at 7.65 and 8.65, so both answers flip.
  EXPECT_EQ(Overlapping({7.4f, 0, 0}, 0.2f), std::set<Collider*>{&box});
  EXPECT_TRUE(Overlapping({8.75f, 0, 0}, 0.2f).empty());
  crate.transform().SetPosition({8.15f, 0, 0});
  Physics::SyncTransforms();
  EXPECT_TRUE(Overlapping({7.4f, 0, 0}, 0.2f).empty());
  EXPECT_EQ(Overlapping({8.75f, 0, 0}, 0.2f), std::set<Collider*>{&box});
  // No sync follows: disabling a collider must take it out of the queries by itself.
  box.SetEnabled(false);
  EXPECT_TRUE(Overlapping({8.15f, 0, 0}, 1).empty());
}

}  // namespace

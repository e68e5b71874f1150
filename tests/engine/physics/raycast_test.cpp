/*
 * Casts rays into small hand-built scenes and checks which collider is reported, how far away it
 * is, and the point and normal of the hit. Each test makes its own Engine, fills it through the
 * shared shape helpers, then asks the static Physics functions, which take no engine argument. The
 * first tests query scenes that stay still; the later ones change a collider between queries and
 * pin down when the change shows: at the very next query, after SyncTransforms, or after an engine
 * step. Expected distances follow from the shapes: a box centred at z = 5 and 1 deep is met at 4.5
 * from the origin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"
#include "physics_test_helpers.h"

using namespace engine;
using namespace physics_test;

namespace {

TEST(Raycast, RayStopsAtFirstColliderOnItsMask) {
  Engine engine;
  BoxCollider& wall = Box(engine, {0, 0, 5}, {4, 4, 1}, Layers::Wall);
  BoxCollider& door = Box(engine, {0, 0, 10}, {4, 4, 1}, Layers::Door);
  // Both boxes lie on the ray, with near faces at 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. The door-only
  // mask must see through the nearer wall, so the mask has to apply while the nearest hit is
  // sought, not to the nearest hit afterwards.
  struct Case {
    int mask;
    Collider* expected;
    float distance;
  } cases[] = {
      {kDefaultRaycastLayers, &wall, 4.5f},
      {LayerMask::GetMask({"Door"}), &door, 9.5f},
      {LayerMask::GetMask({"Wall", "Door"}), &wall, 4.5f},
      {LayerMask::GetMask({"Player"}), nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
    EXPECT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
    // After a miss there is no hit to compare.
    if (!found) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    // The ray starts at z = 0 and runs along +z, so the z of the hit point equals the distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    EXPECT_EQ(hit.gameObject(), &c.expected->gameObject());
  }
}

TEST(Raycast, RayStopsAtMaxDistanceAndIgnoresWhatLiesBehindTheOrigin) {
  Engine engine;
  Box(engine, {0, 0, 5}, {4, 4, 1});
  Box(engine, {0, 0, -5}, {4, 4, 1});
  // The front face is at 4.5, so the limits 4.4 and 4.6 fall just short of it and just past it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, 100));  // direction need not be unit
  // Distance is measured in world units, not in lengths of the direction passed in: a direction of
  // length 3 still gives 4.5, not 1.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  // A zero direction and a negative maximum distance are both answered with a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
}

TEST(Raycast, TriggersAreHitOnlyWhenTheQueryAsks) {
  Engine engine;
  SphereCollider& pickup = Sphere(engine, {0, 0, 3}, 0.5f, Layers::Collectibles);
  pickup.SetIsTrigger(true);
  BoxCollider& wall = Box(engine, {0, 0, 6}, {4, 4, 1});
  // The switch is static and outlives this test's engine, so its value is kept here and put back
  // after the loop.
  const bool savedGlobal = Physics::queriesHitTriggers;
  // The first two rows set the global switch against the explicit choice, which must win; the last
  // two show that UseGlobal follows the switch. Both colliders lie on the ray, so a trigger left
  // out shows as a hit on the wall behind it.
  struct Case {
    QueryTriggerInteraction qti;
    bool global;
    Collider* expected;
  } cases[] = {
      {QueryTriggerInteraction::Ignore, true, &wall},
      {QueryTriggerInteraction::Collide, false, &pickup},
      {QueryTriggerInteraction::UseGlobal, true, &pickup},
      {QueryTriggerInteraction::UseGlobal, false, &wall},
  };
  for (const Case& c : cases) {
    Physics::queriesHitTriggers = c.global;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAllLayers, c.qti));
    EXPECT_EQ(hit.collider, c.expected);
  }
  Physics::queriesHitTriggers = savedGlobal;
}

TEST(Raycast, RayStartingInsideAColliderDoesNotHitItButHitsWhatIsBeyond) {
  Engine engine;
  // The three shapes stand 20 apart along x, so the rays cast along z for one never touch the
  // others.
  Collider* containing[] = {
      &Box(engine, {0, 0, 0}, {2, 2, 2}, Layers::Default, Euler(0, 30, 0)),
      &Sphere(engine, {20, 0, 0}, 1.5f),
      &Capsule(engine, {40, 0, 0}, 0.5f, 3),
  };
  for (Collider* c : containing) {
    // Raised a little off the centre, the origin is still inside each shape; the lowest of them,
    // the box, reaches 1 above its centre.
    const Vector3 origin = c->transform().position() + Vector3(0, 0.2f, 0);
    BoxCollider& beyond = Box(engine, origin + Vector3(0, 0, 6), {1, 1, 1});
    SphereCollider& behind = Sphere(engine, origin - Vector3(0, 0, 6), 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, &beyond) << c->name();
    // The box is 1 deep and the sphere behind has radius 0.5, so either is met at 6 - 0.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, -1}, hit, 100));
    EXPECT_EQ(hit.collider, &behind) << c->name();
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // From outside, the same collider is hit where the ray enters it.
    ASSERT_TRUE(Physics::Raycast(origin - Vector3(0, 0, 4), {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, c) << c->name();
  }
}

TEST(Raycast, RayStartingInsideOverlappingBoxesMeetsTheFirstBoxItEnters) {
  // The origin at (x, 0, 0) lies inside every "Outer" box of its row.
  Engine engine;
  // Makes a box on a kinematic body, so the last row checks the same rule for colliders that
  // belong to a Rigidbody.
  auto crate = [&](const Vector3& position, const Vector3& size) -> BoxCollider& {
    GameObject& o = engine.CreateGameObject("Crate");
    o.transform().SetPosition(position);
    o.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  };
  Box(engine, {0, 0, 0}, {4, 4, 4}, Layers::Default, IdentityRotation(), "Outer");
  Box(engine, {0, 0, 1}, {4, 4, 4}, Layers::Default, IdentityRotation(), "Outer");
  BoxCollider& inner = Box(engine, {0, 0, 1.5f}, {1, 1, 1}, Layers::Default, IdentityRotation(), "Inner");
  Box(engine, {10, 0, 0}, {4, 4, 4}, Layers::Default, IdentityRotation(), "Outer");
  Box(engine, {10, 0, 2}, {5, 5, 5}, Layers::Default, IdentityRotation(), "Outer");
  BoxCollider& far = Box(engine, {10, 0, 6}, {1, 1, 1}, Layers::Default, IdentityRotation(), "Far");
  crate({20, 0, 0}, {2, 2, 2});
  BoxCollider& nearCrate = crate({20, 0, 3}, {1, 1, 1});
  // In the first row the outer boxes end at z = 2 and z = 3, while the inner one begins at 1.5 -
  // 0.5 = 1, inside both, and must still be found. In the second the outer boxes end at 2 and 4.5,
  // and the far one begins at 5.5. In the third the crate around the origin ends at 1 and the next
  // begins at 2.5.
  struct Case {
    Vector3 origin;
    Collider* expected;
    float distance;
  } cases[] = {{{0, 0, 0}, &inner, 1.0f}, {{10, 0, 0}, &far, 5.5f}, {{20, 0, 0}, &nearCrate, 2.5f}};
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit, 100)) << c.origin.x;
    EXPECT_EQ(hit.collider, c.expected) << c.origin.x << ": hit " << hit.collider->name();
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.origin.x;
    // The normal faces back along the ray, as on an entry face; the exit face of an outer box
    // would give +1.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f) << c.origin.x;
  }
}

TEST(Raycast, HitPointAndNormalLieOnTheShape) {
  Engine engine;
  // Turned by 45 degrees, the box shows an edge to the ray at z = -sqrt(2). At x = 0.3 the surface
  // has receded to 0.3 - sqrt(2), about -1.11, on the face looking between +x and -z. The
  // capsule's height of 3 includes its round ends, so its top is at 1.5 and its side at 0.5.
  struct Case {
    Collider* collider;
    Vector3 origin, direction, point, normal;
  } cases[] = {
      {&Box(engine, {0, 0, 0}, {2, 2, 2}, Layers::Default, Euler(0, 45, 0)), {0.3f, 0, -5}, {0, 0, 1},
       {0.3f, 0, 0.3f - std::sqrt(2.0f)}, Normalized({1, 0, -1})},
      {&Sphere(engine, {10, 0, 0}, 1), {10, 5, 0}, {0, -1, 0}, {10, 1, 0}, {0, 1, 0}},
      {&Capsule(engine, {20, 0, 0}, 0.5f, 3), {20, 0, -5}, {0, 0, 1}, {20, 0, -0.5f}, {0, 0, -1}},
      {&Capsule(engine, {30, 0, 0}, 0.5f, 3), {30, 5, 0}, {0, -1, 0}, {30, 1.5f, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100)) << c.collider->name();
    EXPECT_EQ(hit.collider, c.collider);
    EXPECT_LT(Distance(hit.point, c.point), 1e-4f) << c.collider->name();
    EXPECT_LT(Distance(hit.normal, c.normal), 1e-4f) << c.collider->name();
    EXPECT_NEAR(hit.distance, Distance(c.origin, c.point), 1e-4f);
  }
}

TEST(Raycast, DefaultLayersLeaveOutLayerTwo) {
  Engine engine;
  Box(engine, {0, 0, 5}, {2, 2, 1}, kLayerOutOfDefaultRaycasts);
  // The box stands in the path of both rays, so only the mask can make this one miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Bit(kLayerOutOfDefaultRaycasts)));
}

TEST(Raycast, MovedCapsuleIsSeenWhereItNowIs) {
  Engine engine;
  Floor(engine);
  GameObject& character = engine.CreateGameObject("Character");
  character.transform().SetPosition({0, 0, 5});
  auto& controller = character.AddComponent<CharacterController>();
  // Lifts the capsule's middle to y = 1, the height of the rays below, while the transform stays
  // at floor level.
  controller.SetCenter({0, 1, 0});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
  // A controller's move is seen by the very next query.
  controller.Move({3, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 1, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider, &controller);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Placed through its transform (a teleport, a navigation agent), it is seen from the next
  // engine phase on, or at once after SyncTransforms.
  character.transform().SetPosition({-3, 0, 5});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({-3, 1, 0}, {0, 0, 1}, 100));
  EXPECT_FALSE(Physics::Raycast({3, 1, 0}, {0, 0, 1}, 100));
  GameObject& parent = engine.CreateGameObject("Parent");
  character.transform().SetParent(&parent.transform());
  // The parent stood at the origin, so moving it carries the character from z = 5 to 7 without
  // touching the character's own transform; the front is then at 7 - 0.5 = 6.5.
  parent.transform().SetPosition({0, 0, 2});
  engine.Step(1 / 60.0f);
  ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  // A step smaller than the scene's margin: a ray that grazes only where it now stands meets it.
  const float side = -3 + controller.radius() + 0.08f;
  // With a radius of 0.5 the capsule's flank is at x = -2.5 and this ray passes at -2.42, a miss
  // by 0.08. The move of 0.1 brings the flank to -2.4, just beyond the ray.
  EXPECT_FALSE(Physics::Raycast({side, 1, 0}, {0, 0, 1}, 100));
  controller.Move({0.1f, 0, 0});
  EXPECT_TRUE(Physics::Raycast({side, 1, 0}, {0, 0, 1}, 100));
}

TEST(Raycast, StaticColliderMovedByGameCodeIsSeenFromTheNextPhase) {
  Engine engine;
  BoxCollider& door = Box(engine, {0, 0, 5}, {2, 2, 0.2f}, Layers::Door);
  // Makes sure the door is found at its first place before it is moved.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  // The jumps go to both sides and are wider than the door, so its old and new places never
  // overlap.
  for (float x : {5.0f, -5.0f, 10.0f}) {
    door.transform().SetPosition({x, 0, 5});
    engine.Step(1 / 60.0f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, 100)) << x;
  }
}

TEST(Raycast, DisabledDestroyedAndReLayeredCollidersFollowAtOnce) {
  Engine engine;
  BoxCollider& box = Box(engine, {0, 0, 5}, {2, 2, 1}, Layers::Wall);
  const int wall = LayerMask::GetMask({"Wall"});
  // The enabled and active switches are queried with no step in between, so they must take effect
  // at the next query.
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, wall));
  box.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, wall));
  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, wall));
  box.gameObject().SetActive(true);
  box.gameObject().SetLayer(Layers::House);
  // The new layer is checked after a step, so the test does not promise that it is seen sooner.
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, wall));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"House"})));
  box.SetSize({2, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAllLayers));
  // The box grew from 1 to 3 deep about the same centre: 5 - 1.5 = 3.5, seen without a step.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
  engine.Destroy(box.gameObject());
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers));
}

TEST(Raycast, DegenerateCollidersAreLeftOutWithALogLineUntilFixed) {
  Engine engine;
  // Starts before the colliders exist, so a line logged at creation is caught as well as one
  // logged by a query.
  LogCapture log;
  BoxCollider& flat = Box(engine, {0, 0, 5}, {2, 0, 2}, Layers::Default, IdentityRotation(), "Flat");
  SphereCollider& negative = Sphere(engine, {0, 0, 8}, -1, Layers::Default, "Negative");
  CapsuleCollider& lost = Capsule(engine, {0, 0, 11}, 0.5f, 2, Layers::Default, "Lost");
  // All three bad shapes, one with no height, one with a negative radius and one with a NaN
  // position, were set up in front of the good box.
  lost.transform().SetPosition({0, std::nanf(""), 11});
  BoxCollider& behind = Box(engine, {0, 0, 20}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider, &behind);
  EXPECT_TRUE(log.Contains("'Flat'"));
  EXPECT_TRUE(log.Contains("'Negative'"));
  EXPECT_TRUE(log.Contains("'Lost'"));
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // Brings the simulation up to date before its objects are counted; this test never steps the
  // engine.
  world.SyncSimulation();
  EXPECT_EQ(world.simulation().collisionObjectCount(), 1);  // Bullet holds only the sound box
  flat.SetSize({2, 2, 2});
  negative.SetRadius(0.5f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider, &flat);
  world.SyncSimulation();
  // Flat and Negative have joined the box behind them; Lost still has its NaN position and stays
  // out.
  EXPECT_EQ(world.simulation().collisionObjectCount(), 3);
  // Several queries and syncs have run, yet the fault was reported once, not once per pass.
  EXPECT_EQ(log.Count("'Flat'"), 1);
}

TEST(Raycast, CharacterControllerIsHitLikeACapsule) {
  Engine engine;
  GameObject& character = engine.CreateGameObject("Character");
  character.SetLayer(Layers::Player);
  character.transform().SetPosition({0, 0, 5});
  auto& controller = character.AddComponent<CharacterController>();
  controller.SetCenter({0, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::Bit(Layers::Player)));
  EXPECT_EQ(hit.collider, &controller);
  // The capsule's axis is at z = 5 and its radius is 0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  controller.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Bit(Layers::Player)));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/simulation.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_helpers.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame

void RunFor(Engine& engine, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
}

class ContactRecorder final : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
  void OnCollisionEnter(const Collision& collision) override { events.push_back("hit " + collision.collider->name()); }
};

Rigidbody& Crate(Engine& engine, const Vector3& position, const std::string& name = "Crate") {
  BoxCollider& box = Box(engine, position, {1, 1, 1}, Layers::Default, IdentityRotation(), name);
  return box.gameObject().AddComponent<Rigidbody>();
}

TEST(Simulation, ABodyFallsOntoTheFloorComesToRestAndIsSeenThere) {
  Engine engine;
  Floor(engine);
  Rigidbody& crate = Crate(engine, {0, 3, 0});
  auto& recorder = crate.gameObject().AddComponent<ContactRecorder>();
  RunFor(engine, 0.5f);
  // Half a second of free fall: 3 - g t² / 2.
  EXPECT_NEAR(crate.transform().position().y, 3 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_TRUE(recorder.events.empty());
  RunFor(engine, 2.5f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(Magnitude(crate.velocity()), 0.05f);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"hit Floor"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.rigidbody(), &crate);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

// A body's parts are built into its compound; a part that grows, or is shifted within the
// body, must reach the simulation: the crate then rests on its new bottom.
TEST(Simulation, APartResizedOrShiftedWithinItsBodyIsSimulatedAsItIsNow) {
  struct Case {
    const char* change;
    Vector3 size, center;
    float restingY;  // of the body's origin
  };
  const Case cases[] = {{"grown", {3, 3, 3}, {0, 0, 0}, 1.5f}, {"shifted up", {1, 1, 1}, {0, 1, 0}, -0.5f}};
  for (const Case& c : cases) {
    Engine engine;
    Floor(engine);
    Rigidbody& crate = Crate(engine, {0, 0.5f, 0});
    RunFor(engine, 1);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << c.change;
    auto& box = *crate.gameObject().GetComponent<BoxCollider>();
    box.SetSize(c.size);
    box.SetCenter(c.center);
    crate.transform().SetPosition({0, c.restingY + 0.5f, 0});  // a little above where it will rest
    RunFor(engine, 2);
    EXPECT_NEAR(crate.transform().position().y, c.restingY, 0.05f) << c.change;
  }
}

TEST(Simulation, KinematicBodiesAndGravityOffStayPutWhileForcesMoveDynamicOnes) {
  Engine engine;
  Rigidbody& kinematic = Crate(engine, {0, 5, 0}, "Kinematic");
  kinematic.SetIsKinematic(true);
  Rigidbody& floating = Crate(engine, {5, 5, 0}, "Floating");
  floating.SetUseGravity(false);
  Rigidbody& pushed = Crate(engine, {10, 5, 0}, "Pushed");
  pushed.SetUseGravity(false);
  pushed.AddForce({2, 0, 0}, ForceMode::VelocityChange);
  RunFor(engine, 1.0f);
  EXPECT_EQ(kinematic.transform().position(), Vector3(0, 5, 0));
  EXPECT_LT(Distance(floating.transform().position(), {5, 5, 0}), 1e-4f);
  EXPECT_NEAR(pushed.transform().position().x, 12, 0.05f);
  EXPECT_NEAR(pushed.velocity().x, 2, 1e-3f);
  // A kinematic body is moved by the game and reaches its target at the next step.
  kinematic.MovePosition({0, 5, 3});
  RunFor(engine, kFrame);
  EXPECT_LT(Distance(kinematic.transform().position(), {0, 5, 3}), 1e-4f);
}

// A ragdoll's limbs while the ragdoll is off: kinematic, their colliders off, carried about by
// the character. Bullet need not hold them, and filing them again each step was most of a step.
TEST(Simulation, KinematicBodyWithoutSolidCollidersStaysOutOfBulletUntilItHasOne) {
  Engine engine;
  Floor(engine);
  RunFor(engine, kFrame);
  const int floorOnly = PhysicsWorld::Of(engine).simulation().collisionObjectCount();
  Rigidbody& limb = Crate(engine, {0, 3, 0}, "Limb");
  limb.SetIsKinematic(true);
  auto& box = *limb.gameObject().GetComponent<BoxCollider>();
  box.SetEnabled(false);
  RunFor(engine, kFrame);
  EXPECT_EQ(PhysicsWorld::Of(engine).simulation().collisionObjectCount(), floorOnly);
  // Sent somewhere, it still gets there.
  limb.MovePosition({0, 4, 0});
  RunFor(engine, kFrame);
  EXPECT_LT(Distance(limb.transform().position(), {0, 4, 0}), 1e-4f);
  // Given its collider back and let go, it is a body like any other: it falls onto the floor.
  box.SetEnabled(true);
  limb.SetIsKinematic(false);
  RunFor(engine, 3);
  EXPECT_EQ(PhysicsWorld::Of(engine).simulation().collisionObjectCount(), floorOnly + 1);
  EXPECT_NEAR(limb.transform().position().y, 0.5f, 0.05f);
}

// The attachment is looked up again only when object trees change; every change that can move
// a collider onto or off a body must be seen.
TEST(Simulation, AttachedRigidbodyFollowsParentsAndBodiesComingAndGoing) {
  Engine engine;
  BoxCollider& part = Box(engine, {0, 0, 0}, {1, 1, 1});
  GameObject& carrier = engine.CreateGameObject("Carrier");
  EXPECT_EQ(part.attachedRigidbody(), nullptr);
  Rigidbody& body = carrier.AddComponent<Rigidbody>();
  EXPECT_EQ(part.attachedRigidbody(), nullptr) << "a body elsewhere";
  part.transform().SetParent(&carrier.transform(), true);
  EXPECT_EQ(part.attachedRigidbody(), &body) << "moved under the body";
  Rigidbody& own = part.gameObject().AddComponent<Rigidbody>();
  EXPECT_EQ(part.attachedRigidbody(), &own) << "a body of its own, nearer";
  engine.Destroy(own);
  engine.Step(kFrame);
  EXPECT_EQ(part.attachedRigidbody(), &body) << "its own body destroyed";
  part.transform().SetParent(nullptr, true);
  EXPECT_EQ(part.attachedRigidbody(), nullptr) << "taken off the body";
}

TEST(Simulation, APushInTheFrameABodyTurnsDynamicIsKept) {
  Engine engine;
  Rigidbody& limb = Crate(engine, {0, 5, 0}, "Limb");
  limb.SetUseGravity(false);
  limb.SetIsKinematic(true);
  RunFor(engine, kFrame);
  limb.SetIsKinematic(false);
  limb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
  RunFor(engine, kFrame);
  EXPECT_NEAR(limb.velocity().x, 3, 1e-3f);
  EXPECT_GT(limb.transform().position().x, 0.05f);
}

TEST(Simulation, ExplosionPushesBodiesWithinItsRadiusAway) {
  Engine engine;
  Rigidbody& nearBody = Crate(engine, {2, 0, 0}, "Near");
  Rigidbody& farBody = Crate(engine, {-3.5f, 0, 0}, "Far");
  Rigidbody& outside = Crate(engine, {0, 0, 9}, "Outside");
  for (Rigidbody* body : {&nearBody, &farBody, &outside}) {
    body->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  }
  EXPECT_GT(nearBody.velocity().x, 0);
  EXPECT_LT(farBody.velocity().x, 0);
  // Strength fades with the distance to the nearest point: 1.5 and 3 units of 5.
  EXPECT_NEAR(nearBody.velocity().x, 10 * (1 - 1.5f / 5), 1e-3f);
  EXPECT_NEAR(-farBody.velocity().x, 10 * (1 - 3.0f / 5), 1e-3f);
  EXPECT_EQ(outside.velocity(), Vector3(0));
}

TEST(Simulation, TriggersReportWhatMovesInAndOutButNotStaticNeighbours) {
  Engine engine;
  BoxCollider& zone = Box(engine, {5, 0, 0}, {2, 2, 2}, Layers::Default, IdentityRotation(), "Zone");
  zone.SetIsTrigger(true);
  auto& recorder = zone.gameObject().AddComponent<ContactRecorder>();
  Box(engine, {5, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, Layers::Default, IdentityRotation(), "Shelf");  // static, inside
  Rigidbody& cart = Crate(engine, {0, 0, 0}, "Cart");
  cart.SetIsKinematic(true);
  GameObject& walker = engine.CreateGameObject("Walker");
  walker.transform().SetPosition({5, 0, -6});
  auto& controller = walker.AddComponent<CharacterController>();
  RunFor(engine, 0.1f);
  EXPECT_TRUE(recorder.events.empty());
  for (float x = 0.25f; x <= 10; x += 0.25f) {
    cart.MovePosition({x, 0, 0});
    RunFor(engine, kFrame);
  }
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter Cart", "exit Cart"}));
  recorder.events.clear();
  controller.Move({0, 0, 5.5f});
  RunFor(engine, kFrame);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"enter Walker"});
}

TEST(Simulation, BodiesWithNonFinitePosesAreLeftOutWithALogLineUntilPlacedAgain) {
  Engine engine;
  LogCapture log;
  Floor(engine);
  Rigidbody& lost = Crate(engine, {0, std::nanf(""), 0}, "Lost");
  RunFor(engine, 0.2f);  // must not reach Bullet, nor come back as a pose
  EXPECT_TRUE(log.Contains("'Lost'"));
  EXPECT_TRUE(std::isnan(lost.transform().position().y));
  lost.transform().SetPosition({0, 2, 0});
  RunFor(engine, 0.3f);
  EXPECT_LT(lost.transform().position().y, 2);  // falling again
  EXPECT_GT(lost.transform().position().y, 0.4f);
  lost.transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
  RunFor(engine, 0.1f);
  EXPECT_TRUE(std::isinf(lost.transform().position().x));
  EXPECT_EQ(log.Count("Rigidbody on 'Lost'"), 2);  // one line each time it is lost
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_helpers.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kWalkers = 20;

// Where walker `k` stands at `frame`: a circle of 2 units walked at 6 units a second, so that it
// leaves the bounds it was filed with every few frames and the moving colliders are filed again.
Vector3 Walk(int k, int frame) {
  const float angle = static_cast<float>(k) + 3.0f * kFrame * static_cast<float>(frame);
  return 2.0f * Vector3(std::cos(angle), 0, std::sin(angle));
}

// A level in full swing: walls, capsules walked through their transforms (as agents move them),
// character controllers walking through Move, a trigger carried by a kinematic body, and a
// crate made of a turned part off its centre, pushed off-centre every fixed step so that it
// tumbles, drifting without gravity far from the origin (where ragdolls that fell out of a level
// end up); a door leaf on a kinematic body that changes layer as it opens and shuts; rays and
// overlaps every frame.
class BusyLevel {
 public:
  BusyLevel() {
    Floor(engine, 100);
    for (int i = 0; i < 8; ++i) Box(engine, {-30.0f + 8.0f * static_cast<float>(i), 1.5f, 12}, {4, 3, 0.5f});
    for (int k = 0; k < kWalkers; ++k) {
      homes.push_back({-36.0f + 4.0f * static_cast<float>(k), 1, 0});
      walkers.push_back(&Capsule(engine, homes.back(), 0.4f, 1.8f, Layers::Player).gameObject());
      GameObject& c = engine.CreateGameObject("Controller");
      c.SetLayer(Layers::Player);
      c.transform().SetPosition({-36.0f + 4.0f * static_cast<float>(k), 1, -6});
      controllers.push_back(&c.AddComponent<CharacterController>());
    }
    GameObject& carrier = engine.CreateGameObject("Carrier");
    carrier.transform().SetPosition({0, 1, 6});
    carrier.AddComponent<SphereCollider>().SetIsTrigger(true);
    kinematic = &carrier.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);

    GameObject& crateObject = engine.CreateGameObject("Crate");
    crateObject.transform().SetPosition({900, 40, 700});
    crateObject.transform().SetLocalScale(Vector3(1.7f));  // as characters are scaled
    crate = &crateObject.AddComponent<Rigidbody>();
    crate->SetUseGravity(false);
    GameObject& part = engine.CreateGameObject("Part");
    part.transform().SetParent(&crateObject.transform(), false);
    part.transform().SetLocalPosition({0.3f, 0.1f, -0.2f});
    part.transform().SetLocalRotation(Euler(10, 35, 5));
    part.AddComponent<BoxCollider>().SetSize({1, 0.6f, 0.8f});

    GameObject& doorObject = engine.CreateGameObject("Door");
    doorObject.transform().SetPosition({10, 1.5f, -12});
    doorObject.AddComponent<Rigidbody>().SetIsKinematic(true);
    leaf = &engine.CreateGameObject("Leaf", &doorObject.transform());
    leaf->SetLayer(Layers::Door);
    leaf->AddComponent<BoxCollider>().SetSize({2, 3, 0.2f});
  }

  void Frame() {
    ++frame;
    for (int k = 0; k < kWalkers; ++k) {
      walkers[static_cast<size_t>(k)]->transform().SetPosition(homes[static_cast<size_t>(k)] + Walk(k, frame));
      controllers[static_cast<size_t>(k)]->Move(Walk(k, frame) - Walk(k, frame - 1) + Vector3(0, -0.1f, 0));
    }
    kinematic->MovePosition(Vector3(0, 1, 6) + Walk(0, frame));
    const Vector3 push = 30.0f * Vector3(std::cos(0.05f * static_cast<float>(frame)), 0.2f * std::sin(0.03f * static_cast<float>(frame)), 0);
    crate->AddForceAtPosition(push, crate->transform().position() + Vector3(0, 0.3f, 0.2f));
    // An open leaf stops blocking sight by changing layer, and shuts again.
    if (frame % 30 == 0) leaf->SetLayer(leaf->layer() == Layers::Door ? Layers::House : Layers::Door);
    for (int k = 0; k < kWalkers; ++k) {
      const Vector3 from(-40.0f + 4.0f * static_cast<float>(k), 1, -20);
      rayHits += Physics::Raycast(from, Vector3(0.1f, 0, 1), 30, LayerMask::Bit(Layers::Player));
      overlapCount += Physics::OverlapSphereNonAlloc(homes[static_cast<size_t>(k)], 2, buffer);
    }
    engine.Step(kFrame);
  }

  Engine engine;
  std::vector<Vector3> homes;
  std::vector<GameObject*> walkers;
  std::vector<CharacterController*> controllers;
  Rigidbody* kinematic = nullptr;
  Rigidbody* crate = nullptr;
  GameObject* leaf = nullptr;
  Collider* buffer[16] = {};
  int frame = 0;
  int rayHits = 0;
  int overlapCount = 0;
};

TEST(PhysicsAllocations, ABusyLevelRunsFrameAfterFrameWithoutAllocating) {
  BusyLevel level;
  for (int i = 0; i < 200; ++i) level.Frame();  // lists and pools grow to the scene
  const Quaternion turnBefore = level.crate->transform().rotation();
  level.rayHits = level.overlapCount = 0;
  testing_support::AllocationScope scope;
  for (int i = 0; i < 300; ++i) level.Frame();
  EXPECT_EQ(scope.Count(), 0);
  // The frames did what they say: rays met the capsules, overlaps found them, the crate tumbled.
  EXPECT_GT(level.rayHits, 0);
  EXPECT_GT(level.overlapCount, 300 * kWalkers);
  EXPECT_GT(AngleBetween(turnBefore, level.crate->transform().rotation()), 5.0f);
}

}  // namespace

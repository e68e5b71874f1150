#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "physics_test_helpers.h"

using namespace engine;
using namespace physics_test;

namespace {

class HitRecorder final : public Component {
 public:
  std::vector<ControllerColliderHit> hits;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

// A character of radius 0.5 and height 2 whose feet stand at `feet`.
CharacterController& Character(Engine& engine, const Vector3& feet) {
  GameObject& o = engine.CreateGameObject("Character");
  o.SetLayer(Layers::Player);
  o.transform().SetPosition(feet);
  auto& controller = o.AddComponent<CharacterController>();
  controller.SetCenter({0, 1, 0});
  return controller;
}

constexpr float kSkin = 0.08f;  // the controller's default skin width

TEST(CharacterController, SlidesAlongAWallAndLandsOnTheFloor) {
  Engine engine;
  Floor(engine);
  BoxCollider& wall = Box(engine, {2, 2, 0}, {1, 4, 40}, Layers::Wall);  // its face at x = 1.5
  CharacterController& character = Character(engine, {0, 1, 0});
  auto& recorder = character.gameObject().AddComponent<HitRecorder>();
  int flagsSeen = CollisionFlags::None;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step(1 / 60.0f);
    // Into the wall at 45 degrees while falling.
    flagsSeen |= character.Move({0.1f, -0.05f, 0.1f});
    ASSERT_LE(character.transform().position().x, 1.0f - kSkin + 1e-3f) << "frame " << frame;
  }
  const Vector3 feet = character.transform().position();
  EXPECT_NEAR(feet.x, 1.0f - kSkin, 0.02f);  // held off the wall by its skin
  EXPECT_GT(feet.z, 5.5f);                   // the part along the wall was kept (6 in all)
  EXPECT_GE(feet.y, 0.0f);                   // on the floor, not in it
  EXPECT_LT(feet.y, kSkin + 0.02f);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_TRUE(flagsSeen & CollisionFlags::Sides);
  bool wallReported = false;
  for (const ControllerColliderHit& hit : recorder.hits) {
    if (hit.collider != &wall) continue;
    wallReported = true;
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-2f);
  }
  EXPECT_TRUE(wallReported);
  // The query scene sees the character where it stands now.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({feet.x, 1, -5}, {0, 0, 1}, hit, 100, LayerMask::Bit(Layers::Player)));
  EXPECT_EQ(hit.collider, &character);
  EXPECT_NEAR(hit.point.z, feet.z - 0.5f, 1e-3f);
}

TEST(CharacterController, ClimbsStepsUpToItsStepOffset) {
  struct Case {
    float stepHeight;
    bool climbs;
  } cases[] = {{0.1f, true}, {0.25f, true}, {0.6f, false}};
  for (const Case& c : cases) {
    Engine engine;
    Floor(engine);
    Box(engine, {3, c.stepHeight / 2, 0}, {2, c.stepHeight, 4});  // from x = 2 to 4
    CharacterController& character = Character(engine, {0, 0.02f, 0});
    for (int frame = 0; frame < 60; ++frame) {
      engine.Step(1 / 60.0f);
      character.Move({0.05f, -0.02f, 0});
    }
    const Vector3 feet = character.transform().position();
    if (c.climbs) {
      EXPECT_GT(feet.x, 2.5f) << "step " << c.stepHeight;
      EXPECT_NEAR(feet.y, c.stepHeight + 0.04f, 0.05f) << "step " << c.stepHeight;
      EXPECT_TRUE(character.isGrounded()) << "step " << c.stepHeight;
    } else {
      // Stopped at the box's side, short of touching it (the last lifted try may end a little
      // inside the skin: it went over nothing and came down on the floor).
      EXPECT_GT(feet.x, 1.3f) << "step " << c.stepHeight;
      EXPECT_LT(feet.x, 1.5f - 0.03f) << "step " << c.stepHeight;
      EXPECT_LT(feet.y, 0.1f) << "step " << c.stepHeight;
    }
  }
}

TEST(CharacterController, FallsThroughNothingAndDoesNothingWhileDisabled) {
  Engine engine;
  Floor(engine);
  CharacterController& character = Character(engine, {0, 3, 0});
  // A long fall in one move stops on the floor.
  EXPECT_TRUE(character.Move({0, -10, 0}) & CollisionFlags::Below);
  EXPECT_NEAR(character.transform().position().y, kSkin, 0.02f);
  // Straight up into a ceiling reports Above.
  Box(engine, {0, 3.5f, 0}, {4, 1, 4});
  EXPECT_TRUE(character.Move({0, 2, 0}) & CollisionFlags::Above);
  EXPECT_NEAR(character.transform().position().y, 1 - kSkin, 0.02f);
  character.SetEnabled(false);
  const Vector3 before = character.transform().position();
  EXPECT_EQ(character.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(character.transform().position(), before);
}

}  // namespace

// The ragdoll on real rigid bodies: limbs fall when it comes on, lie still three seconds later,
// and go back to the pose they had when it came on once it is switched off.

#include <vector>

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/ragdoll_controller.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/figure_model.h"

namespace {

using character_test::CharacterWorld;
using hh::RagdollController;

// The place of each limb relative to its parent. Both vectors run in the order of
// RagdollRigidbodies, so the same index means the same limb in each.
struct Pose {
  std::vector<engine::Vector3> positions;
  std::vector<engine::Quaternion> rotations;
};

Pose LocalPose(const RagdollController& ragdoll) {
  Pose pose;
  for (const auto& limb : ragdoll.RagdollRigidbodies()) {
    pose.positions.push_back(limb->transform().localPosition());
    pose.rotations.push_back(limb->transform().localRotation());
  }
  return pose;
}

// Measured in world space, unlike LocalPose. With no limbs it returns the huge starting value.
float LowestLimb(const RagdollController& ragdoll) {
  float lowest = 1e9f;
  for (const auto& limb : ragdoll.RagdollRigidbodies()) lowest = std::min(lowest, limb->transform().position().y);
  return lowest;
}

void ExpectPose(const RagdollController& ragdoll, const Pose& expected) {
  const Pose now = LocalPose(ragdoll);
  // The loop below indexes both poses with one counter, so the sizes must agree first. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(now.positions.size(), expected.positions.size());
  for (size_t i = 0; i < now.positions.size(); ++i) {
    EXPECT_NEAR(engine::Magnitude(now.positions[i] - expected.positions[i]), 0, 1e-4f) << "limb " << i;
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // for equal poses. The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(now.rotations[i], expected.rotations[i])), 1, 1e-4f) << "limb " << i;
  }
}

class RagdollTest : public ::testing::Test {
 protected:
  // The two frames let the character and its ragdoll run before a test reads the standing pose.
  RagdollTest() {
    character = &world.Ready(hh::Role::Human, false, {0, 0, 0});
    ragdoll = character->ragdollController.Get();
    world.Frames(2);
  }
  // What a killing blow does: the character dies, its body goes limp and the blow pushes the
  // first limb. The push waits for the physics step that hands the limbs to the simulation.
  void Fall() {
    character->Die(nullptr);
    ragdoll->SetRagdollActive(true);
    world.Frames(1);
    ragdoll->RagdollRigidbodies().front()->AddForce(engine::Vector3(0, 0, 4), engine::ForceMode::VelocityChange);
  }
  CharacterWorld world;
  hh::Character* character = nullptr;
  RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, LimbsSitAtTheFiguresJoints) {
  const engine::FigureModel* figure = ragdoll->gameObject().GetComponent<engine::FigureModel>();
  ASSERT_NE(figure, nullptr);
  const engine::Rigidbody* head = ragdoll->Head();
  ASSERT_NE(head, nullptr);
  // The plan's pivots are unscaled, so the head's pivot is multiplied by the figure's scale before
  // it is compared with the limb's local position.
  const auto pivot = figure->plan().pivots[static_cast<size_t>(engine::FigureJoint::Head)];
  EXPECT_NEAR(engine::Magnitude(head->transform().localPosition() - pivot * figure->scale), 0, 1e-5f);
}

TEST_F(RagdollTest, SwitchedOnTheLimbsFallAsBodiesAndTheAnimatorStops) {
  // Read before Fall, because switching the ragdoll on caches the pose of that moment and the test
  // compares the cache with it further down.
  const Pose standing = LocalPose(*ragdoll);
  const float headHeight = ragdoll->Head()->transform().position().y;
  Fall();
  EXPECT_TRUE(ragdoll->Active());
  EXPECT_FALSE(ragdoll->Animator()->enabled());
  for (const auto& limb : ragdoll->RagdollRigidbodies()) {
    EXPECT_FALSE(limb->isKinematic());
    EXPECT_TRUE(limb->gameObject().GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(limb->gameObject().layer(), engine::Layers::Player);
  }
  const engine::FigureModel* figure = ragdoll->gameObject().GetComponent<engine::FigureModel>();
  EXPECT_EQ(figure->JointOverride(engine::FigureJoint::Head), &ragdoll->Head()->transform())
      << "the drawn head follows the falling one";
  ASSERT_EQ(ragdoll->cachedPositions().size(), standing.positions.size());
  // Compared exactly, with no tolerance: the cache has to hold the very positions that were read
  // before the fall.
  EXPECT_EQ(ragdoll->cachedPositions(), standing.positions);

  world.Seconds(1.5f);
  EXPECT_LT(ragdoll->Head()->transform().position().y, headHeight - 0.5f) << "the head fell";
  // The lower bound leaves a little room for a limb to sink in. Without a floor the body would
  // have dropped far past it by now.
  EXPECT_GT(LowestLimb(*ragdoll), -0.3f) << "the floor caught the body";
}

TEST_F(RagdollTest, PushedBodyFallsInOnePiece) {
  const engine::Transform& hip = ragdoll->Hip()->transform();
  std::vector<engine::Vector3> onHip;
  // Stores each limb as a point in the hip's own frame. Turned back into world space after the
  // fall, it tells where the limb would be had the body moved as one stiff piece.
  for (const auto& limb : ragdoll->RagdollRigidbodies()) onHip.push_back(hip.InverseTransformPoint(limb->transform().position()));
  const engine::Vector3 hipStart = hip.position();
  Fall();
  world.Seconds(1.5f);
  EXPECT_GT(engine::Magnitude(hip.position() - hipStart), 0.3f) << "the blow moved the body";
  for (size_t i = 0; i < onHip.size(); ++i) {
    const engine::Transform& limb = ragdoll->RagdollRigidbodies()[i]->transform();
    // Joints may bend, so a limb can stray by up to 0.25 from that stiff position. A limb that
    // came loose would be farther away.
    EXPECT_LT(engine::Distance(limb.position(), hip.TransformPoint(onHip[i])), 0.25f) << limb.gameObject().name;
  }
}

TEST_F(RagdollTest, ThreeSecondsAfterFallingTheLimbsFreezeWhereTheyLie) {
  Fall();
  // Together with the single frame spent in Fall this ends just short of three seconds. The 0.2
  // seconds that follow carry it past the mark, so the two loops enclose the moment of freezing.
  world.Seconds(2.9f);
  for (const auto& limb : ragdoll->RagdollRigidbodies()) EXPECT_FALSE(limb->isKinematic());
  world.Seconds(0.2f);
  for (const auto& limb : ragdoll->RagdollRigidbodies()) EXPECT_TRUE(limb->isKinematic());
  const Pose lying = LocalPose(*ragdoll);
  // One more second shows that the frozen limbs no longer drift or sink.
  world.Seconds(1);
  ExpectPose(*ragdoll, lying);
  EXPECT_TRUE(ragdoll->Active()) << "frozen, the ragdoll is still on";
}

TEST_F(RagdollTest, SwitchedOffTheLimbsReturnToThePoseCachedWhenItCameOn) {
  const Pose standing = LocalPose(*ragdoll);
  Fall();
  world.Seconds(1);
  // Switched off after about one second, so the three-second freeze has not happened yet.
  ragdoll->SetRagdollActive(false);
  EXPECT_TRUE(ragdoll->Animator()->enabled());
  ExpectPose(*ragdoll, standing);
  for (const auto& limb : ragdoll->RagdollRigidbodies()) {
    EXPECT_TRUE(limb->isKinematic());
    EXPECT_FALSE(limb->gameObject().GetComponent<engine::BoxCollider>()->enabled()) << "the capsule is the body again";
  }
  EXPECT_EQ(ragdoll->gameObject().GetComponent<engine::FigureModel>()->JointOverride(engine::FigureJoint::Head), nullptr);
  // Runs past the time at which the freeze would have come due, to show that nothing left over
  // from the fall disturbs the restored pose.
  world.Seconds(4);
  ExpectPose(*ragdoll, standing);
}

TEST_F(RagdollTest, SwitchingOnTwiceCachesTheFallenPose) {
  Fall();
  world.Seconds(1);
  const Pose fallen = LocalPose(*ragdoll);
  // A second switch-on is not ignored: it caches the pose again, and the standing pose of the
  // first one is lost. The later switch-off therefore brings back the lying body.
  ragdoll->SetRagdollActive(true);
  world.Seconds(1);
  ragdoll->SetRagdollActive(false);
  ExpectPose(*ragdoll, fallen);
}

TEST_F(RagdollTest, SwitchingOffARagdollThatWasOffOnlyMakesTheLimbsKinematic) {
  Fall();
  world.Seconds(1);
  ragdoll->SetRagdollActive(false);
  // Someone moves a limb while the body is animated; a second switch-off must not undo it.
  engine::Transform& arm = ragdoll->RagdollRigidbodies().back()->transform();
  arm.SetLocalPosition(arm.localPosition() + engine::Vector3(0, 0.3f, 0));
  const Pose moved = LocalPose(*ragdoll);
  // The cached pose is written back only when the ragdoll was on. It is off already, so the arm
  // keeps the 0.3 it was raised by.
  ragdoll->SetRagdollActive(false);
  ExpectPose(*ragdoll, moved);
  EXPECT_TRUE(ragdoll->Animator()->enabled());
}

TEST_F(RagdollTest, RenewAfterAKillingBlowStandsTheBodyBackUp) {
  const Pose standing = LocalPose(*ragdoll);
  Fall();
  ragdoll->Head()->AddForce(engine::Vector3(0, 0, 5), engine::ForceMode::VelocityChange);
  // 3.5 seconds is past the freeze, so Renew has to put back limbs that already lie still, and no
  // separate switch-off is called for.
  world.Seconds(3.5f);
  character->Renew(true);
  ExpectPose(*ragdoll, standing);
  EXPECT_FALSE(ragdoll->Active());
}

}  // namespace

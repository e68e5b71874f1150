/*
 * Checks the figures' body plans, the function that poses them and the component that drives both.
 * A plan is built by name and colours, and PoseFigure turns it and a set of inputs into one matrix
 * per joint, from which the tests read positions. The later tests work through FigureModel
 * instead, where named parameters set the inputs and engine steps advance their clocks. A negative
 * age means that the action is not running.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/figure_pose.h"

using namespace engine;

namespace {

// An unknown name fails the test but still returns the plan, so callers must not count on its
// having parts.
FigureBodyPlan Plan(std::string_view name) {
  FigureBodyPlan plan;
  EXPECT_TRUE(MakeBodyPlan(name, FigureColors{}, plan)) << name;
  return plan;
}

// The fourth column of a joint's matrix holds its position.
Vector3 JointPosition(const FigureJointPoses& poses, FigureJoint joint) {
  return Vector3(poses[static_cast<size_t>(joint)][3]);
}

// The lowest point of the leg's far end: where the foot of a swinging leg goes.
Vector3 Foot(const FigureJointPoses& poses, FigureJoint leg) {
  // The point lies 0.9 below the joint in the joint's own space; the 1 in w lets the joint's
  // position count as well as its rotation.
  return Vector3(poses[static_cast<size_t>(leg)] * Vector4(0, -0.9f, 0, 1));
}

TEST(BodyPlans, EveryPlanBuildsAndTheGiantsStandFarTaller) {
  ASSERT_EQ(BodyPlanNames().size(), 7u);
  for (std::string_view name : BodyPlanNames()) {
    const FigureBodyPlan plan = Plan(name);
    EXPECT_GE(plan.parts.size(), 5u) << name;
    EXPECT_GT(plan.height, 0.9f) << name;
  }
  EXPECT_GT(Plan("camera_giant").height, 2.5f * Plan("humanoid").height);
  EXPECT_GT(Plan("toilet_giant").height, 2.0f * Plan("humanoid").height);
  FigureBodyPlan untouched;
  // An unknown name is refused and must leave the caller's plan without parts.
  EXPECT_FALSE(MakeBodyPlan("dragon", FigureColors{}, untouched));
  EXPECT_TRUE(untouched.parts.empty());
}

TEST(BodyPlans, TakeTheirColoursFromTheCharacter) {
  FigureColors colors;
  colors.primary = Vector4(1, 0, 0, 1);
  FigureBodyPlan plan;
  ASSERT_TRUE(MakeBodyPlan("humanoid", colors, plan));
  EXPECT_EQ(plan.parts[0].look.color, colors.primary);  // the torso
}

TEST(FigurePose, RunningSwingsTheLegsInOppositeDirections) {
  const FigureBodyPlan plan = Plan("humanoid");
  FigurePoseInputs inputs;
  inputs.run = 1;
  inputs.runPhase = 3.14159f / 2;  // full swing
  FigureJointPoses poses;
  PoseFigure(plan, inputs, poses);
  const float left = Foot(poses, FigureJoint::LegLeft).z, right = Foot(poses, FigureJoint::LegRight).z;
  EXPECT_LT(left * right, 0.0f);   // one foot ahead, one behind
  // The phase stays at full swing, so legs that hang straight show that run scales the swing.
  inputs.run = 0;
  PoseFigure(plan, inputs, poses);
  EXPECT_NEAR(Foot(poses, FigureJoint::LegLeft).z, 0, 1e-4f);
}

TEST(FigurePose, DeathLaysTheFigureOnTheGround) {
  const FigureBodyPlan plan = Plan("humanoid");
  FigurePoseInputs inputs;
  FigureJointPoses standing, fallen;
  PoseFigure(plan, inputs, standing);
  // Two seconds is long enough for the fall to have ended; the default inputs above give the
  // standing pose.
  inputs.dieAge = 2;
  PoseFigure(plan, inputs, fallen);
  EXPECT_GT(JointPosition(standing, FigureJoint::Head).y, 1.4f);
  EXPECT_LT(JointPosition(fallen, FigureJoint::Head).y, 0.3f);
}

TEST(FigurePose, AttackRaisesTheStrikingArmThenLetsItFall) {
  const FigureBodyPlan plan = Plan("humanoid");
  FigurePoseInputs inputs;
  FigureJointPoses poses;
  // Changes only the attack's age between calls and returns the height of a point 0.6 below the
  // right shoulder joint.
  auto handHeight = [&](float age) {
    inputs.attackAge = age;
    PoseFigure(plan, inputs, poses);
    return Vector3(poses[static_cast<size_t>(FigureJoint::ArmRight)] * Vector4(0, -0.6f, 0, 1)).y;
  };
  const float resting = handHeight(-1);
  EXPECT_GT(handHeight(0.15f), resting + 0.6f);  // raised over the shoulder
  EXPECT_NEAR(handHeight(2.0f), resting, 1e-4f);  // the swing is over
}

TEST(FigureModelParameters, DriveThePoseClocksByName) {
  Engine engine;
  FigureModel& figure = engine.CreateGameObject("Vora").AddComponent<FigureModel>();
  figure.SetFloat("Run", 2);  // clamped
  figure.SetTrigger("Attack");
  figure.SetBool("Die", true);
  // A name the figure does not know must be ignored without disturbing the others.
  figure.SetBool("Unknown", true);
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(figure.poseInputs().run, 1);
  EXPECT_GT(figure.poseInputs().runPhase, 0);
  // The clock starts at 0 when Die is set and gains each step's 0.1, so two steps make 0.2.
  EXPECT_NEAR(figure.poseInputs().dieAge, 0.2f, 1e-4f);
  figure.SetBool("Die", false);
  // No step comes between, so clearing Die has to reset the clock at once.
  EXPECT_LT(figure.poseInputs().dieAge, 0);
}

TEST(FigureModelParameters, AJointFollowsItsRagdollLimbWhileOverridden) {
  Engine engine;
  GameObject& body = engine.CreateGameObject("Body");
  body.transform().SetPosition(Vector3(5, 0, 0));
  FigureModel& figure = body.AddComponent<FigureModel>();
  GameObject& limb = engine.CreateGameObject("Limb");
  limb.transform().SetPosition(Vector3(0, 0.2f, 9));
  figure.SetJointOverride(FigureJoint::Head, &limb.transform());
  FigureJointPoses world;
  figure.WorldJoints(world);
  // The override is the limb's place in the world; the body's offset of 5 is not added to it.
  EXPECT_EQ(JointPosition(world, FigureJoint::Head), Vector3(0, 0.2f, 9));
  EXPECT_NEAR(JointPosition(world, FigureJoint::Body).x, 5, 1e-4f);
  // The override is not cleared by hand: the figure has to notice by itself that the limb is gone.
  engine.DestroyImmediate(limb);
  figure.WorldJoints(world);
  EXPECT_NEAR(JointPosition(world, FigureJoint::Head).x, 5, 1e-4f);  // back to the pose
}

}  // namespace

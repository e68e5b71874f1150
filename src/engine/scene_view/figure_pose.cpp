/*
 * Computes a figure's joint frames from its plan and the current animation inputs, without keeping
 * state between calls. PoseFigure lets AddGait and AddActions sum their angles and root lift into
 * one JointAngles, then chains the frames from the root outwards. FigurePartMatrix afterwards
 * places a single part in its joint's frame. Angles are in degrees, while the run phase is in
 * radians.
 */
#include "engine/scene_view/figure_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float ATTACK_SECONDS = 0.45f;
constexpr float FALL_SECONDS = 0.5f;

Matrix4 RotateEuler(const Matrix4& m, const Vector3& degrees) {
  return degrees == Vector3(0) ? m : m * glm::mat4_cast(Euler(degrees));
}

// Eases with zero slope at both ends, so motions start and stop softly: 0.25 gives about 0.16 and
// 0.5 gives 0.5. Input is clamped, so callers may pass times beyond the end.
float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// The attacking arm's pitch: raised back, then struck forward and down, then recovered.
float AttackSwing(float age) {
  if (age < 0 || age > ATTACK_SECONDS) return 0;
  const float t = age / ATTACK_SECONDS;
  // The pitch goes from 0 to -140 by about 0.16 s, to +50 by 0.27 s and back to 0 at 0.45 s. Each
  // piece begins at the value where the last one ended; keep that when changing the numbers, or
  // the arm will jump.
  if (t < 0.35f) return -140 * Smooth(t / 0.35f);
  if (t < 0.6f) return -140 + 190 * Smooth((t - 0.35f) / 0.25f);
  return 50 * (1 - Smooth((t - 0.6f) / 0.4f));
}

// Shared sums for one pose. Every layer adds to them instead of assigning, so a run, an attack and
// a tremble can show together.
struct JointAngles {
  std::array<Vector3, FIGURE_JOINT_COUNT> euler{};
  Vector3 rootLift{0};
};

void AddGait(const FigureBodyPlan& plan, const FigurePoseInputs& in, JointAngles& a) {
  // With a stride of 30 degrees, run 0.5 and the sine at its peak, the swing is 15 degrees. At run
  // 0 both values vanish and the legs hang straight.
  const float swing = std::sin(in.runPhase) * plan.strideDegrees * in.run;
  const float bob = std::abs(std::sin(in.runPhase)) * 0.06f * in.run;
  auto leg = [&](FigureJoint j, float sign) { a.euler[static_cast<int>(j)].x += swing * sign; };
  auto arm = [&](FigureJoint j, float sign) { a.euler[static_cast<int>(j)].x += swing * sign * 0.85f; };
  switch (plan.gait) {
    case FigureGait::Walker:
      leg(FigureJoint::LegLeft, 1), leg(FigureJoint::LegRight, -1);
      arm(FigureJoint::ArmLeft, -1), arm(FigureJoint::ArmRight, 1);
      a.rootLift.y += bob;
      break;
    case FigureGait::Crawler:
      leg(FigureJoint::LegLeft, 1), leg(FigureJoint::LegRight, -1);
      // The 1.2 makes up for the 0.85 in arm, so the front limbs swing about as far as the back
      // ones (1.02 times).
      arm(FigureJoint::ArmLeft, -1.2f), arm(FigureJoint::ArmRight, 1.2f);
      a.rootLift.y += bob * 0.5f;
      break;
    case FigureGait::Hover:
      a.rootLift.y += 0.12f + 0.06f * std::sin(in.time * 2.2f);
      a.euler[static_cast<int>(FigureJoint::Body)].z += 4 * std::sin(in.time * 1.3f);
      arm(FigureJoint::ArmLeft, -0.4f), arm(FigureJoint::ArmRight, 0.4f);
      break;
    case FigureGait::Hopper:
      a.rootLift.y += std::abs(std::sin(in.runPhase)) * 0.25f * in.run;
      break;
  }
  a.euler[static_cast<int>(FigureJoint::Body)].x += plan.hunchDegrees + 8 * in.run;
}

// A taunt eases in and out at the ends of its clip: a wave of the right arm over the head, or
// both fists on the chest with a little bounce.
void AddTaunt(const FigurePoseInputs& in, JointAngles& a) {
  auto joint = [&](FigureJoint j) -> Vector3& { return a.euler[static_cast<int>(j)]; };
  // The distance to the nearer end of the clip drives the easing: it is half in at 0.075 and fully
  // held from 0.15 to 0.85. Both ends give 0, so the taunt joins the other poses without a jump.
  const float held = Smooth(std::min(in.taunt, 1 - in.taunt) / 0.15f);
  const float beat = in.taunt * 6.2831853f * 4;  // four beats in the clip
  if (in.tauntOption == 0) {
    joint(FigureJoint::ArmRight) += Vector3(-150 * held, 0, 30 * std::sin(beat) * held);
  } else {
    joint(FigureJoint::ArmLeft) += Vector3(-70 * held, 0, 25 * std::abs(std::sin(beat)) * held);
    joint(FigureJoint::ArmRight) += Vector3(-70 * held, 0, -25 * std::abs(std::sin(beat)) * held);
    a.rootLift.y += 0.1f * std::abs(std::sin(beat)) * held;
  }
}

void AddActions(const FigureBodyPlan& plan, const FigurePoseInputs& in, JointAngles& a) {
  auto joint = [&](FigureJoint j) -> Vector3& { return a.euler[static_cast<int>(j)]; };
  // Idle breathing keeps a standing figure from looking frozen.
  joint(FigureJoint::Head).x += 2 * std::sin(in.time * 1.7f);
  const float strike = AttackSwing(in.attackAge);
  joint(FigureJoint::ArmRight).x += strike;
  if (plan.bothArmsAttack) joint(FigureJoint::ArmLeft).x += strike;
  if (in.victoryAge >= 0) {
    // The arms take 0.3 s to go up and then stay there; the bounce below is scaled by the same
    // value, so it grows in with them.
    const float up = Smooth(in.victoryAge / 0.3f);
    joint(FigureJoint::ArmLeft) += Vector3(-160 * up, 0, -20 * up);
    joint(FigureJoint::ArmRight) += Vector3(-160 * up, 0, 20 * up);
    a.rootLift.y += std::abs(std::sin(in.victoryAge * 6)) * 0.2f * up;
  }
  if (in.taunt >= 0) AddTaunt(in, a);
  if (in.jumping) {
    joint(FigureJoint::LegLeft).x -= 40, joint(FigureJoint::LegRight).x -= 25;
    joint(FigureJoint::ArmLeft).x -= 60, joint(FigureJoint::ArmRight).x -= 60;
  }
  if (in.tremble) {
    const float shake = 3 * std::sin(in.time * 45);
    joint(FigureJoint::Body).z += shake;
    joint(FigureJoint::Head).y += shake * 2;
  }
  if (in.cry) {
    joint(FigureJoint::Head).x += 25;
    joint(FigureJoint::ArmLeft).x -= 120, joint(FigureJoint::ArmRight).x -= 120;
  }
}
}  // namespace

void PoseFigure(const FigureBodyPlan& plan, const FigurePoseInputs& in, FigureJointPoses& out) {
  JointAngles a;
  // A dying figure skips all other motion: its joint angles stay zero and it falls in its rest
  // pose.
  if (in.dieAge < 0) {
    AddGait(plan, in, a);
    AddActions(plan, in, a);
  }
  // Death: the figure topples backwards about its feet and lies still.
  const float fall = in.dieAge < 0 ? 0 : Smooth(in.dieAge / FALL_SECONDS);
  const auto& pivot = plan.pivots;
  auto at = [&](FigureJoint j) { return static_cast<int>(j); };

  Matrix4 root = glm::translate(Matrix4(1), a.rootLift + pivot[at(FigureJoint::Root)]);
  root = RotateEuler(root, Vector3(-90 * fall, 0, 0));
  root = glm::translate(root, Vector3(0, 0.1f * fall, 0));
  out[at(FigureJoint::Root)] = root;

  auto child = [&](FigureJoint j, FigureJoint parent) {
    // Pivots are stored from the figure's origin, so the parent's is subtracted to get the step
    // between them: for the humanoid's head, 1.5 - 0.92 = 0.58 above the body.
    const Matrix4 placed = glm::translate(out[at(parent)], pivot[at(j)] - pivot[at(parent)]);
    out[at(j)] = RotateEuler(placed, a.euler[at(j)]);
  };
  // A parent's frame must be written before its children read it, so Body comes before the head,
  // arms and Extra.
  child(FigureJoint::Body, FigureJoint::Root);
  child(FigureJoint::LegLeft, FigureJoint::Root);
  child(FigureJoint::LegRight, FigureJoint::Root);
  child(FigureJoint::Head, FigureJoint::Body);
  child(FigureJoint::ArmLeft, FigureJoint::Body);
  child(FigureJoint::ArmRight, FigureJoint::Body);
  child(FigureJoint::Extra, FigureJoint::Body);
}

Matrix4 FigurePartMatrix(const FigurePart& part, const FigureJointPoses& joints) {
  Matrix4 m = glm::translate(joints[static_cast<size_t>(part.joint)], part.offset);
  m = RotateEuler(m, part.rotation);
  // Scale is applied last, so the size stretches the primitive along its own axes and affects
  // neither the offset nor the rotation.
  return glm::scale(m, part.size);
}

}  // namespace engine

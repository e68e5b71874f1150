#pragma once
// Procedural characters: a body plan is a few joints (hips, head, arms, legs, one extra such as
// a tail) with primitives hung on them; a pose turns the joints from a handful of animation
// inputs (running speed, attack, victory, taunt, death, jump, tremble, cry). Pure functions of their
// inputs, with no scene access, so the renderer and the tests call them alike.

#include <array>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/mesh_renderer.h"

namespace engine {

enum class FigureJoint { Root = 0, Body = 1, Head = 2, ArmLeft = 3, ArmRight = 4, LegLeft = 5, LegRight = 6, Extra = 7 };
inline constexpr int FIGURE_JOINT_COUNT = 8;
inline constexpr const char* FIGURE_JOINT_NAMES[] = {"Root", "Body", "Head", "ArmLeft", "ArmRight", "LegLeft", "LegRight", "Extra"};

struct FigurePart {
  FigureJoint joint = FigureJoint::Body;
  Primitive primitive = Primitive::Box;
  Vector3 offset{0};    // from the joint's pivot, in the joint's frame
  Vector3 size{1};
  Vector3 rotation{0};  // Euler degrees
  SurfaceLook look;
};

enum class FigureGait {
  Walker = 0,   // legs swing, arms counter-swing
  Crawler = 1,  // arms are front legs and swing with the opposite leg
  Hover = 2,    // no legs: the body floats and sways
  Hopper = 3,   // no legs that swing: the whole figure hops while it runs
};

struct FigureBodyPlan {
  // Joint pivots in the figure's space at rest: feet on y = 0, facing +z.
  std::array<Vector3, FIGURE_JOINT_COUNT> pivots{};
  std::vector<FigurePart> parts;
  FigureGait gait = FigureGait::Walker;
  float height = 1.8f;      // top of the head at rest, for cameras and markers
  float strideDegrees = 35;  // leg swing at full running speed
  float hunchDegrees = 0;    // forward lean of the body at rest
  bool bothArmsAttack = false;
};

struct FigureColors {
  Vector4 primary{0.25f, 0.45f, 0.85f, 1};
  Vector4 secondary{0.95f, 0.78f, 0.62f, 1};
  Vector4 accent{0.15f, 0.15f, 0.18f, 1};
};

// Body plans by name: "humanoid", "stalker", "brute", "crawler", "wraith", "camera_giant",
// "toilet_giant". False for an unknown name (the plan is left alone).
bool MakeBodyPlan(std::string_view name, const FigureColors& colors, FigureBodyPlan& out);
const std::vector<std::string_view>& BodyPlanNames();

struct FigurePoseInputs {
  float run = 0;          // 0 standing .. 1 full speed
  float runPhase = 0;     // radians, advanced by the running speed
  float attackAge = -1;   // seconds since the last attack started; negative: none
  float dieAge = -1;      // seconds since death; negative: alive
  float victoryAge = -1;  // seconds since the victory pose started; negative: none
  float taunt = -1;       // 0..1 through the taunt clip; negative: not taunting
  int tauntOption = 0;    // which taunt: 0 waves over the head, 1 beats the chest
  bool jumping = false;
  bool tremble = false;
  bool cry = false;
  float time = 0;         // seconds, for idle breathing and trembling
};

using FigureJointPoses = std::array<Matrix4, FIGURE_JOINT_COUNT>;

// Joint frames in the figure's space (multiply by the object's world matrix to place them).
void PoseFigure(const FigureBodyPlan& plan, const FigurePoseInputs& inputs, FigureJointPoses& out);
// Where a part is drawn in the figure's space, given the posed joints.
Matrix4 FigurePartMatrix(const FigurePart& part, const FigureJointPoses& joints);

}  // namespace engine

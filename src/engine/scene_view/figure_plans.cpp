// The body plans of the game's characters. Each plan must read at a glance from a distance:
// the silhouettes differ in height, width, posture and the number of limbs, not only in colour.

#include <map>

#include "engine/scene_view/figure_pose.h"

namespace engine {

namespace {
using J = FigureJoint;
using P = Primitive;

// Fills one plan in place. Pivots are measured from the figure's origin, but a part's offset is
// measured from its joint's pivot: a part 0.3 below a shoulder at 1.42 has its centre at 1.12.
struct PlanBuilder {
  FigureBodyPlan& plan;
  void Pivot(J joint, Vector3 p) { plan.pivots[static_cast<size_t>(joint)] = p; }
  // The returned reference points into plan.parts and may dangle after the next Part call, since
  // the vector can move its elements. Set extra look fields on it straight away, as Eyes does.
  FigurePart& Part(J joint, P primitive, Vector3 offset, Vector3 size, Vector4 color, Vector3 rotation = Vector3(0)) {
    FigurePart part;
    part.joint = joint;
    part.primitive = primitive;
    part.offset = offset;
    part.size = size;
    part.rotation = rotation;
    part.look.color = color;
    plan.parts.push_back(part);
    return plan.parts.back();
  }
  // Adds two parts, mirrored about the centre: a spread of 0.06 puts them 0.06 to either side.
  void Eyes(Vector3 centre, float spread, float size, Vector4 color, bool glow) {
    for (float side : {-1.0f, 1.0f}) {
      Part(J::Head, P::Sphere, centre + Vector3(side * spread, 0, 0), Vector3(size), color).look.emissive = glow;
    }
  }
};

const Vector4 WHITE{0.95f, 0.95f, 0.95f, 1};
const Vector4 BLACK{0.05f, 0.05f, 0.06f, 1};
const Vector4 GLOW_RED{1.0f, 0.15f, 0.1f, 1};

// CameraGiant builds on this plan and removes parts by index, so the order of the Part calls here
// matters: torso, head, two eyes, arms, legs.
void Humanoid(PlanBuilder& b, const FigureColors& c) {
  b.Pivot(J::Body, {0, 0.92f, 0});
  b.Pivot(J::Head, {0, 1.5f, 0});
  b.Pivot(J::ArmLeft, {-0.27f, 1.42f, 0});
  b.Pivot(J::ArmRight, {0.27f, 1.42f, 0});
  b.Pivot(J::LegLeft, {-0.11f, 0.9f, 0});
  b.Pivot(J::LegRight, {0.11f, 0.9f, 0});
  // The offset is half the box's height, so the torso rises from its pivot at 0.92 to 1.5, where
  // the head joint sits.
  b.Part(J::Body, P::Box, {0, 0.29f, 0}, {0.44f, 0.58f, 0.26f}, c.primary);
  b.Part(J::Head, P::Sphere, {0, 0.16f, 0}, Vector3(0.3f), c.secondary);
  b.Eyes({0, 0.19f, 0.13f}, 0.06f, 0.05f, BLACK, false);
  for (J arm : {J::ArmLeft, J::ArmRight}) b.Part(arm, P::Capsule, {0, -0.3f, 0}, {0.12f, 0.3f, 0.12f}, c.primary);
  // A centre 0.45 below the hip at 0.9 lies midway between hip and ground, so the leg swings from
  // its top end.
  for (J leg : {J::LegLeft, J::LegRight}) b.Part(leg, P::Capsule, {0, -0.45f, 0}, {0.16f, 0.45f, 0.16f}, c.accent);
  b.plan.height = 1.8f;
}

// Tall and thin, arms hanging to the knees, small head with glowing eyes.
void Stalker(PlanBuilder& b, const FigureColors& c) {
  b.Pivot(J::Body, {0, 1.3f, 0});
  b.Pivot(J::Head, {0, 2.15f, 0});
  b.Pivot(J::ArmLeft, {-0.26f, 2.0f, 0});
  b.Pivot(J::ArmRight, {0.26f, 2.0f, 0});
  b.Pivot(J::LegLeft, {-0.1f, 1.28f, 0});
  b.Pivot(J::LegRight, {0.1f, 1.28f, 0});
  b.Part(J::Body, P::Capsule, {0, 0.42f, 0}, {0.32f, 0.46f, 0.2f}, c.primary);
  b.Part(J::Head, P::Sphere, {0, 0.14f, 0}, {0.22f, 0.3f, 0.22f}, c.secondary);
  b.Eyes({0, 0.18f, 0.09f}, 0.05f, 0.05f, GLOW_RED, true);
  for (J arm : {J::ArmLeft, J::ArmRight}) {
    b.Part(arm, P::Capsule, {0, -0.55f, 0}, {0.08f, 0.55f, 0.08f}, c.primary);
    // Turned 180 degrees about x so the cone points down. Its centre is at 2.0 - 1.15 = 0.85,
    // below the hips at 1.28.
    b.Part(arm, P::Cone, {0, -1.15f, 0.02f}, {0.1f, 0.16f, 0.1f}, c.accent, {180, 0, 0});  // claws
  }
  for (J leg : {J::LegLeft, J::LegRight}) b.Part(leg, P::Capsule, {0, -0.64f, 0}, {0.1f, 0.64f, 0.1f}, c.accent);
  b.plan.height = 2.4f;
  // The peak leg swing at full run, in degrees; AddGait scales it by the run amount.
  b.plan.strideDegrees = 30;
}

// Wide and hunched: a barrel chest, huge arms, short legs and a jaw.
void Brute(PlanBuilder& b, const FigureColors& c) {
  b.Pivot(J::Body, {0, 0.75f, 0});
  // Set forward of the body to go with the hunch. The head and arms hang from the Body joint, so
  // they lean with it.
  b.Pivot(J::Head, {0, 1.55f, 0.25f});
  b.Pivot(J::ArmLeft, {-0.55f, 1.4f, 0.1f});
  b.Pivot(J::ArmRight, {0.55f, 1.4f, 0.1f});
  b.Pivot(J::LegLeft, {-0.22f, 0.75f, 0});
  b.Pivot(J::LegRight, {0.22f, 0.75f, 0});
  b.Part(J::Body, P::Sphere, {0, 0.45f, 0}, {0.95f, 0.9f, 0.7f}, c.primary);
  b.Part(J::Head, P::Box, {0, 0.08f, 0.05f}, {0.42f, 0.34f, 0.4f}, c.secondary);
  b.Part(J::Head, P::Box, {0, -0.12f, 0.12f}, {0.36f, 0.12f, 0.3f}, c.accent);  // jaw
  b.Eyes({0, 0.14f, 0.24f}, 0.1f, 0.07f, GLOW_RED, true);
  for (J arm : {J::ArmLeft, J::ArmRight}) {
    b.Part(arm, P::Capsule, {0, -0.4f, 0}, {0.26f, 0.4f, 0.26f}, c.primary);
    b.Part(arm, P::Sphere, {0, -0.85f, 0}, Vector3(0.3f), c.secondary);  // fists
  }
  for (J leg : {J::LegLeft, J::LegRight}) b.Part(leg, P::Capsule, {0, -0.36f, 0}, {0.24f, 0.38f, 0.24f}, c.accent);
  b.plan.height = 1.9f;
  // AddGait adds this to the body's pitch: 18 degrees standing and 18 + 8 = 26 at full run. The
  // legs hang from the root and stay upright.
  b.plan.hunchDegrees = 18;
  b.plan.bothArmsAttack = true;
}

// Low to the ground on four limbs with a long tail.
void Crawler(PlanBuilder& b, const FigureColors& c) {
  b.Pivot(J::Body, {0, 0.6f, 0});
  b.Pivot(J::Head, {0, 0.75f, 0.75f});
  // The arm joints serve as front legs, 0.45 ahead of the body's pivot, so the gait and the attack
  // move them without special joints.
  b.Pivot(J::ArmLeft, {-0.28f, 0.6f, 0.45f});
  b.Pivot(J::ArmRight, {0.28f, 0.6f, 0.45f});
  b.Pivot(J::LegLeft, {-0.28f, 0.6f, -0.4f});
  b.Pivot(J::LegRight, {0.28f, 0.6f, -0.4f});
  b.Pivot(J::Extra, {0, 0.65f, -0.6f});
  // The 90 degree turn about x lays the capsule's long axis along z, from head to tail.
  b.Part(J::Body, P::Capsule, {0, 0, 0}, {0.55f, 0.6f, 0.45f}, c.primary, {90, 0, 0});
  b.Part(J::Head, P::Sphere, {0, 0, 0.1f}, {0.38f, 0.3f, 0.45f}, c.secondary);
  b.Eyes({0, 0.06f, 0.3f}, 0.09f, 0.07f, GLOW_RED, true);
  for (J limb : {J::ArmLeft, J::ArmRight, J::LegLeft, J::LegRight}) {
    b.Part(limb, P::Capsule, {0, -0.3f, 0}, {0.12f, 0.3f, 0.12f}, c.accent);
  }
  // Turning by -80 degrees points the tail backwards and slightly up. No pose code turns Extra
  // itself, so the tail moves with the body.
  b.Part(J::Extra, P::Cone, {0, 0, -0.45f}, {0.18f, 0.9f, 0.18f}, c.primary, {-80, 0, 0});
  b.plan.gait = FigureGait::Crawler;
  b.plan.height = 1.0f;
  b.plan.strideDegrees = 40;
  b.plan.bothArmsAttack = true;
}

// A hooded robe that floats above the floor; no legs, glowing eyes in the dark hood.
void Wraith(PlanBuilder& b, const FigureColors& c) {
  b.Pivot(J::Body, {0, 0.2f, 0});
  b.Pivot(J::Head, {0, 1.55f, 0});
  b.Pivot(J::ArmLeft, {-0.32f, 1.35f, 0});
  b.Pivot(J::ArmRight, {0.32f, 1.35f, 0});
  b.Part(J::Body, P::Cone, {0, 0.6f, 0}, {0.8f, 1.3f, 0.8f}, c.primary);
  b.Part(J::Head, P::Sphere, {0, 0.12f, 0}, {0.42f, 0.46f, 0.42f}, c.primary);
  // Pushed forward to show through the hood: its front reaches 0.1 + 0.15 = 0.25, past the hood's
  // 0.21.
  b.Part(J::Head, P::Sphere, {0, 0.1f, 0.1f}, {0.3f, 0.3f, 0.3f}, BLACK);  // the hood's opening
  b.Eyes({0, 0.13f, 0.22f}, 0.06f, 0.06f, c.accent, true);
  for (J arm : {J::ArmLeft, J::ArmRight}) b.Part(arm, P::Cone, {0, -0.35f, 0}, {0.18f, 0.7f, 0.18f}, c.primary, {180, 0, 0});
  // Hover swings no legs, which suits a plan that gives the leg joints neither pivots nor parts.
  b.plan.gait = FigureGait::Hover;
  b.plan.height = 1.8f;
}

// A giant in a suit whose head is a video camera with a lens.
void CameraGiant(PlanBuilder& b, const FigureColors& c) {
  Humanoid(b, c);
  // Drops indices 1 to 3 of Humanoid's list: the head sphere and both eyes. Any change to the
  // order or number of parts there must be matched here.
  b.plan.parts.erase(b.plan.parts.begin() + 1, b.plan.parts.begin() + 4);  // head and eyes
  b.Part(J::Head, P::Box, {0, 0.14f, 0}, {0.42f, 0.3f, 0.36f}, c.secondary);
  b.Part(J::Head, P::Cylinder, {0, 0.14f, 0.24f}, {0.2f, 0.08f, 0.2f}, BLACK, {90, 0, 0});
  b.Part(J::Head, P::Sphere, {0, 0.14f, 0.32f}, Vector3(0.12f), {0.3f, 0.6f, 1.0f, 1}).look.emissive = true;
  b.Part(J::Body, P::Box, {0, 0.32f, 0.135f}, {0.08f, 0.4f, 0.02f}, c.accent);  // tie
  // Scaling comes after the last part is added; a part added below these loops would keep its
  // small size. Pivots and offsets must grow together to keep the joints closed: the head pivot
  // goes from 1.5 to 3.9.
  for (Vector3& pivot : b.plan.pivots) pivot *= 2.6f;
  for (FigurePart& p : b.plan.parts) p.offset *= 2.6f, p.size *= 2.6f;
  // The loops do not touch the height, so it is set here, replacing Humanoid's 1.8 with 4.81.
  b.plan.height = 1.85f * 2.6f;
  b.plan.strideDegrees = 25;
}

// A giant toilet bowl with a head rising out of it; it hops to move.
void ToiletGiant(PlanBuilder& b, const FigureColors& c) {
  // With the body pivot at the origin, the body parts' offsets are plain heights above the floor.
  // The tank, for example, is centred at 2.6 and 2.0 high, so it ends at 3.6, just inside the lid.
  b.Pivot(J::Body, {0, 0, 0});
  b.Pivot(J::Head, {0, 2.5f, 0.3f});
  b.Part(J::Body, P::Cylinder, {0, 0.5f, 0}, {1.3f, 0.5f, 1.3f}, WHITE);                 // pedestal
  b.Part(J::Body, P::Cylinder, {0, 1.55f, 0.2f}, {2.6f, 0.55f, 3.0f}, WHITE);            // bowl
  b.Part(J::Body, P::Cylinder, {0, 2.12f, 0.2f}, {2.2f, 0.04f, 2.6f}, {0.3f, 0.6f, 0.8f, 1});  // water
  b.Part(J::Body, P::Box, {0, 2.6f, -1.3f}, {2.2f, 2.0f, 0.8f}, WHITE);                  // tank
  b.Part(J::Body, P::Box, {0, 3.65f, -1.3f}, {2.4f, 0.15f, 1.0f}, c.accent);             // lid
  b.Part(J::Head, P::Sphere, {0, 0.5f, 0}, {1.3f, 1.5f, 1.2f}, c.secondary);
  b.Part(J::Head, P::Box, {0, 0.2f, 0.55f}, {0.8f, 0.12f, 0.2f}, BLACK);  // grin
  b.Eyes({0, 0.75f, 0.5f}, 0.28f, 0.25f, WHITE, false);
  // A second, smaller pair makes the pupils. They reach 0.62 + 0.05 = 0.67, past the whites at
  // 0.625, so they stay visible.
  b.Eyes({0, 0.75f, 0.62f}, 0.28f, 0.1f, BLACK, false);
  // No part hangs from an arm or leg, so movement has to show in the root; Hopper lifts the whole
  // figure.
  b.plan.gait = FigureGait::Hopper;
  b.plan.height = 3.8f;
}

using PlanMaker = void (*)(PlanBuilder&, const FigureColors&);
const std::map<std::string_view, PlanMaker>& Makers() {
  // Created on first use, so a lookup during static initialisation still finds it filled. A new
  // plan needs an entry here to be found by name.
  static const std::map<std::string_view, PlanMaker> makers = {
      {"humanoid", Humanoid}, {"stalker", Stalker},           {"brute", Brute},
      {"crawler", Crawler},   {"wraith", Wraith},             {"camera_giant", CameraGiant},
      {"toilet_giant", ToiletGiant}};
  return makers;
}
}  // namespace

bool MakeBodyPlan(std::string_view name, const FigureColors& colors, FigureBodyPlan& out) {
  auto it = Makers().find(name);
  if (it == Makers().end()) return false;
  // Builds into a fresh plan and moves it out at the end, so parts from an earlier build do not
  // pile up and an unknown name leaves out untouched.
  FigureBodyPlan plan;
  PlanBuilder builder{plan};
  it->second(builder, colors);
  out = std::move(plan);
  return true;
}

const std::vector<std::string_view>& BodyPlanNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    // The map is ordered, so the names come out alphabetically, starting with brute. The views
    // point at string literals and stay valid.
    for (const auto& [name, maker] : Makers()) list.push_back(name);
    return list;
  }();
  return names;
}

}  // namespace engine

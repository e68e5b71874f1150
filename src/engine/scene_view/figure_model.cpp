/*
 * Turns named animation parameters into the inputs of a procedural pose and gives the resulting
 * joint frames in world space. The setters write to inputs_, Update advances its clocks and copies
 * the taunt from the animator, and WorldJoints hands the inputs to PoseFigure together with the
 * plan made by Rebuild. A clock below zero means that its action is not running.
 */
#include "engine/scene_view/figure_model.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
constexpr float RUN_CYCLES_PER_SECOND = 1.6f;

ComponentReaderRegistration figureReader("FigureModel", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  FigureModel& f = object.AddComponent<FigureModel>();
  f.bodyPlan = ctx.String(object, fields, "bodyPlan", f.bodyPlan);
  f.colors.primary = ReadColor(ctx, object, fields, "primaryColor", f.colors.primary);
  f.colors.secondary = ReadColor(ctx, object, fields, "secondaryColor", f.colors.secondary);
  f.colors.accent = ReadColor(ctx, object, fields, "accentColor", f.colors.accent);
  f.scale = ctx.Float(object, fields, "scale", f.scale);
  f.shadowsOnly = ctx.Bool(object, fields, "shadowsOnly", false);
  if (!f.Rebuild()) ctx.Error(object, "bodyPlan", "unknown body plan '" + f.bodyPlan + "'");
});
}  // namespace

bool FigureModel::Rebuild() {
  // A failed build leaves plan_ as it was, so a figure that already has a body keeps it.
  if (MakeBodyPlan(bodyPlan, colors, plan_)) return true;
  Log::Warning("FigureModel on '" + name() + "': unknown body plan '" + bodyPlan + "'");
  return false;
}

void FigureModel::SetFloat(std::string_view name, float value) {
  if (name == "Run") inputs_.run = Clamp01(value);
}

void FigureModel::SetBool(std::string_view name, bool value) {
  // A repeated true leaves a running clock alone, so setting the parameter every frame does not
  // restart the pose. False stops it at once.
  auto age = [value](float& clock) {
    if (value && clock < 0) clock = 0;
    if (!value) clock = -1;
  };
  if (name == "Run") inputs_.run = value ? 1.0f : 0.0f;
  else if (name == "Die") age(inputs_.dieAge);
  else if (name == "Victory") age(inputs_.victoryAge);
  else if (name == "Jumping" || name == "Jump") inputs_.jumping = value;
  else if (name == "Tremble") inputs_.tremble = value;
  else if (name == "Cry") inputs_.cry = value;
}

void FigureModel::SetTrigger(std::string_view name) {
  // Unlike the Die and Victory clocks, this one restarts from 0 even in the middle of a swing.
  if (name == "Attack" || name == "Skill") inputs_.attackAge = 0;
  else if (name == "Jump") inputs_.jumping = true;
}

void FigureModel::SetJointOverride(FigureJoint joint, Transform* limb) { overrides_[static_cast<size_t>(joint)] = limb; }

void FigureModel::Awake() {
  // Covers figures whose parts were not built by the reader. Later changes to bodyPlan or colors
  // need their own Rebuild call.
  if (plan_.parts.empty()) Rebuild();
}

void FigureModel::Start() { animator_ = gameObject().GetComponent<Animator>(); }

void FigureModel::FollowTaunt() {
  const Animator* animator = animator_.Get();
  if (!animator || animator->currentClip() != "Taunt") {
    // Clears the last taunt, or its pose would stay on after the clip ends.
    inputs_.taunt = -1;
    return;
  }
  inputs_.taunt = Clamp01(animator->normalizedTime());
  inputs_.tauntOption = animator->GetInteger("TauntOption") == 1 ? 1 : 0;
}

void FigureModel::OnEnable() { ActiveSet<FigureModel>::Add(this); }
void FigureModel::OnDisable() { ActiveSet<FigureModel>::Remove(this); }
FigureModel::~FigureModel() { ActiveSet<FigureModel>::Remove(this); }

void FigureModel::Update() {
  const float dt = Time::deltaTime();
  inputs_.time += dt;
  // The phase is accumulated, so a change of run speed alters the pace without a jump in the legs.
  // At run 1 and a dt of 0.02 it grows by about 0.2 radians; fmod keeps it within one turn.
  inputs_.runPhase = std::fmod(inputs_.runPhase + dt * inputs_.run * RUN_CYCLES_PER_SECOND * 6.2831853f, 6.2831853f);
  for (float* clock : {&inputs_.attackAge, &inputs_.dieAge, &inputs_.victoryAge}) {
    if (*clock >= 0) *clock += dt;
  }
  FollowTaunt();
}

void FigureModel::WorldJoints(FigureJointPoses& out) const {
  PoseFigure(plan_, inputs_, out);
  const Matrix4 toWorld = glm::scale(transform().localToWorldMatrix(), Vector3(scale));
  for (size_t j = 0; j < out.size(); ++j) {
    const Transform* limb = overrides_[j].Get();
    // An override replaces this joint alone. Joints below it keep their posed frames, so a limp
    // body needs an override for each joint that should follow. The figure's scale is applied here
    // too, since the limb's matrix does not contain it.
    out[j] = limb ? glm::scale(limb->localToWorldMatrix(), Vector3(scale)) : toWorld * out[j];
  }
}

}  // namespace engine

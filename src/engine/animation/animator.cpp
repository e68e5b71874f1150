/*
 * Plays one clip at a time, driven by a store of named parameters. Setters only record a trigger,
 * but pass bools and floats on to the figures at once. Update then starts a clip for the strongest
 * pending trigger, lets the Run bool pick the locomotion clip if nothing else plays, and advances
 * the clock last, so a trigger set before Update takes effect in that same frame. The clock raises
 * the attack event, keeps a holding clip at its end, or returns a finished one-shot to locomotion
 * and reports it.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene_view/figure_model.h"

namespace engine {

namespace {
ComponentReaderRegistration animatorReader("Animator", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  Animator& animator = object.AddComponent<Animator>();
  const std::string controller = ctx.String(object, fields, "controller", "");
  if (!controller.empty()) {
    // The error does not stop the load: SetController below still runs and falls back to the
    // default timings.
    if (!AnimatorControllers::Find(controller)) ctx.Error(object, "controller", "no animator controller '" + controller + "'");
    animator.SetController(controller);
  }
  animator.speed = ctx.Float(object, fields, "speed", 1.0f);
  if (!ctx.Bool(object, fields, "enabled", true)) animator.SetEnabled(false);
});

// Triggers that start a clip, in the order they win when several are set in one frame. A
// revive beats everything; a death beats a victory; an attack beats the small one-shots.
struct ClipTrigger {
  const char* name;
  bool holds;
};
constexpr std::array<ClipTrigger, 7> CLIP_TRIGGERS{{{"Revive", false},
                                                    {"Die", true},
                                                    {"Victory", true},
                                                    {"Attack", false},
                                                    {"Jump", false},
                                                    {"Taunt", false},
                                                    {"Action", false}}};

constexpr float LOCOMOTION_FALLBACK_LENGTH = 1.0f;
constexpr float ONE_SHOT_FALLBACK_LENGTH = 1.0f;
}  // namespace

int Animator::StringToHash(std::string_view name) {
  // 32-bit FNV-1a: stable across runs and platforms.
  uint32_t hash = 2166136261u;
  for (char c : name) {
    // The cast matters where char is signed: a byte above 127 would otherwise sign-extend and
    // change the upper bits, giving another hash than on other platforms.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

void Animator::Awake() {
  std::vector<FigureModel*> found;
  gameObject().GetComponentsInChildren(found, true);
  // Gathered once, as weak handles: a figure destroyed later is skipped, and one added later is
  // not told anything.
  figures_.assign(found.begin(), found.end());
}

void Animator::SetController(std::string_view name) {
  controllerName_ = std::string(name);
  if (const AnimatorController* known = AnimatorControllers::Find(name)) {
    controller_ = *known;
  } else {
    Log::Problem("Animator on '" + gameObject().name + "': no animator controller '" + controllerName_ +
                 "'; default clip timings used");
    controller_ = AnimatorControllers::Default();
  }
  // Comes after controller_ is replaced, because the locomotion clip's length is read from it.
  ReturnToLocomotion();
}

void Animator::SetParameter(std::string_view name, AnimatorParameterType type, float value) {
  const int hash = StringToHash(name);
  // Figures are addressed by name, so the name is kept for later sets by hash alone. It must be
  // stored before the call below, which looks it up.
  names_.try_emplace(hash, name);
  SetParameter(hash, type, value);
}

void Animator::SetParameter(int hash, AnimatorParameterType type, float value) {
  // Replaces the type along with the value, so the latest setter decides how the parameter is
  // treated.
  parameters_[hash] = Parameter{type, value};
  // Triggers reach the figures when their clip starts.
  if (type == AnimatorParameterType::Trigger) return;
  // A hash whose name was never seen is stored and readable, but not passed on.
  if (const std::string* name = NameOf(hash)) TellFigures(*name, type, value);
}

void Animator::ResetTrigger(int hash) {
  auto it = parameters_.find(hash);
  if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
}

float Animator::Value(int hash, float fallback) const {
  auto it = parameters_.find(hash);
  return it == parameters_.end() ? fallback : it->second.value;
}

const std::string* Animator::NameOf(int hash) const {
  auto it = names_.find(hash);
  return it == names_.end() ? nullptr : &it->second;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layerWeights_.size())) return 0;
  return layerWeights_[static_cast<size_t>(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0) return;
  // Layers skipped over are filled with 0: setting layer 3 first leaves layers 1 and 2 at 0 and
  // layer 0 at 1.
  if (layer >= static_cast<int>(layerWeights_.size())) layerWeights_.resize(static_cast<size_t>(layer) + 1, 0.0f);
  layerWeights_[static_cast<size_t>(layer)] = Clamp01(weight);
}

// Reads and clears in one step, so one set trigger starts one clip.
bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = parameters_.find(StringToHash(name));
  if (it == parameters_.end() || it->second.type != AnimatorParameterType::Trigger || it->second.value == 0) return false;
  it->second.value = 0;
  return true;
}

void Animator::Play(const std::string& clip, float length, bool holds) {
  // Leaving a holding clip releases the figure's pose for it.
  if (holds_ && clip_ != clip) TellFigures(clip_, AnimatorParameterType::Bool, 0);
  clip_ = clip;
  // The floor keeps the divisions by clipLength_ finite for a zero or negative length.
  clipLength_ = std::max(length, 1e-3f);
  normalizedTime_ = 0;
  holds_ = holds;
  oneShot_ = !holds;
  if (holds) TellFigures(clip, AnimatorParameterType::Bool, 1);
}

void Animator::ReturnToLocomotion() {
  // Must run before clip_ changes, since clip_ still names the pose to release.
  if (holds_) TellFigures(clip_, AnimatorParameterType::Bool, 0);
  clip_ = GetBool("Run") ? "Run" : "Idle";
  clipLength_ = controller_.ClipLength(clip_, LOCOMOTION_FALLBACK_LENGTH);
  normalizedTime_ = 0;
  holds_ = false;
  oneShot_ = false;
}

// Runs whatever is playing, so a trigger can cut into an unfinished clip; a clip cut short raises
// no OnClipEnd.
void Animator::StartPendingClip() {
  for (const ClipTrigger& trigger : CLIP_TRIGGERS) {
    if (!ConsumeTrigger(trigger.name)) continue;
    if (trigger.name == std::string_view(ATTACK_CLIP)) {
      attackStyle_ = GetInteger("Skill");
      const AttackClip attack = controller_.Attack(attackStyle_);
      Play(ATTACK_CLIP, attack.length, false);
      // Play resets the clock but not the blow, so the attack frame is set and armed again here
      // for each attack.
      attackFrame_ = attack.attackFrame;
      attackFrameRaised_ = false;
      TellFigures(ATTACK_CLIP, AnimatorParameterType::Trigger, 1);
    } else {
      Play(trigger.name, controller_.ClipLength(trigger.name, ONE_SHOT_FALLBACK_LENGTH), trigger.holds);
      if (trigger.name == std::string_view("Jump")) TellFigures("Jump", AnimatorParameterType::Trigger, 1);
    }
    return;  // one clip per frame; the other triggers wait, as they would in a state graph
  }
}

void Animator::AdvanceAttack(float dt) {
  // A missing AtkSpeed must count as 1; GetFloat alone would give 0 and freeze the attack.
  const float atkSpeed = HasParameter(StringToHash("AtkSpeed")) ? GetFloat("AtkSpeed") : 1.0f;
  // With a 1 s clip, a dt of 0.1 and AtkSpeed 2 add 0.2. A negative AtkSpeed stops the clip rather
  // than rewinding it.
  normalizedTime_ += dt * std::max(atkSpeed, 0.0f) / clipLength_;
  // Tests for reaching or passing the frame, so a long step from 0.3 to 0.6 still raises a blow
  // set at 0.4, and the flag keeps it to one.
  if (!attackFrameRaised_ && normalizedTime_ >= attackFrame_) {
    attackFrameRaised_ = true;
    OnAttackFrame.Invoke();
  }
}

void Animator::Advance(float dt) {
  if (IsPlayingAttack()) {
    AdvanceAttack(dt);
  } else {
    normalizedTime_ += dt / clipLength_;
  }
  if (normalizedTime_ < 1) return;
  if (holds_) {
    normalizedTime_ = 1;
  } else if (oneShot_) {
    // A copy, because ReturnToLocomotion overwrites clip_ before the event needs the finished
    // name.
    const std::string finished = clip_;
    if (finished == "Jump") TellFigures("Jumping", AnimatorParameterType::Bool, 0);
    ReturnToLocomotion();
    // Raised last, so listeners already see the locomotion clip; a trigger they set waits for the
    // next Update.
    OnClipEnd.Invoke(finished);
  } else {
    // Locomotion loops and keeps the overshoot: 1.05 becomes 0.05, not 0.
    normalizedTime_ = std::fmod(normalizedTime_, 1.0f);
  }
}

void Animator::Update() {
  StartPendingClip();
  // Locomotion follows the Run bool at once, as a blend would.
  if (!holds_ && !oneShot_) {
    const char* locomotion = GetBool("Run") ? "Run" : "Idle";
    // Called only on a change, since it also rewinds the clock and would otherwise pin the loop to
    // its start.
    if (clip_ != locomotion) ReturnToLocomotion();
  }
  Advance(Time::deltaTime() * std::max(speed, 0.0f));
}

void Animator::TellFigures(std::string_view name, AnimatorParameterType type, float value) {
  for (const Handle<FigureModel>& handle : figures_) {
    FigureModel* figure = handle.Get();
    if (!figure) continue;
    switch (type) {
      case AnimatorParameterType::Bool: figure->SetBool(name, value != 0); break;
      case AnimatorParameterType::Float: figure->SetFloat(name, value); break;
      case AnimatorParameterType::Trigger:
        // A trigger has no off state to pass on, so zero is ignored; Int parameters are not
        // forwarded at all.
        if (value != 0) figure->SetTrigger(name);
        break;
      case AnimatorParameterType::Int: break;
    }
  }
}

}  // namespace engine

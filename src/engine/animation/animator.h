#pragma once
// The animation stand-in of a character: a store of named parameters (bool, int, float,
// trigger), the clip timings of its controller, and a small state logic that plays one clip at
// a time. Triggers start one-shot clips ("Attack", "Jump", "Taunt", "Action", "Revive") or
// holding clips ("Victory", "Die", which stay on their last frame); otherwise the animator is in
// its locomotion clip, "Run" while the Run bool is set and "Idle" otherwise.
//
// The attack clip is what the game hangs its hits on: it plays `speed` × the "AtkSpeed" float
// times as fast as authored, and once per attack, when its normalised time reaches the
// controller's attack frame, OnAttackFrame is raised. Everything advances in Update from
// Time::deltaTime, so a run replays exactly.
//
// Procedural figures (FigureModel) on the animator's object or below it are told every
// parameter change and clip start, which is how the renderer poses them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class FigureModel;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class Animator final : public Component {
 public:
  // A stable hash of a parameter name (the same in every run and on every machine).
  static int StringToHash(std::string_view name);

  float speed = 1;

  // Installs the named controller's clip timings; an unknown name is reported and keeps the
  // default timings. The current clip restarts in locomotion.
  void SetController(std::string_view name);
  const std::string& controllerName() const { return controllerName_; }
  const AnimatorController& controller() const { return controller_; }

  void SetBool(std::string_view name, bool value) { SetParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
  void SetBool(int hash, bool value) { SetParameter(hash, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
  void SetInteger(std::string_view name, int value) { SetParameter(name, AnimatorParameterType::Int, static_cast<float>(value)); }
  void SetInteger(int hash, int value) { SetParameter(hash, AnimatorParameterType::Int, static_cast<float>(value)); }
  void SetFloat(std::string_view name, float value) { SetParameter(name, AnimatorParameterType::Float, value); }
  void SetFloat(int hash, float value) { SetParameter(hash, AnimatorParameterType::Float, value); }
  void SetTrigger(std::string_view name) { SetParameter(name, AnimatorParameterType::Trigger, 1.0f); }
  void SetTrigger(int hash) { SetParameter(hash, AnimatorParameterType::Trigger, 1.0f); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);

  // Parameters never set read as false / 0.
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const { return Value(hash, 0) != 0; }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const { return static_cast<int>(Value(hash, 0)); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const { return Value(hash, 0); }
  bool HasParameter(int hash) const { return parameters_.count(hash) != 0; }

  // Layer 0 weighs 1 unless told otherwise, every other layer 0.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // What the animator plays now.
  const std::string& currentClip() const { return clip_; }
  float normalizedTime() const { return normalizedTime_; }
  bool IsPlayingAttack() const { return clip_ == ATTACK_CLIP; }
  int attackStyle() const { return attackStyle_; }

  // The blow of the attack clip lands (once per attack).
  Event<> OnAttackFrame;
  // A one-shot clip ran to its end (the clip's name).
  Event<const std::string&> OnClipEnd;

  void Awake() override;
  void Update() override;

  static constexpr const char* ATTACK_CLIP = "Attack";

 private:
  struct Parameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;
  };

  void SetParameter(std::string_view name, AnimatorParameterType type, float value);
  void SetParameter(int hash, AnimatorParameterType type, float value);
  float Value(int hash, float fallback) const;
  bool ConsumeTrigger(std::string_view name);
  void StartPendingClip();
  void Play(const std::string& clip, float length, bool holds);
  void ReturnToLocomotion();
  void AdvanceAttack(float dt);
  void Advance(float dt);
  void TellFigures(std::string_view name, AnimatorParameterType type, float value);
  const std::string* NameOf(int hash) const;

  std::string controllerName_;
  AnimatorController controller_ = AnimatorControllers::Default();
  std::map<int, Parameter> parameters_;
  std::map<int, std::string> names_;  // hash -> name of every parameter set by name
  std::vector<float> layerWeights_{1.0f};
  std::vector<Handle<FigureModel>> figures_;

  std::string clip_ = "Idle";
  float clipLength_ = 1;
  float normalizedTime_ = 0;
  bool holds_ = false;     // a holding clip stays on its last frame
  bool oneShot_ = false;   // returns to locomotion at its end
  int attackStyle_ = 0;
  float attackFrame_ = 0;
  bool attackFrameRaised_ = false;
};

}  // namespace engine

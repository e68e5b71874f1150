#pragma once
// Timed value animations, sequences and delayed calls, on the easing curves of the Tweeny
// library. Every tween belongs to a target object and dies with it; tweens can also be killed
// by id or by target. Tweens run on scaled time unless SetUpdate(true) asks for real time.
//
//   auto& t = engine.tweens().Move(transform, target, 0.5f).SetEase(Ease::OutQuad);
//   engine.tweens().DelayedCall(owner, 2.0f, [] { ... });
//
// A reference returned by a factory is only for chaining options right away; keep the TweenId.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Transform;

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InCirc,
  OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce,
  OutBounce, InOutBounce
};

// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

struct TweenId {
  uint32_t value = 0;
  bool IsNull() const { return value == 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
  Tween& SetId(std::string id) { stringId_ = std::move(id); return *this; }
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }
  Tween& OnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); return *this; }

  // Sequences: children run one after another (Append), beside the last one (Join) or at a
  // given time (Insert).
  Tween& Append(Tween& child);
  Tween& Join(Tween& child);
  Tween& Insert(float atTime, Tween& child);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);

  TweenId id() const { return id_; }
  float duration() const { return duration_; }
  bool IsActive() const { return !killed_; }

 private:
  friend class TweenManager;

  struct Child {
    float offset;
    std::unique_ptr<Tween> tween;
  };
  void Begin();
  // Moves to `localTime` seconds past the delay; true once the last loop has finished.
  bool Advance(float localTime);
  void ApplyAt(float t);
  bool TargetAlive() const { return target_.IsNull() || ObjectRegistry::Resolve(target_) != nullptr; }
  std::unique_ptr<Tween> TakeFromManager(Tween& child);

  TweenId id_;
  ObjectId target_;
  std::string stringId_;
  float duration_ = 0;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool begun_ = false;
  bool killed_ = false;
  float lastChildEnd_ = 0;
  float lastChildStart_ = 0;
  std::function<void()> begin_;
  std::function<void(float eased)> apply_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
  std::vector<Child> children_;
  class TweenManager* manager_ = nullptr;
};

class TweenManager {
 public:
  // A value from `from` to `to`, handed to `setter` each frame.
  Tween& Float(ObjectId owner, float from, float to, float duration, std::function<void(float)> setter);
  Tween& Move(Transform& target, const Vector3& to, float duration);
  Tween& MoveLocal(Transform& target, const Vector3& to, float duration);
  Tween& Rotate(Transform& target, const Quaternion& to, float duration);
  Tween& Scale(Transform& target, const Vector3& to, float duration);
  // Shakes the value away from where it is and back, `vibrato` times, fading out.
  Tween& PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween& PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
  // Hops to `to` in `jumps` arcs of height `power`.
  Tween& Jump(Transform& target, const Vector3& to, float power, int jumps, float duration);
  Tween& DelayedCall(ObjectId owner, float delay, std::function<void()> callback);
  Tween& Sequence(ObjectId owner = {});

  void Kill(TweenId id, bool complete = false);
  void Kill(const std::string& id, bool complete = false);
  void KillTarget(ObjectId target, bool complete = false);
  void KillAll();
  bool IsTweening(ObjectId target) const;
  int ActiveCount() const;

  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  friend class Tween;
  Tween& Add(ObjectId target, float duration);
  void Finish(Tween& tween, bool complete);
  std::unique_ptr<Tween> Release(Tween& tween);

  std::vector<std::unique_ptr<Tween>> tweens_;
  uint32_t nextId_ = 1;
  int updateDepth_ = 0;
};

}  // namespace engine

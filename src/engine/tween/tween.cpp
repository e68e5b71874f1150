/*
 * Runs timed animations: the manager owns top-level tweens, and Update adds frame time to each and
 * passes the total to Advance. Advance turns time into progress within a loop, and ApplyAt eases
 * that progress, hands it to the setter and drives any children. Putting a tween in a sequence
 * moves its ownership from the manager to the parent, which from then on supplies its time.
 * Killing only sets a flag; the outermost Update removes dead tweens and empty slots at its end,
 * so callbacks may add or kill tweens while a pass is running.
 */
#include "engine/tween/tween.h"

#include <cstdint>  // Tweeny's headers use fixed-width types without including this
#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuart: return E::quarticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuart: return E::quarticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuint: return E::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuint: return E::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint: return E::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    // A plain exponential never quite reaches its end: 2^(10(t - 1)) is still about 0.001 at t =
    // 0. The exponential cases therefore return their end values directly.
    case Ease::InExpo: return t <= 0 ? 0.0f : E::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::OutExpo: return t >= 1 ? 1.0f : E::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo: return (t <= 0 || t >= 1) ? t : E::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc: return E::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
  }
  // Reached only for a value outside the enum, which then behaves as linear.
  return t;
}

// --- Tween ---------------------------------------------------------------------------------------

std::unique_ptr<Tween> Tween::TakeFromManager(Tween& child) {
  // A tween already inside a sequence has no manager, so this gives null and Insert ignores the
  // second attempt.
  return child.manager_ ? child.manager_->Release(child) : nullptr;
}

Tween& Tween::Insert(float atTime, Tween& child) {
  std::unique_ptr<Tween> owned = TakeFromManager(child);
  if (!owned) return *this;
  // Full running time of the child: delay 0.5, duration 2 and 3 loops give 6.5 seconds. An endless
  // child (negative loops) counts as one loop.
  const float childLength = owned->delay_ + owned->duration_ * static_cast<float>(std::max(owned->loops_, 1));
  lastChildStart_ = atTime;
  lastChildEnd_ = std::max(lastChildEnd_, atTime + childLength);
  // The sequence only grows: a child ending at 3 leaves a 5 second sequence at 5.
  duration_ = std::max(duration_, atTime + childLength);
  children_.push_back({atTime, std::move(owned)});
  return *this;
}

// Starts at the end of the whole sequence, not of the last child. After a 1 second child joined by
// a 3 second one, the next starts at 3.
Tween& Tween::Append(Tween& child) { return Insert(duration_, child); }

// Starts with the child inserted last, even if an interval was appended since; with no child yet,
// at 0.
Tween& Tween::Join(Tween& child) { return Insert(lastChildStart_, child); }

Tween& Tween::AppendInterval(float seconds) {
  // No child is needed for a pause: moving the end is enough, because Append starts there.
  duration_ += seconds;
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  // A tween of zero length finishes as soon as its time is reached, so its completion callback
  // fires at that point of the sequence.
  Tween& marker = manager_->Add({}, 0);
  marker.onComplete_ = std::move(callback);
  return Insert(duration_, marker);
}

void Tween::Begin() {
  begun_ = true;
  if (begin_) begin_();
}

// Takes progress through one loop, before easing. Children get seconds since their own offset,
// worked out from the uneased value, so the parent's ease does not bend their timing. They run on
// the parent's clock, and their own unscaled_ setting is not consulted.
void Tween::ApplyAt(float t) {
  if (apply_) apply_(Evaluate(ease_, t));
  for (Child& child : children_) {
    const float local = t * duration_ - child.offset;
    // Children whose start lies ahead are left alone. A long frame that jumps past several finite
    // children still begins and finishes them, in the order they were inserted.
    if (local < 0) continue;
    Tween& c = *child.tween;
    if (c.killed_) continue;
    if (!c.begun_ && local >= c.delay_) c.Begin();
    if (c.Advance(local)) {
      // Marked before the callback runs, so the child is skipped from then on and completes once.
      c.killed_ = true;
      if (c.onComplete_) c.onComplete_();
    }
  }
}

bool Tween::Advance(float localTime) {
  const float active = localTime - delay_;
  if (active < 0) return false;
  if (!begun_) Begin();
  // Avoids dividing by zero below. Such a tween goes straight to its end, ignoring loops and
  // without calling onUpdate_.
  if (duration_ <= 0) {
    ApplyAt(1);
    return true;
  }
  // Whole part is the number of loops passed, fraction the progress in the current one: 5 seconds
  // of a 2 second tween give 2.5, halfway through the third loop.
  const float loopsDone = active / duration_;
  const bool infinite = loops_ < 0;
  const bool finished = !infinite && loopsDone >= static_cast<float>(std::max(loops_, 1));
  // At the exact end the fraction would be 0 and snap the value back to its start, so a finished
  // tween uses 1.
  float t = finished ? 1.0f : loopsDone - std::floor(loopsDone);
  // An even number of yoyo passes ends where it began.
  if (finished && loopType_ == LoopType::Yoyo && std::max(loops_, 1) % 2 == 0) t = 0;
  // Odd passes run backwards: 1.25 loops give 0.25, turned into 0.75.
  if (!finished && loopType_ == LoopType::Yoyo && static_cast<int>(loopsDone) % 2 == 1) t = 1 - t;
  ApplyAt(t);
  if (onUpdate_) onUpdate_();
  return finished;
}

// --- TweenManager --------------------------------------------------------------------------------

Tween& TweenManager::Add(ObjectId target, float duration) {
  auto tween = std::make_unique<Tween>();
  // Ids count up from 1, as 0 is the null id.
  tween->id_ = TweenId{nextId_++};
  tween->target_ = target;
  // A negative duration becomes 0, which Advance treats as finishing at once.
  tween->duration_ = std::max(duration, 0.0f);
  tween->manager_ = this;
  Tween& ref = *tween;
  tweens_.push_back(std::move(tween));
  // The tween lives on the heap, so this reference survives growth of the vector.
  return ref;
}

std::unique_ptr<Tween> TweenManager::Release(Tween& tween) {
  for (auto& slot : tweens_) {
    if (slot.get() == &tween) {
      // Leaves an empty slot instead of erasing, so the indices of a running Update stay valid.
      // This is why loops over tweens_ test for null.
      std::unique_ptr<Tween> owned = std::move(slot);
      owned->manager_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

Tween& TweenManager::Float(ObjectId owner, float from, float to, float duration, std::function<void(float)> setter) {
  Tween& t = Add(owner, duration);
  // Eases that overshoot pass beyond the range: from 10 to 20, an eased 1.1 gives 21.
  t.apply_ = [from, to, setter = std::move(setter)](float e) { setter(from + (to - from) * e); };
  return t;
}

namespace {
// A tween of a transform property: the start value is read when the tween begins (after its delay).
template <class Value, class Get, class Set>
void BindTransform(std::function<void()>& begin, std::function<void(float)>& apply, Transform& target,
                   Value to, Get get, Set set, std::function<Value(const Value&, const Value&, float)> mix) {
  // Shared by both lambdas: begin writes the start value that apply reads each frame. The handle
  // is resolved on every call, so a transform that is gone is skipped.
  auto start = std::make_shared<Value>();
  Handle<Transform> handle(target);
  begin = [handle, start, get] {
    if (Transform* tr = handle.Get()) *start = get(*tr);
  };
  apply = [handle, start, to, set, mix](float e) {
    if (Transform* tr = handle.Get()) set(*tr, mix(*start, to, e));
  };
}

Vector3 MixVector(const Vector3& a, const Vector3& b, float e) { return a + (b - a) * e; }
}  // namespace

Tween& TweenManager::Move(Transform& target, const Vector3& to, float duration) {
  Tween& t = Add(target.GetInstanceId(), duration);
  BindTransform<Vector3>(t.begin_, t.apply_, target, to, [](Transform& tr) { return tr.position(); },
                         [](Transform& tr, const Vector3& v) { tr.SetPosition(v); }, MixVector);
  return t;
}

Tween& TweenManager::MoveLocal(Transform& target, const Vector3& to, float duration) {
  Tween& t = Add(target.GetInstanceId(), duration);
  BindTransform<Vector3>(t.begin_, t.apply_, target, to, [](Transform& tr) { return tr.localPosition(); },
                         [](Transform& tr, const Vector3& v) { tr.SetLocalPosition(v); }, MixVector);
  return t;
}

// glm::slerp takes the shorter way round, so a turn never sweeps more than 180 degrees.
Tween& TweenManager::Rotate(Transform& target, const Quaternion& to, float duration) {
  Tween& t = Add(target.GetInstanceId(), duration);
  BindTransform<Quaternion>(
      t.begin_, t.apply_, target, to, [](Transform& tr) { return tr.rotation(); },
      [](Transform& tr, const Quaternion& q) { tr.SetRotation(q); },
      [](const Quaternion& a, const Quaternion& b, float e) { return glm::slerp(a, b, e); });
  return t;
}

Tween& TweenManager::Scale(Transform& target, const Vector3& to, float duration) {
  Tween& t = Add(target.GetInstanceId(), duration);
  BindTransform<Vector3>(t.begin_, t.apply_, target, to, [](Transform& tr) { return tr.localScale(); },
                         [](Transform& tr, const Vector3& v) { tr.SetLocalScale(v); }, MixVector);
  return t;
}

namespace {
// Offset of a punch at progress e: an oscillation that fades to nothing at the end.
Vector3 PunchOffset(const Vector3& punch, float e, int vibrato, float elasticity) {
  // Exactly zero at the end, so no rounding error is left on the target.
  if (e >= 1) return Vector3(0);
  // Each swing is half a sine wave, alternating in sign. With 2 swings and elasticity 1, e = 0.25
  // is the first peak: 1 * 0.75 of the punch.
  const float swings = static_cast<float>(std::max(vibrato, 1));
  // Elasticity scales the strength from half at 0 to full at 1, on top of the linear fade.
  const float decay = (1 - e) * (0.5f + 0.5f * Clamp01(elasticity));
  return punch * (std::sin(e * swings * 3.14159265f) * decay);
}
}  // namespace

Tween& TweenManager::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
  Tween& t = Add(target.GetInstanceId(), duration);
  // Even progress keeps the swings evenly spaced; the default OutQuad would crowd them at the
  // start. A SetEase chained afterwards still replaces it.
  t.ease_ = Ease::Linear;
  // The punch vector travels in the slot for the end value, but the mix function uses it as an
  // offset from the start.
  BindTransform<Vector3>(
      t.begin_, t.apply_, target, punch, [](Transform& tr) { return tr.localScale(); },
      [](Transform& tr, const Vector3& v) { tr.SetLocalScale(v); },
      [vibrato, elasticity](const Vector3& start, const Vector3& p, float e) {
        return start + PunchOffset(p, e, vibrato, elasticity);
      });
  return t;
}

Tween& TweenManager::PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato,
                                   float elasticity) {
  Tween& t = Add(target.GetInstanceId(), duration);
  t.ease_ = Ease::Linear;
  BindTransform<Vector3>(
      t.begin_, t.apply_, target, punch, [](Transform& tr) { return tr.localPosition(); },
      [](Transform& tr, const Vector3& v) { tr.SetLocalPosition(v); },
      [vibrato, elasticity](const Vector3& start, const Vector3& p, float e) {
        return start + PunchOffset(p, e, vibrato, elasticity);
      });
  return t;
}

Tween& TweenManager::Jump(Transform& target, const Vector3& to, float power, int jumps, float duration) {
  Tween& t = Add(target.GetInstanceId(), duration);
  t.ease_ = Ease::Linear;
  const float hops = static_cast<float>(std::max(jumps, 1));
  BindTransform<Vector3>(
      t.begin_, t.apply_, target, to, [](Transform& tr) { return tr.position(); },
      [](Transform& tr, const Vector3& v) { tr.SetPosition(v); },
      [power, hops](const Vector3& start, const Vector3& end, float e) {
        Vector3 p = start + (end - start) * e;
        // The absolute value folds the sine into separate arcs. With 2 hops, e = 0.25 is the top
        // of the first at full power and e = 0.5 is back on the straight line.
        p.y += power * std::abs(std::sin(e * hops * 3.14159265f));
        return p;
      });
  return t;
}

// The wait is the tween's delay; with no duration it completes on the first update past it. If the
// owner dies first, the callback is dropped.
Tween& TweenManager::DelayedCall(ObjectId owner, float delay, std::function<void()> callback) {
  Tween& t = Add(owner, 0);
  t.delay_ = delay;
  t.onComplete_ = std::move(callback);
  return t;
}

Tween& TweenManager::Sequence(ObjectId owner) {
  // Begins with no length and grows as children are inserted. Left empty, it completes on the
  // first Update after its delay.
  Tween& t = Add(owner, 0);
  t.ease_ = Ease::Linear;
  return t;
}

void TweenManager::Finish(Tween& tween, bool complete) {
  if (tween.killed_) return;
  // Set before any callback, so one that kills this same tween again returns at the check above.
  tween.killed_ = true;
  if (!complete || !tween.TargetAlive()) return;
  // Reads the start value even if the tween never ran, since a punch ends on that value.
  if (!tween.begun_) tween.Begin();
  tween.ApplyAt(1);
  if (tween.onComplete_) tween.onComplete_();
}

void TweenManager::Kill(TweenId id, bool complete) {
  // Indexed because a completion callback may add tweens and reallocate the vector, which would
  // break iterators. Tweens held by a sequence are not found here.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i] && tweens_[i]->id_ == id) Finish(*tweens_[i], complete);
  }
}

void TweenManager::Kill(const std::string& id, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i] && tweens_[i]->stringId_ == id) Finish(*tweens_[i], complete);
  }
}

void TweenManager::KillTarget(ObjectId target, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A null target matches nothing, so tweens without an owner are not swept up together.
    if (tweens_[i] && !target.IsNull() && tweens_[i]->target_ == target) Finish(*tweens_[i], complete);
  }
}

// Completion callbacks do not run, and the tweens stay in memory until Update removes them.
void TweenManager::KillAll() {
  for (auto& t : tweens_) {
    if (t) t->killed_ = true;
  }
}

bool TweenManager::IsTweening(ObjectId target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return t && !t->killed_ && t->target_ == target; });
}

// A sequence counts as one, however many children it holds.
int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && !t->killed_; }));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Callbacks may call Update again; the depth lets only the outermost call erase, so the indices
  // of an outer loop stay valid.
  ++updateDepth_;
  // Tweens created by a callback during this pass start on the next one.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t || t->killed_) continue;
    // A tween whose owner is gone ends without its completion callback.
    if (!t->TargetAlive()) {
      t->killed_ = true;
      continue;
    }
    t->elapsed_ += t->unscaled_ ? unscaledDeltaTime : deltaTime;
    if (t->Advance(t->elapsed_)) {
      // Flagged first, so during its own callback the tween no longer counts as active and cannot
      // be completed again by a kill.
      t->killed_ = true;
      if (t->onComplete_) t->onComplete_();
    }
  }
  --updateDepth_;
  if (updateDepth_ == 0) {
    std::erase_if(tweens_, [](const auto& t) { return !t || t->killed_; });
  }
}

}  // namespace engine

/*
 * Swings two lids open and shut over openTime seconds, driven from Update. The delayed Open and
 * Close only note a due time; Update runs what is due through the immediate versions, which aim
 * both lids, and then turns the lids a step further. lastOpenTime decides whether an opening is
 * still under way, and both immediate versions ask that first, so a close takes effect only when
 * it comes at least openTime after the last opening.
 */
#include "collectibles/portal_opener.h"

#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("PortalOpener", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  auto& portal = object.AddComponent<PortalOpener>();
  content::ObjectRef(context, object, fields, "leftDoor", portal, &PortalOpener::leftDoor);
  content::ObjectRef(context, object, fields, "rightDoor", portal, &PortalOpener::rightDoor);
  portal.openTime = context.Float(object, fields, "openTime", portal.openTime, engine::Above(0));
  content::ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", portal, &PortalOpener::audioSource);
});

}  // namespace

bool PortalOpener::IsOpenning() const { return engine::Time::time() - lastOpenTime < openTime; }

void PortalOpener::Open() {
  if (IsOpenning()) {
    // The lids are not aimed again, but the window restarts: with openTime 0.5, opens at 10 and
    // 10.4 hold off a close until 10.9.
    lastOpenTime = engine::Time::time();
    return;
  }
  lastOpenTime = engine::Time::time();
  TurnLids(-OPEN_ANGLE, OPEN_ANGLE);
}

void PortalOpener::Open(float delay) { openAt_ = engine::Time::time() + delay; }

void PortalOpener::Close(float delay) { closeAt_ = engine::Time::time() + delay; }

void PortalOpener::Close() {
  if (IsOpenning()) return;
  TurnLids(0, 0);
}

void PortalOpener::TurnLids(float leftDegrees, float rightDegrees) {
  turns_ = {TurnOf(leftDoor.Get(), leftDegrees), TurnOf(rightDoor.Get(), rightDegrees)};
  turnStart_ = engine::Time::time();
  turning_ = true;
}

PortalOpener::LidTurn PortalOpener::TurnOf(engine::GameObject* lid, float degrees) {
  if (!lid) return {};
  const engine::Transform& t = lid->transform();
  engine::Vector3 euler = t.localEulerAngles();
  euler.z = degrees;
  // The turn is stepped in world rotations, so the local angles are carried through the parent's
  // rotation.
  const engine::Quaternion to = t.parent() ? t.parent()->rotation() * engine::Euler(euler) : engine::Euler(euler);
  return {engine::Handle<engine::GameObject>(*lid), t.rotation(), to};
}

void PortalOpener::Update() {
  const float now = engine::Time::time();
  RunDueCalls(now);
  StepLids(now);
}

void PortalOpener::RunDueCalls(float now) {
  if (openAt_ >= 0 && now >= openAt_) {
    openAt_ = -1;
    Open();
  }
  // Runs after the open: when both fall due in one frame, the open has just set lastOpenTime and
  // this close is dropped.
  if (closeAt_ >= 0 && now >= closeAt_) {
    closeAt_ = -1;
    Close();
  }
}

void PortalOpener::StepLids(float now) {
  if (!turning_) return;
  const float t = engine::Clamp01((now - turnStart_) / openTime);
  const float eased = engine::Evaluate(engine::Ease::OutCubic, t);
  for (const LidTurn& turn : turns_) {
    if (engine::GameObject* lid = turn.lid.Get()) lid->transform().SetRotation(engine::Slerp(turn.from, turn.to, eased));
  }
  turning_ = t < 1;
}

}  // namespace hh

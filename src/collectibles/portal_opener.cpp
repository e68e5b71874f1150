#include "collectibles/portal_opener.h"

#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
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

void TurnAboutZ(engine::TweenManager& tweens, engine::GameObject* lid, float degrees, float seconds) {
  if (!lid) return;
  engine::Transform& t = lid->transform();
  engine::Vector3 euler = t.localEulerAngles();
  euler.z = degrees;
  const engine::Quaternion to = t.parent() ? t.parent()->rotation() * engine::Euler(euler) : engine::Euler(euler);
  tweens.Rotate(t, to, seconds).SetEase(engine::Ease::OutCubic);
}

}  // namespace

bool PortalOpener::IsOpenning() const { return engine::Time::time() - lastOpenTime < openTime; }

void PortalOpener::Open() {
  if (IsOpenning()) {
    lastOpenTime = engine::Time::time();
    return;
  }
  lastOpenTime = engine::Time::time();
  TurnLids(-OPEN_ANGLE, OPEN_ANGLE);
}

void PortalOpener::Open(float delay) {
  engine::Handle<PortalOpener> self(this);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), delay, [self] {
    if (PortalOpener* portal = self.Get()) portal->Open();
  });
}

void PortalOpener::Close(float delay) {
  engine::Handle<PortalOpener> self(this);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), delay, [self] {
    if (PortalOpener* portal = self.Get()) portal->Close();
  });
}

void PortalOpener::Close() {
  if (IsOpenning()) return;
  TurnLids(0, 0);
}

void PortalOpener::TurnLids(float leftDegrees, float rightDegrees) {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  TurnAboutZ(tweens, leftDoor.Get(), leftDegrees, openTime);
  TurnAboutZ(tweens, rightDoor.Get(), rightDegrees, openTime);
}

}  // namespace hh

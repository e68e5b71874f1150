/*
 * Gives every active human character one scale when the broker announces a level start. Start
 * subscribes and keeps a handle to the broker and the token, which OnDestroy needs to unsubscribe;
 * in between, each event leads to ScaleHumans. The scale is read from the component's data, or
 * stays at its default of 1.
 */
#include "characters/character_scaler.h"

#include <vector>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CharacterScaler", [](engine::GameObject& object, const engine::Json& fields,
                                                                 engine::LoadContext& context) {
  auto& scaler = object.AddComponent<CharacterScaler>();
  scaler.humanScale = context.Float(object, fields, "humanScale", scaler.humanScale);
});
}  // namespace

void CharacterScaler::Start() {
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  broker_ = broker;
  engine::Handle<CharacterScaler> self(this);
  // The listener holds a handle instead of `this`, so an event that reaches it after the scaler is
  // gone does nothing.
  token_ = broker->OnLevelStart.AddListener([self] {
    if (CharacterScaler* scaler = self.Get()) scaler->ScaleHumans();
  });
}

void CharacterScaler::OnDestroy() {
  if (EventBroker* broker = broker_.Get()) broker->OnLevelStart.RemoveListener(token_);
}

void CharacterScaler::ScaleHumans() {
  // The level's characters are the active ones; the pool's spare copies wait inactive.
  std::vector<Character*> characters;
  gameObject().engine().FindObjectsOfType(characters);
  for (Character* character : characters) {
    if (EnumUti::IsHuman(character->role)) character->transform().SetLocalScale(engine::Vector3(humanScale));
  }
}

}  // namespace hh

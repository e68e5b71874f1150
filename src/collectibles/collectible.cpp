/*
 * Builds pickups from content fields and runs them through being taken and coming back.
 * GetCollected hides the item, books its return, gives the player feedback and ends by raising one
 * event. The return after a pickup and the delayed first appearance are both coroutines that
 * finish in Respawn. Whether the item counts as present rests on its model being active, so hiding
 * the model is what marks it as taken.
 */
#include "collectibles/collectible.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/collector.h"
#include "core/event_broker.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "presentation/sound_manager.h"
#include "progression/player_data_manager.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {

// An unknown name is reported and leaves `sound` as it was, which is why the caller can ignore the
// result.
bool ReadSound(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
               TypeSoundIngame& sound) {
  const std::string name = context.String(object, fields, "collectSFX", "NONE");
  const std::pair<const char*, TypeSoundIngame> names[] = {{"NONE", TypeSoundIngame::NONE},
                                                           {"PICK_COIN", TypeSoundIngame::PICK_COIN},
                                                           {"COLLECT_SPEED", TypeSoundIngame::COLLECT_SPEED},
                                                           {"COLLECT_KEY", TypeSoundIngame::COLLECT_KEY}};
  for (const auto& [n, value] : names) {
    if (name == n) return sound = value, true;
  }
  context.Error(object, "collectSFX", "expected NONE, PICK_COIN, COLLECT_SPEED or COLLECT_KEY, not '" + name + "'");
  return false;
}

engine::ComponentReaderRegistration reader("Collectible", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  ReadCollectibleFields(object.AddComponent<Collectible>(), object, fields, context);
});

// False while the game manager or its state controller does not exist yet, so a coroutine waiting
// on this simply keeps waiting.
bool IsPlaying() {
  const GameManager* game = GameManager::Instance();
  return game && game->GameStateController && game->GameStateController->CurrentGameState() == GameState::IN_GAME;
}

}  // namespace

void ReadCollectibleFields(Collectible& collectible, engine::GameObject& object, const engine::Json& fields,
                           engine::LoadContext& context) {
  collectible.parameter = ReadCollectibleParameterField(context, object, fields, "parameter");
  // The field reader gives null without an error when the name is empty, so this line is what
  // makes the field mandatory. A name that is given but not found is reported by both.
  if (!collectible.parameter) context.Error(object, "parameter", "a collectible needs its kind");
  ReadSound(context, object, fields, collectible.collectSFX);
  const std::string fx = context.String(object, fields, "collectFX", "");
  if (!fx.empty()) {
    collectible.collectFX = context.engine().templates().Find(fx);
    if (!collectible.collectFX) context.Error(object, "collectFX", "no template named '" + fx + "'");
  }
  content::ObjectRef(context, object, fields, "model", collectible, &Collectible::model);
  content::ComponentRef<engine::Collider>(context, object, fields, "collider", collectible, &Collectible::collider);
}

// Hide does not clear isAlive; a taken item stops being alive because its model is inactive. A
// model that is gone also counts as not alive.
bool Collectible::IsAlive() const {
  const engine::GameObject* shown = model.Get();
  return isAlive && shown && shown->activeSelf();
}

void Collectible::Hide() {
  if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

// Undoes Hide. A pooled item may still be hidden from its last pickup, so whoever takes one out
// has to call this, as CollectibleDrops::Drop does.
void Collectible::Respawn() {
  isAlive = true;
  if (engine::GameObject* shown = model.Get()) shown->SetActive(true);
  if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
}

// A pending first appearance is called off: a key already found, taken with no collector
// before the match starts, must not pop up when its delay runs out.
void Collectible::GetCollected(Collector* collector) {
  StopAllCoroutines();
  Hide();
  // Has to come after StopAllCoroutines, which would cancel it, and before the collector check, so
  // that an item taken with no collector also comes back.
  if (parameter && parameter->canRespawn) StartCoroutine(RespawnAfter(parameter->respawnTime));
  if (!collector) return;
  const Character* taker = collector->character();
  const bool byPlayer = taker && taker->isPlayer;
  if (byPlayer) TellThePlayer();
  if (collectFX) {
    SimplePool::Spawn(*collectFX, transform().position() + engine::Vector3(0, COLLECT_FX_HEIGHT, 0),
                      engine::IdentityRotation());
  }
  // A letter taken by the player is announced through the broker alone; one taken by another
  // character goes on to OnDisappear.
  if (byPlayer && parameter && parameter->IsTypeCollectible(CollectibleType::Letter)) {
    if (EventBroker* broker = EventBroker::Instance()) broker->EmitLetterCollectedEvent(*this);
    return;
  }
  OnDisappear.Invoke(*this);
}

// The key is remembered for the level, the speed lines start, the phone buzzes and the pickup
// sounds.
void Collectible::TellThePlayer() const {
  if (!parameter) return;
  if (parameter->IsKeyCollectible()) {
    if (GameManager* game = GameManager::Instance()) game->OnKeyCollected();
  }
  if (parameter->IsTypeCollectible(CollectibleType::Speed)) {
    if (UiController* ui = UiController::Instance()) ui->Show(Screen::SpeedBoosterFX, true);
  }
  // Leaving here skips the vibration as well as the sound, so the key and speed effects must stay
  // above this line.
  if (collectSFX == TypeSoundIngame::NONE) return;
  const PlayerDataManager* data = PlayerDataManager::Instance();
  if (data && data->GetVibrateSetting() && platform::Services::HasCurrent()) {
    platform::Services::Current().vibration().Vibrate(PICKUP_VIBRATION_MS);
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundCollectible(collectSFX);
}

void Collectible::DelayedSpawn(float seconds) {
  if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
  StartCoroutine(SpawnWhenPlaying(seconds));
}

engine::Routine Collectible::RespawnAfter(float seconds) {
  co_await engine::Wait{seconds};
  Respawn();
}

// The delay counts from the moment the match is on, not from the call: with 5 seconds asked and a
// match that starts 12 seconds later, the item shows after 17. The state is not checked again
// during the second wait.
engine::Routine Collectible::SpawnWhenPlaying(float seconds) {
  co_await engine::WaitUntil{IsPlaying};
  co_await engine::Wait{seconds};
  Respawn();
}

// If a listener puts the object away during GetCollected, this raises the event a second time for
// the same pickup, so listeners must stand being called twice.
void Collectible::OnDisable() { OnDisappear.Invoke(*this); }

}  // namespace hh

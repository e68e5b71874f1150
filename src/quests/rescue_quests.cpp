/*
 * Puts a key into the level, completes the quest when the hub reports it collected, and then
 * orders the player onward. Both quests share CanRun, Goal and PlaceKey; their Init calls
 * SideQuest::Init first, because that clears matchListeners, and PlaceKey after it, because that
 * adds to them. Beyond the key, one quest stands a baby beside the player after a win, and the
 * other detaches a carried player on a revive.
 */
#include "quests/rescue_quests.h"

#include "characters/character.h"
#include "collectibles/quest_key.h"
#include "core/event_broker.h"
#include "core/simple_pool.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/level_manager.h"
#include "game/world_api.h"
#include "quests/quest_fields.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration saveReader("SaveBabyQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                                   engine::LoadContext& context) {
  auto& quest = object.AddComponent<SaveBabyQuest>();
  quest.keyPrefab = quest_fields::Template(context, object, fields, "keyPrefab");
  quest.babyPrefab = quest_fields::Template(context, object, fields, "babyPrefab");
});

engine::ComponentReaderRegistration findReader("BabyFindQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                                   engine::LoadContext& context) {
  object.AddComponent<BabyFindQuest>().keyPrefab = quest_fields::Template(context, object, fields, "keyPrefab");
});

void Trigger(engine::GameObject& object, const char* trigger) {
  if (engine::Animator* animator = object.GetComponentInChildren<engine::Animator>()) animator->SetTrigger(trigger);
}

// Zero levels gives `from` itself; a chain that ends too early gives null, so callers test the
// result.
engine::Transform* Ancestor(engine::Transform& from, int levels) {
  engine::Transform* t = &from;
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t;
}

}  // namespace

// --- The key ------------------------------------------------------------------------------------

bool KeyQuest::CanRun(std::string& why) const {
  // `why` is written only on failure, and the key is tested first, so with both things missing it
  // names the key.
  const LevelManager* level = Level();
  const WorldAPI* world = level ? level->worldAPI.Get() : nullptr;
  if (!keyPrefab) why = std::string(KindName()) + " quest has no keyPrefab";
  else if (!world || world->ObjectSpawnPoints.empty()) why = "WorldAPI has no ObjectSpawnPoints";
  else return true;
  return false;
}

// After completion the list stays empty, and AimAt turns an empty list into Eliminate; an
// uncompleted quest with no untaken key gets the same answer.
void KeyQuest::Goal(QuestGoal& goal) const {
  std::vector<engine::GameObject*> keys;
  if (!IsCompleted()) QuestKey::Untaken(gameObject().engine(), keys);
  AimAt(goal, QuestGoal::Action::Take, keys);
}

void KeyQuest::PlaceKey() {
  LevelManager* level = Level();
  if (keyPrefab && level && level->worldAPI) {
    const engine::Vector3 at = level->worldAPI->GetRandomObjectSpawnPoint();
    gameObject().engine().Instantiate(*keyPrefab, at, engine::IdentityRotation(), &level->transform());
  }
  // The completed test lets only the first key of a match count; SideQuest::Init resets that flag
  // for the next one.
  matchListeners.Listen(&EventBroker::OnKeyCollected, [this](Collectible&) {
    if (!IsCompleted()) CompleteQuest();
  });
}

// --- Save the baby ----------------------------------------------------------------------------

void SaveBabyQuest::Start() {
  // Kept in `listeners` because every Init empties matchListeners, which would drop this
  // subscription.
  listeners.Listen(&EventBroker::OnExitIngameState, [this] { OnExitIngameState(); });
}

void SaveBabyQuest::Init() {
  SideQuest::Init();
  panel.ShowIcon(false);
  panel.ShowProgress(false);
  panel.ShowCountdown(false);
  PlaceKey();
  panel.SetMission(SAVE_BABY);
}

void SaveBabyQuest::CompleteQuest() {
  panel.ShowIcon(true);
  ShowDoneThen(BABY_SAVED, NEXT_LINE_SECONDS, NEXT_FLOOR);
  EmitCompleted();
}

void SaveBabyQuest::OnExitIngameState() {
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  // An exit without a win returns before babyPlaced_ is set and keeps the subscription, so a loss
  // followed by a win still brings the baby. Once set, the flag bars a second one.
  if (babyPlaced_ || !player || level->Result() != LevelResult::Win) return;
  babyPlaced_ = true;
  listeners.Clear();
  const engine::Transform& at = player->transform();
  const engine::Quaternion turn = engine::Euler(0, BABY_YAW, 0) * at.rotation();
  // The offset runs along the fixed kRight, not the player's own right: with the player at x 2 the
  // baby stands at x 5, whichever way the player faces.
  engine::GameObject* baby = SimplePool::Spawn(babyPrefab, at.position() + engine::kRight * BABY_SIDE_OFFSET, turn);
  if (!baby) return;
  baby->transform().SetParent(&level->transform(), true);
  Trigger(*baby, "Happy");
}

// --- Find the key -----------------------------------------------------------------------------

void BabyFindQuest::Init() {
  SideQuest::Init();
  panel.ShowIcon(false);
  panel.ShowProgress(false);
  panel.ShowCountdown(false);
  PlaceKey();
  // Held in matchListeners, so starting the quest again replaces this subscription instead of
  // adding a second one.
  matchListeners.Listen(&EventBroker::OnReviveLevel, [this] { OnReviveLevel(); });
  panel.SetMission(FIND_KEY);
}

void BabyFindQuest::CompleteQuest() {
  ShowDoneThen(KEY_COLLECTED, NEXT_LINE_SECONDS, OPEN_DOOR);
  panel.ShowIcon(true);
  EmitCompleted();
}

// A player carried off by a monster (held two levels down in its tree) is let go on a revive:
// the carrier may move again and the player hangs where the carrier stands.
void BabyFindQuest::OnReviveLevel() {
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  if (!player) return;
  Trigger(player->gameObject(), "Revive");
  // The object two levels up counts as the carrier only if it has a Character; otherwise just the
  // player gets the trigger.
  engine::Transform* carrierObject = Ancestor(player->transform(), 2);
  if (Character* carrier = carrierObject ? carrierObject->gameObject().GetComponent<Character>() : nullptr) {
    carrier->SetCanMove(true);
    Trigger(carrier->gameObject(), "Revive");
  }
  // Three levels up is the carrier's own parent. In a chain of level, monster, hand, player, the
  // player moves from the hand to the level and becomes the monster's sibling.
  if (engine::Transform* holder = Ancestor(player->transform(), 3)) player->transform().SetParent(holder, true);
}

}  // namespace hh

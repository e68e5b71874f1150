/*
 * Runs a quest to destroy a computer, against a bomb clock once the player has done it before.
 * Init places the computer on later levels and sets the clock from a count kept in the prefs.
 * Update then runs the clock down to a loss and a blast, unless OnDestroyBreakable stops it first
 * and finishes the objective. CompleteQuest raises the stored count, which shortens the next
 * clock.
 */
#include "quests/destroy_pc_quest.h"

#include <algorithm>
#include <cstdio>

#include "characters/character.h"
#include "characters/ragdoll_controller.h"
#include "core/event_broker.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/level_manager.h"
#include "game/world_api.h"
#include "quests/quest_fields.h"
#include "quests/quest_target.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("DestroyPCQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  auto& quest = object.AddComponent<DestroyPCQuest>();
  quest.PC = quest_fields::Template(context, object, fields, "PC");
});

int DestroyedBefore() { return engine::Prefs::GetInt(DestroyPCQuest::COUNT_KEY, 0); }

// The blast throws the body up with a splash of blood.
void ThrowUp(Character& character) {
  RagdollController* ragdoll = character.ragdollController.Get();
  if (!ragdoll) return;
  // The ragdoll is switched on before its first body is pushed, and only that body gets the
  // impulse.
  ragdoll->SetRagdollActive(true);
  const auto& bodies = ragdoll->RagdollRigidbodies();
  engine::Rigidbody* first = bodies.empty() ? nullptr : bodies.front().Get();
  if (!first) return;
  first->AddForce(engine::kUp * DestroyPCQuest::BLAST_IMPULSE, engine::ForceMode::Impulse);
  const PrefabStorage* storage = PrefabStorage::Instance();
  engine::Transform& at = first->transform();
  if (engine::GameObject* blood = SimplePool::Spawn(storage ? storage->BloodController : nullptr, at.position(),
                                                    at.rotation())) {
    // Parented to the thrown body, the blood travels with it.
    blood->transform().SetParent(&at);
  }
}

}  // namespace

float DestroyPCQuest::BombTime(int destroyed) {
  // Each earlier success cuts TIME_CUT from FIRST_TIME, and the floor keeps the result from
  // falling below SHORTEST_TIME however high the count grows.
  return std::max(FIRST_TIME - TIME_CUT * static_cast<float>(destroyed), SHORTEST_TIME);
}

std::string DestroyPCQuest::CountdownText(float secondsLeft) {
  // Fractions are dropped: 75.9 gives 75 and reads 01:15. Zero and below read 00:00.
  const int whole = secondsLeft > 0 ? static_cast<int>(secondsLeft) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

void DestroyPCQuest::Start() {
  listeners.Listen(&EventBroker::OnDestroyBreakable, [this] { OnDestroyBreakable(); });
  listeners.Listen(&EventBroker::OnExtendQuestTime, [this] { ExtendTimeLeft(); });
}

bool DestroyPCQuest::CanRun(std::string& why) const {
  // Below this level the computer must already stand in the level as a QuestTarget. From it on,
  // Init makes one, so a template and a spawn point are needed instead. The reason is written to
  // why only when the answer is false.
  if (DisplayLevel() < FindQuest::FIRST_CLONED_LEVEL) {
    if (QuestTarget::CountFor(gameObject().engine(), KindName()) > 0) return true;
    why = "no breakable in the level is a computer's QuestTarget";
    return false;
  }
  const LevelManager* level = Level();
  const WorldAPI* world = level ? level->worldAPI.Get() : nullptr;
  if (!PC) why = "DestroyPCQuest has no PC";
  else if (!world || world->ObjectSpawnPoints.empty()) why = "WorldAPI has no ObjectSpawnPoints";
  else return true;
  return false;
}

void DestroyPCQuest::Init() {
  ObjectiveQuest::Init();
  LevelManager* level = Level();
  // The level test mirrors CanRun, so a computer is not added where the level brings its own.
  if (DisplayLevel() >= FindQuest::FIRST_CLONED_LEVEL && PC && level && level->worldAPI) {
    const engine::Vector3 at = level->worldAPI->GetRandomObjectSpawnPoint();
    gameObject().engine().Instantiate(*PC, at, engine::IdentityRotation(), &level->transform());
  }
  const int destroyed = DestroyedBefore();
  // maxTime keeps the full length for the bar, the extension cap and the refill on revive, while
  // timeLeft runs down.
  maxTime = timeLeft = BombTime(destroyed);
  panel.ShowProgress(false);
  panel.SetMission(mission);
  panel.SetMissionColor(quest_colors::WHITE);
  IsHurry = false;
  // With a stored count of 0 there is no clock, so a first attempt cannot time out.
  IsCountDown = destroyed > 0;
  panel.ShowCountdown(IsCountDown);
  if (IsCountDown) {
    panel.SetCountdown(CountdownText(timeLeft), quest_colors::GREEN, 0, quest_colors::GREEN);
  }
  matchListeners.Listen(&EventBroker::OnReviveLevel, [this] { Instance_OnRevive(); });
}

void DestroyPCQuest::Update() {
  if (!IsCountDown) return;
  timeLeft -= engine::Time::deltaTime();
  if (timeLeft < 0) {
    // Cleared before the loss and the blast, so the next Update returns at once and neither
    // happens twice.
    IsCountDown = false;
    if (LevelManager* level = Level()) level->EndGame(LevelResult::Lose);
    Explode();
    return;
  }
  ShowTime();
}

void DestroyPCQuest::ShowTime() {
  if (timeLeft <= HURRY_SECONDS) IsHurry = true;
  const engine::ui::Color color = timeLeft <= HURRY_SECONDS ? quest_colors::RED : quest_colors::GREEN;
  // The bar is the share of time left: 30 of 60 seconds gives 0.5. The test avoids dividing by a
  // zero maxTime.
  panel.SetCountdown(CountdownText(timeLeft), color, maxTime > 0 ? timeLeft / maxTime : 0, color);
  if (timeLeft > CALM_SECONDS) panel.SetMissionColor(quest_colors::WHITE);
}

void DestroyPCQuest::Explode() {
  Vibrate(VIBRATION_MS);
  LevelManager* level = Level();
  if (!level) return;
  // By index, re-read each step: a death may make a listener touch the list.
  for (size_t i = 0; i < level->characters.size(); ++i) {
    Character* character = level->characters[i].Get();
    if (!character || !character->IsAlive) continue;
    // Forced on for each living character just before Die, whatever it was set to.
    character->CanDie = true;
    engine::Handle<Character> handle(character);
    character->Die(nullptr);
    // Die may remove the character, so the body is fetched again through the handle before it is
    // thrown.
    if (Character* body = handle.Get()) ThrowUp(*body);
  }
}

void DestroyPCQuest::OnDestroyBreakable() {
  // Once the objective is done, further breakables change nothing.
  if (IsObjectiveDone() || !isActiveAndEnabled()) return;
  Vibrate(VIBRATION_MS);
  // Stopped first, so the clock cannot run out during the delay before the quest completes.
  IsCountDown = false;
  panel.SetCountdown(panel.CountdownText(), quest_colors::GREEN, 1, quest_colors::GREEN);
  panel.SetMissionColor(quest_colors::WHITE);
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitShowEnemy();
  panel.ShowCountdown(false);
  FinishObjective(DESTROYED, KILL_ALL_DELAY);
}

void DestroyPCQuest::CompleteQuest() {
  // The count is stored before the match ends. After the first success it is 1, which turns the
  // clock on in the next Init.
  engine::Prefs::SetInt(COUNT_KEY, DestroyedBefore() + 1);
  if (LevelManager* level = Level()) level->EndGame(LevelResult::Win);
  EmitCompleted();
}

// The cap at maxTime keeps the bar's share from going above 1.
void DestroyPCQuest::ExtendTimeLeft() { timeLeft = std::min(maxTime, timeLeft + EXTENSION); }

void DestroyPCQuest::Instance_OnRevive() { timeLeft = maxTime; }

}  // namespace hh

/*
 * Adds computer characters to a running match from points placed in the level. In Start, a spawn
 * point finds the CharacterSpawner on its own object and subscribes to the level-start event; the
 * event, a call or a trigger then makes it spawn, with IsSpawn limiting it to one attempt. The
 * spawner takes a character from the game manager's pool, poses it, parents it to the level
 * manager and enlists it in the Cascaders, so both managers must exist by then.
 */
#include "game/character_spawner.h"

#include <algorithm>
#include <string>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/characters_container.h"
#include "game/content_fields.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {
// Reads the two fields the spawn point types share; the point's current values are the fallbacks.
template <class Point>
void ReadPoint(Point& point, engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
  point.isForceToBerole = context.Bool(object, fields, "isForceToBerole", point.isForceToBerole);
  point.role = fields::ReadRoleField(context, object, fields, "role", point.role);
}

engine::ComponentReaderRegistration spawnerReader(
    "CharacterSpawner",
    [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) { object.AddComponent<CharacterSpawner>(); });
engine::ComponentReaderRegistration atStartReader(
    "SpawnAtStartLevel", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      ReadPoint(object.AddComponent<SpawnAtStartLevel>(), object, fields, context);
    });
engine::ComponentReaderRegistration botReader(
    "BotSpawnPoint", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& point = object.AddComponent<BotSpawnPoint>();
      ReadPoint(point, object, fields, context);
      point.roomIndex = context.Int(object, fields, "roomIndex", point.roomIndex);
    });
engine::ComponentReaderRegistration instanceReader(
    "InstanceBotSpawnPoint", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      ReadPoint(object.AddComponent<InstanceBotSpawnPoint>(), object, fields, context);
    });

// Without a game manager the level counts as 1, which gives DormantChance its upper limit.
int DisplayLevel() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}
}  // namespace

// --- CharacterSpawner -----------------------------------------------------------------------

Character* CharacterSpawner::Take(Role role) {
  GameManager* game = GameManager::Instance();
  // The level manager is not used here, but Spawn, SpawnInPlace and Enlist dereference it
  // unchecked, relying on this test.
  if (!game || !game->characterPool || !LevelManager::Instance()) {
    engine::Log::Warning("CharacterSpawner '" + name() + "': no match to spawn into");
    return nullptr;
  }
  return game->characterPool->GetCharacter(role, false);
}

// Both spawn methods call this after Renew, so the role and CanDie set here are applied last.
void CharacterSpawner::Enlist(Character& character, Role role) {
  character.SetRole(role);
  character.CanDie = false;
  LevelManager::Instance()->Cascaders.emplace_back(&character);
}

Character* CharacterSpawner::Spawn(Role role) {
  Character* character = Take(role);
  if (!character) return nullptr;
  // Position, rotation and parent are all set between this call and EndReTransform, while
  // activation and Renew come after the pair.
  character->BeginReTransform();
  // The character stands at a nav mesh point near the spawner, which need not be the spawner's
  // exact position.
  character->SetPosition(LevelManager::NavMeshPointNear(transform().position(), character->name()));
  character->transform().SetRotation(transform().rotation());
  character->transform().SetParent(&LevelManager::Instance()->transform());
  character->EndReTransform();
  character->gameObject().SetActive(true);
  character->Renew(true);
  Enlist(*character, role);
  return character;
}

// The caller has to give back movement and killing, as nothing here does; InstanceBotSpawnPoint
// does it after RELEASE_SECONDS.
Character* CharacterSpawner::SpawnInPlace(Role role) {
  Character* character = Take(role);
  if (!character) return nullptr;
  character->SetPosition(transform().position());
  character->transform().SetRotation(transform().rotation());
  character->transform().SetParent(&LevelManager::Instance()->transform());
  character->gameObject().SetActive(true);
  character->Renew(true);
  Enlist(*character, role);
  character->SetCanMove(false);  // held until the point lets it go
  character->SetCanKill(false);
  return character;
}

// --- Spawn points ---------------------------------------------------------------------------

void SpawnPointBase::Start() {
  spawner = gameObject().GetComponent<CharacterSpawner>();
  if (!spawner) engine::Log::Warning("Spawn point '" + name() + "' has no CharacterSpawner beside it");
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  // The listener goes through a handle, so an event raised after the point is gone does nothing.
  engine::Handle<SpawnPointBase> self(this);
  levelStartToken_ = broker->OnLevelStart.AddListener([self] {
    if (SpawnPointBase* point = self.Get()) point->OnLevelStart();
  });
}

void SpawnPointBase::OnDestroy() {
  // The broker is looked up again because it may already be gone when the point is destroyed.
  if (EventBroker* broker = EventBroker::Instance()) broker->OnLevelStart.RemoveListener(levelStartToken_);
}

Role SpawnPointBase::SpawnRole() const {
  if (isForceToBerole) return role;
  const LevelManager* level = LevelManager::Instance();
  // With no level manager the player is taken to be human, so an unforced point gives a killer.
  const bool playerIsHuman = !level || EnumUti::IsHuman(level->playerRole);
  return playerIsHuman ? EnumUti::RandomKillerRole() : Role::Human;
}

Character* SpawnPointBase::SpawnOnce() {
  if (IsSpawn) return nullptr;
  CharacterSpawner* at = spawner.Get();
  if (!at) return nullptr;
  // Marked before the spawn and whatever its outcome: if no character comes back, the point is
  // still used up. A missing spawner returns earlier and leaves the point unused.
  IsSpawn = true;
  return at->Spawn(SpawnRole());
}

// Falls by 0.02 per display level from 0.5 at level 3: level 5 gives 0.46 and level 11 gives 0.34.
// Level 12 would give 0.32 and is held at 0.33, and levels below 3 stay at 0.5.
float InstanceBotSpawnPoint::DormantChance(int displayLevel) {
  return std::clamp(0.5f - 0.02f * static_cast<float>(displayLevel - 3), 0.33f, 0.5f);
}

void InstanceBotSpawnPoint::OnLevelStart() {
  // Dormant points count as spawned: they never wake.
  if (engine::Random::value() < DormantChance(DisplayLevel())) IsSpawn = true;
}

// Only the player sets the point off. Every check comes before IsSpawn is set, so a bot walking in
// or a missing level manager does not use the point up.
void InstanceBotSpawnPoint::OnTriggerEnter(engine::Collider& other) {
  if (IsSpawn || !LevelManager::Instance()) return;
  // The collider may sit on a child object of the character, so the search goes up through the
  // parents.
  const Character* entering = other.gameObject().GetComponentInParent<Character>();
  if (!entering || !entering->isPlayer) return;
  CharacterSpawner* at = spawner.Get();
  if (!at) return;
  IsSpawn = true;
  Character* character = at->SpawnInPlace(SpawnRole());
  if (!character) return;
  // The character may be destroyed before the release comes, so the delayed call holds a handle
  // and not the pointer.
  engine::Handle<Character> spawned(character);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), RELEASE_SECONDS, [spawned] {
    if (Character* c = spawned.Get()) {
      c->SetCanMove(true);
      c->SetCanKill(true);
    }
  }).SetUpdate(true);
}

}  // namespace hh

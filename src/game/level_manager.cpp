// The level manager's start-up, match set-up (roles, difficulty, spawning) and tear-down. The
// counting, the result and the revive are in level_result.cpp.

#include "game/level_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/character.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/collectible_spawners.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "core/list_ulti.h"
#include "core/name_util.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "game/characters_container.h"
#include "game/content_fields.h"
#include "game/game_manager.h"
#include "game/rules/combat_director.h"
#include "game/rules/rules_manager.h"
#include "game/spawner.h"
#include "game/world_api.h"
#include "quests/side_quest_manager.h"
#include "ui/ui_controller.h"
#include "weapons/character_weapon_manager.h"

namespace hh {

namespace {

// Reads each object of the list `field`; a field that is not a list of objects is recorded as an
// error.
template <class Read>
void ReadRecords(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context, const char* field,
                 const char* shape, Read read) {
  const auto it = fields.find(field);
  if (it == fields.end()) return;
  // The whole list is checked before the first entry is read, so one entry of the wrong kind keeps
  // all of them out. An empty list passes and adds nothing.
  const bool listOfObjects =
      it->is_array() && std::all_of(it->begin(), it->end(), [](const engine::Json& e) { return e.is_object(); });
  if (!listOfObjects) {
    context.Error(object, field, std::string("expected a list of ") + shape);
    return;
  }
  for (const engine::Json& entry : *it) read(entry);
}

void ReadCharacterProperty(LevelManager& manager, engine::GameObject& object, const engine::Json& fields,
                           engine::LoadContext& context) {
  ReadRecords(object, fields, context, "characterProperty", "{\"role\", \"amount\"}", [&](const engine::Json& entry) {
    CharacterProperty property;
    property.role = fields::ReadRoleField(context, object, entry, "role", property.role);
    // This range covers one entry only. Two entries at the maximum each pass and together make
    // twice the limit, so the sum is checked after the list.
    property.amount = context.Int(object, entry, "amount", 0, engine::Between(0, LevelManager::MAX_CHARACTERS));
    manager.characterProperty.push_back(property);
  });
  if (const int64_t total = manager.TotalCharacters(); total > LevelManager::MAX_CHARACTERS) {
    context.Error(object, "characterProperty",
                  "the amounts add up to " + std::to_string(total) + " characters; a match holds at most " +
                      std::to_string(LevelManager::MAX_CHARACTERS));
  }
}

void ReadCharacterPositions(LevelManager& manager, engine::GameObject& object, const engine::Json& fields,
                            engine::LoadContext& context) {
  ReadRecords(object, fields, context, "characterPositions", "{\"position\": [x, y, z]}", [&](const engine::Json& entry) {
    // Kept in file order, because SpawnPositions takes the first entry as the fixed place on the
    // early levels.
    manager.characterPositions.push_back({context.Vec3(object, entry, "position", engine::Vector3(0))});
  });
}

void ReadDifficulty(LevelManager& manager, engine::GameObject& object, const engine::Json& fields,
                    engine::LoadContext& context) {
  const auto it = fields.find("overrideLevelDifficulty");
  // An explicit null counts as no override, so the level plays with the game manager's tables.
  if (it == fields.end() || it->is_null()) return;
  LevelDifficulty table;
  std::string error;
  if (!LevelDifficulty::FromJson(*it, table, error)) {
    context.Error(object, "overrideLevelDifficulty", error);
    return;
  }
  // Assigned only after a full read; a faulty table leaves the override unset rather than half
  // filled.
  manager.overrideLevelDifficulty = table;
}

}  // namespace

void ReadLevelManagerFields(LevelManager& manager, engine::GameObject& object, const engine::Json& fields,
                            engine::LoadContext& context) {
  // The claim comes first, so a second manager's fields are not read into a level that already
  // failed.
  if (!context.ClaimSingle("LevelManager", object)) return;
  // Here and below, the member's present value is passed as the fallback, so the defaults stay in
  // the class and are not repeated.
  manager.mapCenter = context.Vec3(object, fields, "mapCenter", manager.mapCenter);
  manager.mapSize = context.Float(object, fields, "mapSize", manager.mapSize, {0, LevelManager::MAX_MAP_SIZE, true});
  manager.minDistance = context.Float(object, fields, "minDistance", manager.minDistance, engine::AtLeast(0));
  fields::ObjectRefs(context, object, fields, "mapCameras", manager, &LevelManager::mapCameras);
  fields::ObjectRef(context, object, fields, "radarCamera", manager, &LevelManager::radarCamera);
  manager.levelTime = context.Float(object, fields, "levelTime", manager.levelTime, {0, LevelManager::MAX_LEVEL_TIME, true});
  manager.adsInMiddle = context.Bool(object, fields, "adsInMiddle", manager.adsInMiddle);
  ReadDifficulty(manager, object, fields, context);
  manager.canAIAttack = context.Bool(object, fields, "canAIAttack", manager.canAIAttack);
  ReadCharacterProperty(manager, object, fields, context);
  manager.isRandomPlayerRole = context.Bool(object, fields, "isRandomPlayerRole", manager.isRandomPlayerRole);
  manager.isForcePlayerRole = context.Bool(object, fields, "isForcePlayerRole", manager.isForcePlayerRole);
  manager.playerRole = fields::ReadRoleField(context, object, fields, "playerRole", manager.playerRole);
  manager.playerWeaponIndex = context.Int(object, fields, "playerWeaponIndex", manager.playerWeaponIndex, engine::AtLeast(-1));
  ReadCharacterPositions(manager, object, fields, context);
  fields::ComponentRef<WorldAPI>(context, object, fields, "worldAPI", manager, &LevelManager::worldAPI);
  fields::ComponentRef<RulesManager>(context, object, fields, "RulesManager", manager, &LevelManager::rulesManager);
  fields::ComponentRef<CombatDirector>(context, object, fields, "CombatDirector", manager,
                                       &LevelManager::combatDirector);
  fields::ComponentRef<CollectibleSpawnerManager>(context, object, fields, "collectibleSpawnerManager", manager,
                                                  &LevelManager::collectibleSpawnerManager);
}

namespace {
engine::ComponentReaderRegistration reader("LevelManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  ReadLevelManagerFields(object.AddComponent<LevelManager>(), object, fields, context);
});

// Counts as level 1 without a game manager, which also selects the early-level placement rules.
int DisplayLevel() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}
}  // namespace

// --- Start-up and tear-down -----------------------------------------------------------------

void LevelManager::Awake() { instance_ = this; }

// Prepares the level and only then reports to the game manager. OnLevelFinishedLoading enters the
// lobby at once, so the counts, the result and the collectibles have to be ready before that call.
// The characters are not spawned here but in StartLevel.
void LevelManager::Start() {
  engine::Handle<LevelManager> self(this);
  // OnDie belongs to the Character class and not to this level, so the subscription would outlast
  // the level if TearDown did not remove it. The handle makes a late call find null instead of a
  // destroyed manager.
  dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character* killer) {
    if (LevelManager* level = self.Get()) level->OnCharacterDie(victim, killer);
  });
  subscribed_ = true;
  // A scene may bring its own spawner. SpawnPositions uses the instance without testing it and so
  // depends on this line.
  if (!Spawner::Instance()) gameObject().AddComponent<Spawner>();
  SetUpLevelEnvironment();
  NameUtil::Init();
  if (GameManager* game = GameManager::Instance()) game->OnLevelFinishedLoading(*this);
  if (UiController* ui = UiController::Instance()) ui->Show(Screen::HideButton, true);
}

void LevelManager::SetUpLevelEnvironment() {
  ZombieCount = HumanCount = 0;
  result = LevelResult::NotDecided;
  SetUpCollectibles();
}

// The spawners lay their items out now; an item with a first-spawn delay shows once the match
// is on and the delay has passed. A key taken before a loss or a quit stays taken.
void LevelManager::SetUpCollectibles() {
  CollectibleSpawnerManager* spawners = collectibleSpawnerManager.Get();
  // A level without a spawner manager is valid; it simply has no collectibles.
  if (!spawners) return;
  collectibles = spawners->GetCollectibles();
  const GameManager* game = GameManager::Instance();
  const bool keyTaken = game && game->dataLevel.isKeyCollected;
  for (const auto& handle : collectibles) {
    Collectible* item = handle.Get();
    const CollectibleParameter* kind = item ? item->Parameters() : nullptr;
    // Skips items that have been destroyed and items without parameters, as the delay and the key
    // test both need them.
    if (!kind) continue;
    if (kind->delayFirstSpawnTime > 0) {
      item->DelayedSpawn(kind->delayFirstSpawnTime);
    } else {
      item->Respawn();
    }
    // The key is laid out like any other item first and then taken away with no collector, so no
    // character is credited with it.
    if (kind->IsKeyCollectible() && keyTaken) item->GetCollected(nullptr);
  }
}

// Hands the items back to the game manager's pool, which outlives the level scene. The list is
// emptied even when there is no pool, so a second call finds nothing to do.
void LevelManager::DespawnCollectibles() {
  GameManager* game = GameManager::Instance();
  CollectibleContainer* pool = game ? game->collectiblePool.get() : nullptr;
  for (const auto& handle : collectibles) {
    if (Collectible* item = handle.Get(); item && pool) pool->ReturnCollectible(*item);
  }
  collectibles.clear();
}

void LevelManager::OnDestroy() {
  TearDown();
  DespawnCollectibles();
  // The next level may have registered itself before this one is destroyed; its registration then
  // has to stay.
  if (instance_.Get() == this) instance_.Reset();
}

// Runs from OnDestroy and also from FailSetUp, so it has to bear being called twice: the flag
// prevents a second unsubscribe and the emptied list a second return of the characters. After a
// failed set-up the level no longer hears of deaths, as only Start subscribes.
void LevelManager::TearDown() {
  if (subscribed_) Character::OnDie.Unsubscribe(dieToken_);
  subscribed_ = false;
  GameManager* game = GameManager::Instance();
  for (const auto& handle : characters) {
    Character* character = handle.Get();
    if (!character) continue;
    // The weapon goes before the character does, because the pool can hand the same character out
    // again.
    if (CharacterWeaponManager* weapons = character->WeaponManager()) weapons->CleanUpWeapon();
    if (game && game->characterPool) game->characterPool->ReturnCharacter(*character);
  }
  characters.clear();
  player.Reset();
  isKeyRequestAccepted = false;
}

// --- Match set-up ---------------------------------------------------------------------------

bool LevelManager::FailSetUp(const std::string& reason) {
  const engine::Scene* scene = gameObject().scene();
  // The reason may be setUpError itself, as SpawnCharacters passes it. The right side is a
  // finished new string before the assignment, so the text is not lost.
  setUpError = (scene ? engine::Content::LevelFile(scene->name()).string() + ": " : std::string()) + reason;
  engine::Log::Problem("The match cannot start: " + setUpError);
  // Gives back the characters taken before the failure; a match is never left half filled.
  TearDown();
  return false;
}

// Checks the list again although the reader did, because FillCharacters may have changed the
// amounts since. The first problem found ends the set-up through FailSetUp.
bool LevelManager::ValidateCharacters() {
  for (const CharacterProperty& property : characterProperty) {
    if (!fields::IsRole(property.role)) {
      return FailSetUp("characterProperty has a role outside the enumeration (" +
                       std::to_string(static_cast<int>(property.role)) + ")");
    }
    // Comes before the sum, where a negative amount could hide an excess in another entry.
    if (property.amount < 0) return FailSetUp("characterProperty has a negative amount");
  }
  if (const int64_t total = TotalCharacters(); total > MAX_CHARACTERS) {
    return FailSetUp("characterProperty adds up to " + std::to_string(total) + " characters; a match holds at most " +
                     std::to_string(MAX_CHARACTERS));
  }
  // The role is checked only when it is forced; otherwise ConfigPlayerRole overwrites it.
  if (isForcePlayerRole && !fields::IsRole(playerRole)) {
    return FailSetUp("playerRole is outside the enumeration (" + std::to_string(static_cast<int>(playerRole)) + ")");
  }
  return true;
}

// Sets a match up in a fixed order. The list is filled before it is validated, so the filled
// amounts are checked as well. The role comes next, since difficulty, match time and the number of
// killers depend on it. The count and the start event come last, when every character has its
// role. On false, setUpError holds the reason and nothing stays spawned.
bool LevelManager::StartLevel() {
  setUpError.clear();
  if (const GameManager* game = GameManager::Instance(); game && game->charactersPerMatch > 0) {
    FillCharacters(game->charactersPerMatch);
  }
  if (!ValidateCharacters()) return false;
  // Has to precede ConfigPlayerRole, which may already draw a killer role.
  EnumUti::ResetKillerRole();
  playerRole = ConfigPlayerRole();
  ConfigLevelDifficulty(playerRole);
  if (!SpawnCharacters(playerRole)) return false;
  if (CombatDirector* director = combatDirector.Get()) director->Init();
  if (SideQuestManager* quests = SideQuestManager::Instance()) quests->DelayInit();
  timeShowAd = 0;
  CountCharacters();
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitOnlevelStart();
  return true;
}

Role LevelManager::ConfigPlayerRole() {
  if (isForcePlayerRole) return playerRole;
  // Marks the role as settled, so a later call on this level returns the same role instead of
  // drawing again.
  isForcePlayerRole = true;
  const GameManager* game = GameManager::Instance();
  const float chance = game ? game->playerChanceToBeZombie : 0.4f;
  // With a chance of 0.4, a draw of 0.25 makes the player a killer and one of 0.7 a human.
  playerRole = engine::Random::value() < chance ? EnumUti::RandomKillerRole() : Role::Human;
  return playerRole;
}

void LevelManager::ConfigLevelDifficulty(Role role) {
  const bool human = EnumUti::IsHuman(role);
  // Set before the override is looked at, so the time for a non-human player is scaled in levels
  // with their own table too.
  SetGameTime(human ? levelTime : levelTime * MONSTER_TIME_FACTOR);
  if (overrideLevelDifficulty) {
    levelDifficulty = *overrideLevelDifficulty;
    return;
  }
  if (const GameManager* game = GameManager::Instance()) {
    levelDifficulty = human ? game->humanLevelDifficulty : game->zombieLevelDifficulty;
  }
}

int64_t LevelManager::TotalCharacters() const {
  // Summed in 64 bits, so large amounts cannot overflow before the limit is tested.
  int64_t total = 0;
  for (const CharacterProperty& property : characterProperty) total += property.amount;
  return total;
}

// Scales the amounts up to `count` in proportion. Amounts 1, 2 and 4 filled to 10 give 10/7, 20/7
// and 40/7, which round down to 1, 2 and 5 with remainders 3, 6 and 5. The two places left go to
// the second and third entry, making 1, 3 and 6. A list that is empty or already large enough is
// not changed, so a second call does nothing.
void LevelManager::FillCharacters(int count) {
  const int64_t total = TotalCharacters();
  if (total <= 0 || total >= count) return;
  std::vector<int64_t> remainders;
  int64_t given = 0;
  for (CharacterProperty& property : characterProperty) {
    // Multiplied before dividing, and in 64 bits, so that the remainder is exact and the product
    // does not overflow an int.
    const int64_t scaled = property.amount * static_cast<int64_t>(count);
    remainders.push_back(scaled % total);
    property.amount = static_cast<int>(scaled / total);
    given += property.amount;
  }
  // Hand out the rest one at a time to the entries that lost the most to rounding down.
  for (; given < count; ++given) {
    // A served entry is set to -1 below any real remainder, so it is not picked again. With
    // amounts of zero or more there are fewer places left than entries, so one extra each is
    // enough. On a tie the earlier entry wins.
    const auto largest = std::max_element(remainders.begin(), remainders.end());
    characterProperty[static_cast<size_t>(largest - remainders.begin())].amount += 1;
    *largest = -1;
  }
}

int LevelManager::KiraAmount() const {
  int killers = 0;
  for (const CharacterProperty& property : characterProperty) {
    // Only entries written as Kira count as killers here; other roles add to the total but not to
    // this number.
    if (property.role == Role::Kira) killers += property.amount;
  }
  return killers;
}

int LevelManager::KillerCount(Role role) const {
  int killers = KiraAmount();
  // A non-human player faces the count divided by the factor that also scales the match time. Were
  // the factor 2, 3 killers would become ceil(1.5) = 2. Rounding up keeps at least one killer when
  // the list has any.
  if (!EnumUti::IsHuman(role)) killers = static_cast<int>(std::ceil(static_cast<float>(killers) / MONSTER_TIME_FACTOR));
  return killers;
}

// Finds the places for a match, or returns nothing with the reason in setUpError. The reason lacks
// the level's file name, which FailSetUp adds when SpawnCharacters passes it on.
std::optional<std::vector<engine::Vector3>> LevelManager::SpawnPositions(int count) {
  Spawner* spawner = Spawner::Instance();
  // The fixed place is used on display levels 1 to 3 only, and only when the level lists a
  // position.
  const bool fixedFirst = DisplayLevel() <= 3 && !characterPositions.empty();
  engine::NavMeshHit hit;
  if (fixedFirst && !engine::NavMesh::SamplePosition(characterPositions[0].position, hit, PLACEMENT_RADIUS)) {
    // The player would stand off the mesh, out of everyone's reach, and the match would never end.
    const engine::Vector3& p = characterPositions[0].position;
    setUpError = "characterPositions[0] (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                 std::to_string(p.z) + ") is not within " + std::to_string(static_cast<int>(PLACEMENT_RADIUS)) +
                 " units of the navigation mesh";
    return std::nullopt;
  }
  std::vector<engine::Vector3> drawn;
  // A crowded map can miss the spacing on one draw by bad luck: draw again a few times. A map
  // that never keeps it (more characters than its square holds 25 apart) plays with the closer
  // points, as placement always has; only a square with no navigation mesh is refused.
  for (int attempt = 0; attempt < SPAWN_DRAWS; ++attempt) {
    drawn = fixedFirst ? spawner->GetRandomSpawnPosition(count, characterPositions[0].position, SPAWN_SPACING)
                       : spawner->GetRandomSpawnPosition(count, SPAWN_SPACING);
    // Both flags describe the latest draw and are overwritten by the next. Without a mesh another
    // draw cannot help, so the loop ends at once.
    if (Spawner::lastDrawSpaced || !Spawner::lastDrawOnMesh) break;
  }
  if (!Spawner::lastDrawOnMesh) {
    setUpError = "the map square of side " + std::to_string(mapSize) + " around (" + std::to_string(mapCenter.x) + ", " +
                 std::to_string(mapCenter.z) + ") has no navigation mesh to place " + std::to_string(count) +
                 " characters on";
    return std::nullopt;
  }
  return ListUlti::GetRandom(drawn, count);
}

// Places the player first, then killers until their number is reached, then humans. With 6
// characters and KillerCount giving 2, a human player is followed by 2 killers and 3 humans; a
// killer player uses up one of the 2, so 1 killer and 4 humans follow.
bool LevelManager::SpawnCharacters(Role role) {
  const int killers = KillerCount(role);
  const int count = static_cast<int>(TotalCharacters());  // at most MAX_CHARACTERS: checked before
  totalCharacter = count;
  if (count < 1) return FailSetUp("characterProperty gives no characters");
  const std::optional<std::vector<engine::Vector3>> positions = SpawnPositions(count);
  if (!positions) return FailSetUp(setUpError);
  HumanCount = count;
  characters.clear();

  int killersGiven = 0;
  for (int i = 0; i < count; ++i) {
    const bool isPlayer = i == 0;
    const Role characterRole =
        isPlayer ? role : (killersGiven < killers ? EnumUti::RandomKillerRole() : EnumUti::RandomHumanRole());
    Character* character = TakeCharacter(characterRole, isPlayer);
    // Characters taken earlier are already in the list, so the TearDown inside FailSetUp returns
    // them to the pool.
    if (!character) return FailSetUp(std::string("no character for role ") + RoleName(characterRole));
    if (isPlayer) player = character;
    SetUpCharacter(*character, (*positions)[static_cast<size_t>(i)]);
    GiveRole(*character, characterRole, killersGiven);
    // Nothing between TakeCharacter and this line can leave the loop early; a new exit there would
    // have to give the character back itself.
    characters.emplace_back(character);
  }
  return true;
}

Character* LevelManager::TakeCharacter(Role role, bool isPlayer) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->characterPool) return nullptr;
  return game->characterPool->GetCharacter(role, isPlayer);
}

void LevelManager::GiveRole(Character& character, Role role, int& killersGiven) {
  character.SetRole(role);
  // Counts the player as well, which is how a killer player reduces the number still to be handed
  // out.
  if (!EnumUti::IsHuman(role)) ++killersGiven;
}

engine::Vector3 LevelManager::NavMeshPointNear(const engine::Vector3& position, const std::string& who) {
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(position, hit, PLACEMENT_RADIUS)) return hit.position;
  const auto text = [](const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
  };
  // A place with no mesh nearby is reported but does not stop the match: the character is put at
  // the position asked for.
  engine::Log::CrashReport(text(hit.position) + " " + text(position) + " " + who);
  return position;
}

void LevelManager::SetUpCharacter(Character& character, const engine::Vector3& position) {
  // The position and rotation are changed between this call and EndReTransform; keep any further
  // move inside the pair.
  character.BeginReTransform();
  character.SetPosition(NavMeshPointNear(position, character.name()));
  // Characters face 180 degrees about the vertical axis, except on display level 2, where they
  // face 0.
  character.transform().SetRotation(engine::Euler(0, DisplayLevel() == 2 ? 0.0f : 180.0f, 0));
  character.EndReTransform();
  // Activated only after the move, so it does not appear where it last stood. Renew follows on the
  // active object.
  character.gameObject().SetActive(true);
  character.Renew(true);
}

}  // namespace hh

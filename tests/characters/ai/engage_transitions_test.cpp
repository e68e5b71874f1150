/*
 * Puts characters at chosen spots in a small level and asks the AI's transitions directly whether
 * they would fire. A test bakes the nav mesh, enters the characters in the level's list and runs a
 * frame, then builds behaviours and a transition by hand. SearchNow readies the transition for the
 * current frame, and the answer is read from the condition and from the target left in the
 * behaviour it leads to. Distances are mostly fractions of a character's own hearing radius, so
 * they follow the role data when it changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/ai/chase.h"
#include "characters/ai/gun_attack.h"
#include "characters/ai/move_to_player_behaviour.h"
#include "characters/ai/patrol_behaviour.h"
#include "characters/ai/zombie_range_attack.h"
#include "characters/character.h"
#include "characters/character_world.h"
#include "collectibles/collector.h"
#include "core/event_broker.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/level_manager.h"
#include "game/rules/rules_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/raycast_weapon.h"

using namespace hh;

namespace {

// A level floor with a nav mesh, a hub and a level manager whose list the searches walk.
class EngageTest : public ::testing::Test {
 protected:
  // The hub and the level are objects of the world's engine, so level is only a borrowed pointer.
  // The rules are set before any character enters, since they decide who counts as an enemy.
  EngageTest() {
    world.engine.CreateGameObject("EventBroker").AddComponent<EventBroker>();
    engine::GameObject& levelObject = world.engine.CreateGameObject("Level");
    level = &levelObject.AddComponent<LevelManager>();
    level->rulesManager = &levelObject.AddComponent<RulesDoom>();  // the sides are the teams
  }

  // The mesh reflects what stands in the world at the time of the call. A wall meant to block
  // walking has to be added before a bake, and a later wall needs another one.
  void BakeNavMesh() {
    auto& surface = world.engine.CreateGameObject("Surface").AddComponent<engine::NavMeshSurface>();
    surface.BuildNavMesh();
  }
  void AddWall(engine::Vector3 center, engine::Vector3 size) {
    engine::GameObject& wall = world.engine.CreateGameObject("Wall");
    wall.SetLayer(engine::LayerMask::NameToLayer("Wall"));
    wall.transform().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
  }
  // A character of `role` at `feet`, facing +z, entered in the level's list.
  Character& Enter(Role role, engine::Vector3 feet) {
    // The false makes this a character other than the player. The level's list is what the
    // searches go through, so a character made without this step would not be found.
    Character& c = world.Ready(role, false, feet);
    level->characters.emplace_back(&c);
    return c;
  }
  // Lets a transition search on this very frame, with its reaction time used up.
  template <class T>
  static void SearchNow(T& transition) {
    // Searches are spread over frames, one in four for the gunner and one in three for the others.
    // On frame 10 the slot becomes 2 for a gunner and 1 for the rest. The slot fits only the
    // current frame, so call this again after the world has run on.
    transition.timeReact = 0;
    transition.updateFrame = static_cast<int>(engine::Time::frameCount() % (std::is_same_v<T, GunAttackTransition> ? 4 : 3));
  }

  character_test::CharacterWorld world;
  LevelManager* level = nullptr;
};

TEST_F(EngageTest, AChaserHearsWhatIsBesideOrBehindButNeverWhatIsStraightAhead) {
  BakeNavMesh();
  Character& hunter = Enter(Role::Kira, {0, 0, 0});
  // Half the radius keeps each of the three spots well within hearing, so only the direction can
  // decide.
  const float near = 0.5f * hunter.HearingRadius();
  struct Case {
    engine::Vector3 at;
    bool heard;
  };
  for (const Case& c : {Case{{0, 0, near}, false}, Case{{near, 0, 0}, true}, Case{{0, 0, -near}, true}}) {
    // Drops the prey of the previous case and keeps the hunter, which was entered first. The old
    // prey was destroyed at the end of its round, so it must leave the list before the next
    // search.
    level->characters.resize(1);
    Character& prey = Enter(Role::Human, c.at);
    world.Frames(1);
    // New behaviours for each case keep a target found in one from showing up in the next.
    PatrolBehaviour wander(hunter);
    ChaseBehaviour chase(hunter);
    ChaseTransition search(wander, chase);
    SearchNow(search);
    EXPECT_EQ(search.IsConditionFullfilled(), c.heard) << c.at.x << "," << c.at.z;
    EXPECT_EQ(chase.Target.Get() == &prey, c.heard);
    world.engine.Destroy(prey.gameObject());
  }
}

TEST_F(EngageTest, CharactersOfOneSideNeverChaseEachOther) {
  BakeNavMesh();
  Character& hunter = Enter(Role::Kira, {0, 0, 0});
  // The other monster stands to the side, a direction in which a chaser would hear an enemy, so it
  // is not the angle that rules it out.
  Enter(Role::Rixa, {3, 0, 0});
  world.Frames(1);
  PatrolBehaviour wander(hunter);
  ChaseBehaviour chase(hunter);
  ChaseTransition search(wander, chase);
  SearchNow(search);
  EXPECT_FALSE(search.IsConditionFullfilled());
}

TEST_F(EngageTest, TheDetectionReducerShrinksHearingForChasersButNotForRangedMonsters) {
  BakeNavMesh();
  Character& chaser = Enter(Role::Kira, {0, 0, 0});
  Character& caster = Enter(Role::Vora, {0, 0, 0.01f});
  // Nine tenths of the smaller radius puts the prey within unreduced hearing of both monsters,
  // which stand almost on the same spot.
  const float within = 0.9f * std::min(chaser.HearingRadius(), caster.HearingRadius());
  // The chaser hears the prey only within sqrt(r^2 - d^2) = 0.8 of `within`.
  const float rk = chaser.HearingRadius();
  // With a radius of 10 and the prey at 9, d is about 6.94, and the hearing left is sqrt(100 -
  // 48.16) = 7.2, short of the prey.
  const float d = std::sqrt(rk * rk - 0.64f * within * within);
  Character& prey = Enter(Role::Human, {0, 0, -within});  // behind the chaser
  prey.collector->AddResource(CollectibleType::ReduceDetectRange, d);
  // The caster turns towards the prey, while the chaser keeps its back to it and has only its
  // hearing.
  caster.transform().SetRotation(engine::LookRotation({0, 0, -1}));
  world.Frames(1);

  PatrolBehaviour wander(chaser);
  ChaseBehaviour chase(chaser);
  ChaseTransition chaseSearch(wander, chase);
  SearchNow(chaseSearch);
  EXPECT_FALSE(chaseSearch.IsConditionFullfilled());

  PatrolBehaviour casterWander(caster);
  ZombieRangeAttackBehaviour cast(caster);
  ZombieRangeAttackTransition castSearch(casterWander, cast);
  SearchNow(castSearch);
  EXPECT_TRUE(castSearch.IsConditionFullfilled());
  EXPECT_EQ(cast.target.Get(), &prey.transform());
}

TEST_F(EngageTest, ARangedMonsterHitByAnEnemyTurnsAtOnceWhileAChaserWaitsOutItsReaction) {
  BakeNavMesh();
  Character& caster = Enter(Role::Vora, {0, 0, 0});
  Character& chaser = Enter(Role::Kira, {4, 0, 0});
  // A Kira does not hear as far as 15 units, as the walk-up test shows, so at 30 the chaser can
  // learn of this attacker only through the combat event.
  Character& attacker = Enter(Role::Human, {0, 0, -30});
  world.Frames(1);
  PatrolBehaviour casterWander(caster);
  ZombieRangeAttackBehaviour cast(caster);
  ZombieRangeAttackTransition castEngage(casterWander, cast);
  PatrolBehaviour chaserWander(chaser);
  ChaseBehaviour chase(chaser);
  ChaseTransition chaseEngage(chaserWander, chase);

  // The attacker comes first and the one hit second. Neither transition has been through
  // SearchNow, so both reaction times are untouched.
  EventBroker::Instance()->EmitCombatEvent(attacker, caster);
  EventBroker::Instance()->EmitCombatEvent(attacker, chaser);
  EXPECT_TRUE(castEngage.IsConditionFullfilled());  // reaction time still full
  EXPECT_EQ(cast.target.Get(), &attacker.transform());
  EXPECT_FALSE(chaseEngage.IsConditionFullfilled());
  // Only the reaction time and the frame slot change here; the attacker from the earlier event is
  // still remembered.
  SearchNow(chaseEngage);
  EXPECT_TRUE(chaseEngage.IsConditionFullfilled());
  EXPECT_EQ(chase.Target.Get(), &attacker);
}

TEST_F(EngageTest, AWallInTheLineOfFireHidesTheTargetFromAGunner) {
  BakeNavMesh();
  Character& gunner = Enter(Role::Human, {0, 0, 0});
  const float ahead = 0.5f * gunner.HearingRadius();
  Enter(Role::Kira, {0, 0, ahead});
  world.Frames(1);
  PatrolBehaviour wander(gunner);
  GunAttackBehaviour shoot(gunner);
  GunAttackTransition search(wander, shoot);
  SearchNow(search);
  // This first search shows that the target can be engaged from here, so the refusal below is down
  // to the wall.
  EXPECT_TRUE(search.IsConditionFullfilled());

  // The wall stands halfway to the target. The mesh is not baked again, as the line of fire is
  // what counts here, and the slot is set anew because a frame has passed.
  AddWall({0, 1, ahead / 2}, {6, 3, 0.5f});
  world.Frames(1);
  SearchNow(search);
  EXPECT_FALSE(search.IsConditionFullfilled());
}

// The floor's edge is a drop: the mesh stops an agent's radius short of it, as it does along walls.
TEST_F(EngageTest, SomeoneStandingInTheMeshsMarginIsWithinWalkingButNotBehindAWall) {
  BakeNavMesh();
  Character& hunter = Enter(Role::Kira, {20, 0, 0});
  Character& prey = Enter(Role::Human, {29.8f, 0, 0});
  world.Frames(1);
  EXPECT_FALSE(IsWalkBlocked(hunter, prey)) << "the prey stands in the margin at the floor's edge";
  // The wall stands between the hunter at x 20 and the prey at 29.8, and its length leaves no
  // short way round. The second bake is what cuts the mesh along it.
  AddWall({25, 1, 0}, {0.5f, 3, 59});
  BakeNavMesh();
  EXPECT_TRUE(IsWalkBlocked(hunter, prey));
}

// While the clock runs a walk-up heads beside the player and is close at 20 units; once it has run
// out the walk-up heads for the player itself and is close only within the walker's hearing.
TEST_F(EngageTest, WalkUpsCloseInOnThePlayerOnceTheClockHasRunOut) {
  BakeNavMesh();
  Character& player = world.Ready(Role::Human, true, {0, 0, 0});
  // Enter makes only non-players, so the player is put in the list by hand and named to the level
  // as well.
  level->characters.emplace_back(&player);
  level->player = &player;
  Character& walker = Enter(Role::Kira, {15, 0, 0});
  world.Frames(1);
  MoveToPlayerBehaviour walkUp(walker);

  level->SetGameTime(30);
  walkUp.OnStart();
  EXPECT_GE(engine::Magnitude(walkUp.cacheDisplace), 12);
  walkUp.Update();
  EXPECT_TRUE(walkUp.CloseTrigger) << "15 units is close while the clock runs";

  level->SetGameTime(0);
  // The displacement is chosen in OnStart, so the behaviour is started again after the clock is
  // changed.
  walkUp.OnStart();
  EXPECT_EQ(walkUp.cacheDisplace, engine::Vector3(0));
  walkUp.Update();
  EXPECT_FALSE(walkUp.CloseTrigger) << "15 units is out of a Kira's hearing";
  // Only Update runs after this move, so closeness has to be judged anew on each update and not
  // once at the start.
  walker.SetPosition({0.5f * walker.HearingRadius(), 0, 0});
  walkUp.Update();
  EXPECT_TRUE(walkUp.CloseTrigger);
}

TEST_F(EngageTest, AGunnerLowOnBulletsReloadsInsteadOfEngagingAndAnEmptyGunEndsTheFight) {
  BakeNavMesh();
  Character& gunner = Enter(Role::Human, {0, 0, 0});
  Enter(Role::Kira, {0, 0, 0.5f * gunner.HearingRadius()});
  const engine::Template* pistol = world.engine.templates().Find("weapon_pistol");
  ASSERT_NE(pistol, nullptr);
  world.Frames(1);
  ASSERT_NE(gunner.WeaponManager(), nullptr);
  gunner.WeaponManager()->EquipWeapon(*pistol);
  world.Frames(2);
  RaycastWeapon* gun = gunner.WeaponManager()->GetEquipGun();
  ASSERT_NE(gun, nullptr);
  // Guards the sum below: a magazine of 3 gives 3 / 2 - 1 = 0, but one of 1 would give -1.
  ASSERT_GT(gun->MaxBulletCount, 2);

  PatrolBehaviour wander(gunner);
  GunAttackBehaviour shoot(gunner);
  GunAttackTransition engage(wander, shoot);
  GunAttackOverTransition over(shoot, wander);
  // Just under half a magazine: 12 bullets give 5. That is too few to start a fight, though the
  // gun is not empty.
  gun->CurrentBulletCount = gun->MaxBulletCount / 2 - 1;
  SearchNow(engage);
  EXPECT_FALSE(engage.IsConditionFullfilled());
  world.Seconds(5);  // the reload runs its course
  EXPECT_EQ(gun->CurrentBulletCount, gun->MaxBulletCount);
  SearchNow(engage);
  EXPECT_TRUE(engage.IsConditionFullfilled());

  // The time is the same for both checks, so it is the empty gun alone that ends the fight.
  over.time = 100;
  EXPECT_FALSE(over.IsConditionFullfilled());
  gun->CurrentBulletCount = 0;
  EXPECT_TRUE(over.IsConditionFullfilled());
}

}  // namespace

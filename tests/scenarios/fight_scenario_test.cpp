// Fights on the first shipped level, through the real match: the characters the level spawned,
// armed by its combat director, staged a few steps apart in the open.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "autopilot/autopilot.h"
#include "autopilot/match_report.h"
#include "characters/character.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "game/match_fixture.h"
#include "weapons/character_weapon_manager.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

constexpr float OPEN_LENGTH = 12;  // the staging line must be clear of walls this far

class FightScenario : public ::testing::Test {
 protected:
  FightScenario() : f([](BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}

  void PlayIn(Role role) {
    ASSERT_TRUE(f.booted);
    f.StartMatch(role);
    ASSERT_EQ(f.level().setUpError, "");
    f.Seconds(5.1f);  // past the player's protection
  }
  // Moves the player to a spot from which the navigation mesh runs uninterrupted along its
  // heading, and gives that heading.
  bool FindOpenLine(engine::Vector3& direction) {
    direction = f.player().transform().forward();
    direction.y = 0;
    direction = engine::Normalized(direction);
    const engine::Vector3 spawn = f.player().transform().position();
    for (int x = -4; x <= 4; ++x) {
      for (int z = -4; z <= 4; ++z) {
        engine::NavMeshHit spot;
        engine::NavMeshHit cut;
        if (!engine::NavMesh::SamplePosition(spawn + engine::Vector3(x * 4.0f, 0, z * 4.0f), spot, 1)) continue;
        if (engine::NavMesh::Raycast(spot.position, spot.position + direction * OPEN_LENGTH, cut)) continue;
        f.player().SetPosition(spot.position);
        f.Frames(1);
        return true;
      }
    }
    return false;
  }
  // Puts `c` `distance` along the line from the player, facing `facing`.
  void Stage(Character& c, const engine::Vector3& direction, float distance, const engine::Vector3& facing) {
    c.SetPosition(f.player().transform().position() + direction * distance);
    c.transform().SetForward(facing);
  }
  MatchFixture f;
};

TEST_F(FightScenario, AKiraPlayerKillsTheHumanStandingInItsView) {
  PlayIn(Role::Kira);
  engine::Vector3 line;
  ASSERT_TRUE(FindOpenLine(line));
  ASSERT_FALSE(f.Others(true).empty());
  Character& human = *f.Others(true).front();
  human.SetCanMove(false);
  Stage(human, line, 2, line);
  f.Seconds(1.5f);
  EXPECT_FALSE(human.IsAlive) << "the claws strike what they see in reach";
}

TEST_F(FightScenario, AHumanOutsideTheClawsReachIsLeftAlive) {
  PlayIn(Role::Kira);
  engine::Vector3 line;
  ASSERT_TRUE(FindOpenLine(line));
  Character& human = *f.Others(true).front();
  human.SetCanMove(false);
  Stage(human, line, 8, line);
  f.Seconds(1.5f);
  EXPECT_TRUE(human.IsAlive);
}

TEST_F(FightScenario, APlayerWithAPistolShootsDownTheKiraInItsLineOfFire) {
  PlayIn(Role::Human);
  engine::Vector3 line;
  ASSERT_TRUE(FindOpenLine(line));
  const engine::Template* pistol = f.engine.templates().Find("weapon_pistol");
  ASSERT_NE(pistol, nullptr);
  ASSERT_NE(f.player().WeaponManager()->EquipWeapon(*pistol), nullptr);
  ASSERT_FALSE(f.Others(false).empty());
  Character& kira = *f.Others(false).front();
  kira.SetCanMove(false);
  Stage(kira, line, 8, line);  // its back to the gun
  for (int i = 0; i < 4 * 60 && kira.IsAlive; ++i) f.Frames(1);
  EXPECT_FALSE(kira.IsAlive);
  EXPECT_EQ(f.level().Result(), LevelResult::Win) << "the level's only monster is down";
}

TEST_F(FightScenario, TheAutopilotPlaysAMatchToAResultWithinTheLevelTime) {
  ASSERT_TRUE(f.booted);
  autopilot::InstallAutopilot(f.engine);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    autopilot::MatchReport report(out);
    f.Start(Role::Kira);
    const float levelTime = f.level().levelTime * 1.5f;
    for (int i = 0; i < static_cast<int>(levelTime * 60) && report.Check() == 0; ++i) f.Frames(1);
    ASSERT_EQ(report.Check(), 1) << "undecided after the level time";
  }
  std::rewind(out);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  const std::string text(line);
  EXPECT_EQ(text.rfind("match 1: level 1 role Kira quest ", 0), 0u) << line;
  EXPECT_NE(text.find(" result win "), std::string::npos) << line;
}

}  // namespace

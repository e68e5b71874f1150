// A computer Kira on the first shipped level hunts down a human who stands still around a
// corner from it: no line of sight and no straight walk at the start, only the level's paths.
// The Kira wanders until it hears the human beside or behind it with a clear way, then chases;
// the match is deterministic, and with this seed its wandering brings it round the corner
// within the level time (a Kira does not always find a hidden human, which is the game).

#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "game/match_fixture.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

// A spot out of sight of `from` whose walk there is short: round a corner, not across the map.
bool FindAroundTheCorner(const engine::Vector3& from, engine::Vector3& spot) {
  for (int ring = 6; ring <= 12; ring += 2) {
    for (int step = 0; step < 24; ++step) {
      const float angle = glm::radians(15.0f * static_cast<float>(step));
      engine::NavMeshHit hit;
      const engine::Vector3 probe = from + engine::Vector3(std::cos(angle), 0, std::sin(angle)) * static_cast<float>(ring);
      if (!engine::NavMesh::SamplePosition(probe, hit, 1)) continue;
      engine::NavMeshHit cut;
      if (!engine::NavMesh::Raycast(from, hit.position, cut)) continue;  // in plain view
      engine::NavMeshPath path;
      if (!engine::NavMesh::CalculatePath(from, hit.position, engine::NavMesh::AllAreas, path) ||
          path.status != engine::NavMeshPathStatus::PathComplete || path.corners.size() < 3) {
        continue;
      }
      float length = 0;
      for (size_t i = 1; i < path.corners.size(); ++i) length += engine::Distance(path.corners[i - 1], path.corners[i]);
      if (length > 2.5f * static_cast<float>(ring)) continue;
      spot = hit.position;
      return true;
    }
  }
  return false;
}

TEST(CornerScenario, AComputerKiraFindsAndKillsAHumanAroundACorner) {
  MatchFixture f([](BootOptions& o) {
    o.contentDir = HH_SOURCE_CONTENT_DIR;
    o.seed = 2;
  });
  ASSERT_TRUE(f.booted);
  f.StartMatch(Role::Human);
  ASSERT_EQ(f.level().setUpError, "");
  f.Seconds(5.1f);  // past the player's protection

  std::vector<Character*> monsters = f.Others(false);
  ASSERT_EQ(monsters.size(), 1u) << "level 1 has one Kira";
  Character& kira = *monsters.front();
  // Only the player is left to find.
  f.KillSide(true, nullptr);

  Character& player = f.player();
  engine::Vector3 hideout;
  ASSERT_TRUE(FindAroundTheCorner(kira.transform().position(), hideout));
  player.SetPosition(hideout);
  f.Frames(1);

  for (int second = 0; second < 50 && player.IsAlive; ++second) f.Seconds(1);
  EXPECT_FALSE(player.IsAlive) << "the Kira never found the player";
  EXPECT_EQ(f.level().lastKiller.Get(), &kira);
  EXPECT_EQ(f.level().Result(), LevelResult::Lose);
}

}  // namespace

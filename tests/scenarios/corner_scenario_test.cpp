// A computer Kira hunts down a human who stands still behind a wall: no line of sight and no
// straight walk at the start, only the way round. The fixture level is one open room with a small
// alcove in its middle, open to the east; the Kira starts inside the alcove and the human stands
// south of it, behind the alcove's south wall, within the Kira's hearing. A wandering Kira
// draws its goals 10 to 20 units away, and the alcove is a sliver of that room, so it soon walks
// out; out of the alcove nothing stands between the two, and the first time the human is beside
// or behind it the Kira hears it and the chase ends the match. The outcome rests on the level,
// not on a lucky seed: every seed from 1 to 60 found the human within 40 s when the level was
// made, and the test plays four of them.

#include <gtest/gtest.h>

#include <filesystem>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "game/match_fixture.h"
#include "support/temp_dir.h"

using namespace hh;
using testing_support::MatchFixture;
namespace fs = std::filesystem;

namespace {

const engine::Vector3 KIRA_START(-0.5f, 0, 0);  // inside the alcove
const engine::Vector3 HIDEOUT(2.5f, 0, -5.0f);   // behind its south wall, 6 units away

// The shipped characters, weapons and main scene, with the fixture level as level 1.
class CornerContent {
 public:
  CornerContent() {
    const fs::path shipped = HH_SOURCE_CONTENT_DIR;
    fs::create_directory_symlink(shipped / "data", dir_ / "data");
    fs::create_directory_symlink(shipped / "templates", dir_ / "templates");
    fs::create_directories(dir_ / "levels");
    fs::create_symlink(shipped / "levels" / "Main.json", dir_ / "levels" / "Main.json");
    fs::create_symlink(fs::path(HH_TEST_FIXTURES) / "scenarios" / "corner" / "levels" / "Level1.json",
                       dir_ / "levels" / "Level1.json");
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

TEST(CornerScenario, AComputerKiraFindsAndKillsAHumanBehindAWall) {
  CornerContent content;
  for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MatchFixture f([&](BootOptions& o) {
      o.contentDir = content.path();
      o.seed = seed;
    });
    ASSERT_TRUE(f.booted);
    f.StartMatch(Role::Human);
    ASSERT_EQ(f.level().setUpError, "");
    std::vector<Character*> monsters = f.Others(false);
    ASSERT_EQ(monsters.size(), 1u);
    Character& kira = *monsters.front();
    Character& player = f.player();
    kira.SetPosition(KIRA_START);
    player.SetPosition(HIDEOUT);
    // The player stands still and does not fight back: this is about the Kira finding it.
    player.SetCanKill(false);
    f.Frames(1);

    // Behind a wall: neither a look nor a straight walk reaches the human.
    engine::NavMeshHit cut;
    ASSERT_TRUE(engine::NavMesh::Raycast(kira.transform().position(), player.transform().position(), cut));
    ASSERT_LT(engine::Distance(kira.transform().position(), player.transform().position()), kira.HearingRadius());
    f.Seconds(5.1f);  // past the player's protection

    for (int second = 0; second < 50 && player.IsAlive; ++second) f.Seconds(1);
    EXPECT_FALSE(player.IsAlive) << "the Kira never found the player";
    EXPECT_EQ(f.level().lastKiller.Get(), &kira);
    EXPECT_EQ(f.level().Result(), LevelResult::Lose);
  }
}

}  // namespace

// A first level that cannot be read: the start-up's screen gives way and the loading screen
// under it names the file and the fault, with no spinning wheel promising it is still coming.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/match_fixture.h"
#include "services/loading_start_manager.h"
#include "support/temp_dir.h"
#include "ui/lobby/service_screens.h"
#include "ui/ui_controller.h"

namespace {

namespace fs = std::filesystem;

// The small game content with its first level cut off half-way through.
struct BrokenFirstLevel : testing_support::TempDir {
  BrokenFirstLevel() {
    fs::copy(fs::path(HH_TEST_FIXTURES) / "game", path(), fs::copy_options::recursive);
    const fs::path level = path() / "levels" / "Level1.json";
    const auto size = fs::file_size(level);
    fs::resize_file(level, size / 2);
  }
};

TEST(LevelLoadError, TheStartScreenGivesWayToTheLoadingScreensReason) {
  BrokenFirstLevel content;
  testing_support::MatchFixture f([&](hh::BootOptions& o) { o.contentDir = content.path(); });
  ASSERT_TRUE(f.booted);
  hh::LoadingStartManager& start = hh::LoadingStartManager::Create(f.engine, {true});
  f.Seconds(8);
  ASSERT_FALSE(f.game().levelLoadError.empty());
  EXPECT_TRUE(start.IsFinished());

  hh::LoadingOverlay* loading = hh::ServiceScreens::Instance()->loading.Get();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->IsShow());
  EXPECT_EQ(loading->text->text, "THE LEVEL CANNOT BE PLAYED");
  EXPECT_EQ(loading->problem->text, f.game().levelLoadError);
  EXPECT_NE(loading->problem->text.find("Level1.json"), std::string::npos);
  EXPECT_FALSE(loading->transform().Find("Spinner")->gameObject().activeSelf());
}

}  // namespace

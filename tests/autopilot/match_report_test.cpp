// The headless scoreboard's line for a match counts the gold the player picked up during it and
// the boosters that took effect, and the summary gives the mean gold.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopilot/match_report.h"
#include "collectibles/booster_buttons.h"
#include "controls/player_controller.h"
#include "engine/input/control_settings.h"
#include "game/match_fixture.h"

namespace {

std::string Read(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, file)) text += buffer;
  return text;
}

TEST(MatchReportTest, AMatchLineCountsTheGoldPickedUpAndTheBoostersUsed) {
  testing_support::MatchFixture f([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; });
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    autopilot::MatchReport report(out);
    f.StartMatch(hh::Role::Human);
    report.Check();
    f.game().GetProfile().AddGold(6, "Collectible");
    hh::PlayerController::Instance()->Booster(engine::control::VISION)->Apply();
    f.KillSide(false, &f.player());
    ASSERT_TRUE(f.RunUntil(hh::GameState::END_GAME, 5));
    EXPECT_EQ(report.Check(), 1);
    report.PrintSummary();
  }
  const std::string text = Read(out);
  std::fclose(out);
  EXPECT_NE(text.find("result win"), std::string::npos) << text;
  EXPECT_NE(text.find("gold 6 boosters 1 kills"), std::string::npos) << text;
  EXPECT_NE(text.find("mean gold 6.0"), std::string::npos) << text;
}

}  // namespace

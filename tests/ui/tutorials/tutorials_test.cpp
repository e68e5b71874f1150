// The first levels' hints: the walking hand's path, when the hints show and go, the attack
// hint's rhythm and its end, the markers over the enemies, and the tutorial level's role.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "engine/input/input_injector.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/level_manager.h"
#include "support/temp_dir.h"
#include "ui/screens_fixture.h"
#include "ui/tutorials/level_tutorial_manager.h"
#include "ui/tutorials/target_tuts.h"
#include "ui/tutorials/ui_tutorials.h"
#include "ui/ui_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;

// Three points make two legs of one second each. At 1.5 the hand is halfway down the second leg,
// at (100, 50); at 2.5 it has wrapped round to 0.5, back at (50, 0). Both legs are 100 long, so
// these cases do not tell equal time per leg from equal speed.
TEST(TutHandPath, WalksThePointsTwoSecondsAPassAndStartsAgain) {
  hh::TutHand hand;
  hand.paths = {{0, 0}, {100, 0}, {100, 100}};
  struct Case {
    float t;
    Vector2 at;
  };
  for (const Case& c : {Case{0, {0, 0}}, Case{0.5f, {50, 0}}, Case{1, {100, 0}}, Case{1.5f, {100, 50}}, Case{2.5f, {50, 0}}}) {
    const Vector2 at = hand.PositionAt(c.t);
    EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.t;
    EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.t;
  }
}

struct TutorialTest : ::testing::Test, screens_test::ScreensFixture {
  hh::UITutorials& tutorials() { return *hh::UiController::Instance()->Tutorials; }
  // Reads the object's own flag, not its parents', and an empty handle counts as inactive.
  bool Active(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }
  engine::InputInjector inject{engine};
};

TEST_F(TutorialTest, TheFirstLevelShowsTheHintsInTheMatchAndAKeyPutsTheWalkingOneAway) {
  SetDisplayLevel(1);
  StartMatch(hh::Role::Human);
  Frames(1);
  EXPECT_TRUE(Active(tutorials().MoveTuts));
  EXPECT_TRUE(Active(tutorials().LookTuts));
  // Only the walking hint answers to the movement key; the look hint stays until the match is
  // over.
  inject.TapKey(engine::Key::W);
  Frames(2);
  EXPECT_FALSE(Active(tutorials().MoveTuts));
  // The player is human, so killing the monsters' side ends the match.
  KillSide(false, nullptr);
  ASSERT_TRUE(RunUntil(hh::GameState::END_GAME));
  Frames(1);
  EXPECT_FALSE(Active(tutorials().LookTuts));
}

TEST_F(TutorialTest, LaterLevelsShowNoHints) {
  SetDisplayLevel(3);
  StartMatch(hh::Role::Human);
  Frames(2);
  EXPECT_FALSE(Active(tutorials().MoveTuts));
  // The action exists on later levels too; it simply never starts its loop.
  EXPECT_FALSE(tutorials().howToKill->action->IsLooping());
}

TEST_F(TutorialTest, TheAttackHandSweepsAgainEveryFewSecondsUntilThePlayerAttacks) {
  SetDisplayLevel(1);
  // Stops in the lobby so that `released` can be replaced before the match starts the first sweep.
  ASSERT_TRUE(RunUntilLobby());
  Frames(1);
  std::shared_ptr<hh::ShowHowToKillAction> action = tutorials().howToKill->action;
  ASSERT_TRUE(action);
  bool letGo = false;
  action->released = [&letGo] { return letGo; };
  StartMatch(hh::Role::Human);
  EXPECT_EQ(action->plays, 1);
  // One loop is the sweep plus its pause, 4.7 seconds, so each 4.8 second wait below crosses one
  // loop point: the first near 4.7 starts play 2, the second near 9.4 finds `letGo` set and ends
  // the loop.
  EXPECT_NEAR(hh::ShowHowToKillAction::SequenceSeconds() + hh::ShowHowToKillAction::PAUSE_SECONDS, 4.7f, 1e-5f);
  Seconds(4.8f);
  EXPECT_EQ(action->plays, 2);
  letGo = true;  // seen at the next loop point
  Seconds(4.8f);
  EXPECT_EQ(action->plays, 2);
  EXPECT_FALSE(action->IsLooping());
}

TEST_F(TutorialTest, MarkersHangOverTheEnemiesOnTheFirstLevels) {
  SetDisplayLevel(2);
  StartMatch(hh::Role::Human);
  // A main camera 3 above and 8 back from one monster, turned towards it, so at least that monster
  // is in view. The position is set before LookAt, which turns from wherever the camera stands.
  engine::GameObject& eyes = engine.CreateGameObject("Eyes");
  eyes.tag = "MainCamera";
  eyes.AddComponent<engine::Camera>();
  hh::Character& monster = *Others(false).front();
  eyes.transform().SetPosition(monster.transform().position() + engine::Vector3(0, 3, -8));
  eyes.transform().LookAt(monster.transform().position());
  hh::TargetTuts& targets = *tutorials().gameObject().GetComponent<hh::TargetTuts>();
  targets.CreateMarkers();
  Frames(1);
  int shown = 0;
  for (const auto& marker : targets.targets) {
    if (!marker || !marker->gameObject().activeSelf()) continue;
    ++shown;
    EXPECT_FALSE(hh::EnumUti::IsHuman(marker->character->role));  // never over the player's side
  }
  // The loop skips hidden markers, so without this count it would pass with none shown at all.
  EXPECT_GE(shown, 1);
  SetDisplayLevel(4);
  Frames(1);
  // The level changes in the middle of the match, and one frame is enough: the markers stay in the
  // list and are only switched off.
  for (const auto& marker : targets.targets) EXPECT_FALSE(marker->gameObject().activeSelf());
}

// The shipped content with its first level run by the tutorial's level manager.
struct TutorialLevel : testing_support::TempDir {
  // Works on a copy in a temporary folder, so the source content is never written to.
  TutorialLevel() {
    const fs::path from = HH_SOURCE_CONTENT_DIR;
    for (const char* folder : {"data", "levels", "templates", "sounds"}) {
      fs::copy(from / folder, path() / folder, fs::copy_options::recursive);
    }
    const fs::path level = path() / "levels" / "Level1.json";
    std::stringstream text;
    // The whole file is read and its stream closed before the same path is opened for writing,
    // which empties it.
    text << std::ifstream(level).rdbuf();
    std::string json = text.str();
    // The shipped first level may be the tutorial already; a plain one is made into it.
    const std::string plain = "\"type\": \"LevelManager\",";
    // The match is on exact text, spacing and comma included, and only the first occurrence is
    // replaced. When it is absent the file is written back unchanged.
    if (const size_t at = json.find(plain); at != std::string::npos) {
      json.replace(at, plain.size(), "\"type\": \"LevelTutorialManager\", \"tutorialPlayerRole\": \"Kira\",");
    }
    std::ofstream(level) << json;
  }
};

TEST(LevelTutorial, ThePlayerIsAlwaysTheTutorialsKiraInFirstPerson) {
  // Declared before the fixture so that the folder outlives the game that loads from it.
  TutorialLevel content;
  testing_support::MatchFixture f([&](hh::BootOptions& o) { o.contentDir = content.path(); });
  ASSERT_TRUE(f.RunUntilLobby());
  ASSERT_NE(dynamic_cast<hh::LevelTutorialManager*>(&f.level()), nullptr);
  EXPECT_FALSE(f.level().IsPlayerRoleChoosable());  // no role cards on a tutorial
  // With no role to choose, starting the level goes straight to the reveal.
  f.game().StartCurrentLevel();
  ASSERT_EQ(f.state(), hh::GameState::SHOW_ROLE);
  EXPECT_EQ(f.level().playerRole, hh::Role::Kira);
  EXPECT_EQ(f.player().role, hh::Role::Kira);
  EXPECT_EQ(f.level().playerWeaponIndex, 0);
  ASSERT_NE(f.player().perspectiveCamera.Get(), nullptr);
  EXPECT_EQ(f.player().perspectiveCamera->GetPerspective(), hh::Perspective::FirstPerson);
}

}  // namespace

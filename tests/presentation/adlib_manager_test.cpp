// The announcer on the shipped lines: which kills and hunts show a line, in which colour, for
// how long (on unscaled time), spoken through the effects source; and its table's errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "characters/character.h"
#include "core/event_broker.h"
#include "engine/assets/content.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "presentation/adlib_manager.h"
#include "presentation/sound_manager.h"
#include "support/temp_dir.h"

namespace {

using hh::AdlibManager;

// Builds a small world with the real content, an announcer and three characters, of which only one
// is the player. Kills and hunts are raised directly as events, so no match has to run.
class AdlibManagerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  AdlibManagerTest() {
    // A fixed seed makes the drawn lines and the chance of a hunt warning the same on each run.
    engine::Random::InitState(7);
    engine::Prefs::OpenInMemory();
    // The root is set first because both the templates and the announcer's table are read from it.
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    engine::ui::InstallUi(engine);
    // With no backend given, the system runs on the silent one, which device() depends on for its
    // cast.
    engine::AudioSystem::Install(engine, nullptr);
    broker = &engine.CreateGameObject("EventBroker").AddComponent<hh::EventBroker>();
    announcer = &engine.CreateGameObject("Announcer").AddComponent<AdlibManager>();
    announcer->data = hh::AdlibData::Load(hh::AdlibData::DEFAULT_FILE);
    player = &Character("Player", true);
    human = &Character("Human", false);
    monster = &Character("Monster", false);
    engine.Step(FRAME);  // Start subscribes
  }
  ~AdlibManagerTest() override { engine::Prefs::Close(); }

  hh::Character& Character(const char* name, bool isPlayer) {
    hh::Character& c = engine.CreateGameObject(name).AddComponent<hh::Character>();
    c.isPlayer = isPlayer;
    return c;
  }
  void Run(float seconds) {
    // The small slack keeps rounding in the summed frame times from adding a frame: 1.4 s should
    // be 84 frames, not 85.
    for (float t = 0; t < seconds - 1e-4f; t += FRAME) engine.Step(FRAME);
  }
  engine::ui::Text& Line() { return *announcer->AdlibTxt.Get(); }
  // The announcer's own canvas is up only while a line shows: an idle one costs the UI a walk
  // and a sort every frame.
  bool CanvasUp() { return Line().transform().parent()->gameObject().activeSelf(); }
  engine::SilentAudioBackend& device() {
    // The cast is unchecked and holds only because the constructor installed audio without a
    // backend.
    return static_cast<engine::SilentAudioBackend&>(engine.GetSystem<engine::AudioSystem>()->backend());
  }
  // Compares the text alone, because the line to show is drawn at random and a test can know only
  // the list it came from.
  bool IsOneOf(const std::vector<hh::Adlib>& lines) const {
    for (const hh::Adlib& l : lines) {
      if (l.text == announcer->AdlibTxt->text) return true;
    }
    return false;
  }

  engine::Engine engine;
  hh::EventBroker* broker = nullptr;
  AdlibManager* announcer = nullptr;
  hh::Character *player = nullptr, *human = nullptr, *monster = nullptr;
};

TEST_F(AdlibManagerTest, ShipsSpokenLinesForEveryOccasion) {
  const hh::AdlibData& d = announcer->data;
  EXPECT_GE(d.KillBonus.size(), 3u);
  EXPECT_GE(d.DieBonus.size(), 3u);
  std::vector<hh::Adlib> all = d.KillBonus;
  all.insert(all.end(), d.DieBonus.begin(), d.DieBonus.end());
  all.push_back(d.BeTargeted);
  for (const hh::Adlib& line : all) {
    EXPECT_FALSE(line.text.empty());
    // ASSERT, because the length check dereferences the sound.
    ASSERT_NE(line.sound, nullptr) << line.text;
    EXPECT_GT(line.sound->length(), 0.2f) << line.text;
  }
  EXPECT_FALSE(announcer->IsShowing());
  EXPECT_FALSE(CanvasUp());
  EXPECT_EQ(AdlibManager::Instance(), announcer);
}

TEST_F(AdlibManagerTest, APlayersKillShowsAGreenSpokenLineForOneAndAHalfSecondsOfRealTime) {
  // The killer comes first and the victim second; the order decides whether the green or the red
  // line appears.
  hh::Character::OnKill.Invoke(*player, *monster);
  ASSERT_TRUE(announcer->IsShowing());
  EXPECT_TRUE(CanvasUp());
  EXPECT_TRUE(IsOneOf(announcer->data.KillBonus)) << Line().text;
  EXPECT_EQ(Line().color, AdlibManager::KILL_COLOR);
  EXPECT_GE(Line().fontSize, 80);
  EXPECT_LE(Line().fontSize, 99);
  // The last sound started must be a voice clip, which shows that the line was spoken and not only
  // displayed.
  ASSERT_NE(device().Latest(), nullptr);
  EXPECT_EQ(device().Latest()->clipName().substr(0, 6), "voice_");
  engine::Time::SetTimeScale(0);  // a paused game: the line still goes on time
  // Checks at 1.4 s and then at 1.6 s, on either side of the 1.5 s that the line lasts.
  Run(1.4f);
  EXPECT_TRUE(announcer->IsShowing());
  Run(0.2f);
  EXPECT_FALSE(announcer->IsShowing());
  EXPECT_FALSE(CanvasUp());
  // Restored by hand, since the time scale is set through a static call and the fixture does not
  // reset it.
  engine::Time::SetTimeScale(1);
}

TEST_F(AdlibManagerTest, ThePlayersDeathShowsARedLineForTwoSeconds) {
  hh::Character::OnKill.Invoke(*monster, *player);
  ASSERT_TRUE(announcer->IsShowing());
  EXPECT_TRUE(IsOneOf(announcer->data.DieBonus)) << Line().text;
  EXPECT_EQ(Line().color, AdlibManager::BAD_COLOR);
  // Checks at 1.9 s and 2.1 s, on either side of the two seconds.
  Run(1.9f);
  EXPECT_TRUE(announcer->IsShowing());
  Run(0.2f);
  EXPECT_FALSE(announcer->IsShowing());
}

TEST_F(AdlibManagerTest, AKillBetweenComputerCharactersShowsNothing) {
  // Comparing the number of sounds started shows that nothing was spoken either, not just that no
  // text appeared.
  const int before = device().startedCount();
  hh::Character::OnKill.Invoke(*monster, *human);
  hh::Character::OnKill.Invoke(*human, *monster);
  EXPECT_FALSE(announcer->IsShowing());
  EXPECT_EQ(device().startedCount(), before);
}

TEST_F(AdlibManagerTest, ASecondQuickKillReplacesTheLineWhichGoesWhenTheFirstOnesTimeIsUp) {
  hh::Character::OnKill.Invoke(*player, *monster);
  Run(1.0f);
  // Draw until the second line differs from the first, so the replacement shows.
  const std::string first = Line().text;
  // A draw may repeat the same line, so up to 20 further kills are raised until the text changes.
  // No frame is stepped in between, so the first line's clock stays at 1.0 s.
  for (int i = 0; i < 20 && Line().text == first; ++i) hh::Character::OnKill.Invoke(*player, *human);
  EXPECT_NE(Line().text, first);
  Run(0.6f);  // 1.6 s after the first kill, 0.6 s after the second
  EXPECT_FALSE(announcer->IsShowing());
}

TEST_F(AdlibManagerTest, BeingHuntedShowsTheRedWarningAboutHalfTheTimeButNeverOverAnotherLine) {
  int shown = 0;
  constexpr int TRIES = 200;
  for (int i = 0; i < TRIES; ++i) {
    broker->EmitPlayerBeingTargetEvent();
    // The warning was not drawn this time; no time has to pass before the next try because nothing
    // is on show.
    if (!announcer->IsShowing()) continue;
    ++shown;
    EXPECT_EQ(Line().text, announcer->data.BeTargeted.text);
    EXPECT_EQ(Line().color, AdlibManager::BAD_COLOR);
    // Slightly longer than the warning's two seconds, so the next try starts with no line in the
    // way.
    Run(2.05f);
    EXPECT_FALSE(announcer->IsShowing());
  }
  // Of 200 tries about 100 should show, and the bounds are 70 and 130. At an even chance the
  // standard deviation is about 7, so both lie more than four deviations out.
  EXPECT_GT(shown, TRIES * 35 / 100);
  EXPECT_LT(shown, TRIES * 65 / 100);

  hh::Character::OnKill.Invoke(*player, *monster);
  const std::string killLine = Line().text;
  // At an even chance, 20 hunts would all stay silent by luck only about once in a million, so an
  // unchanged line means that the warning gave way to it.
  for (int i = 0; i < 20; ++i) broker->EmitPlayerBeingTargetEvent();
  EXPECT_EQ(Line().text, killLine);
  EXPECT_EQ(Line().color, AdlibManager::KILL_COLOR);
}

TEST_F(AdlibManagerTest, LeavingTheMatchHidesTheLineAndADestroyedAnnouncerHearsNothing) {
  hh::Character::OnKill.Invoke(*player, *monster);
  broker->EmitExitIngameState();
  // Checked without stepping a frame: the line is hidden by the event itself.
  EXPECT_FALSE(announcer->IsShowing());
  engine.Destroy(announcer->gameObject());
  // The step lets the requested destruction take effect before the instance is looked up.
  engine.Step(FRAME);
  EXPECT_EQ(AdlibManager::Instance(), nullptr);
  hh::Character::OnKill.Invoke(*player, *monster);  // no listener left to touch the gone line
  broker->EmitPlayerBeingTargetEvent();
}

TEST(AdlibTable, ABrokenTableIsLoggedWithItsFileAndFieldAndKeepsWhatReadWell) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load opens it.
  std::ofstream(dir / "data/Lines.json") << R"({"KillBonus": [{"text": "YES", "sound": "kazoo"}, 4],
      "DieBonus": "no", "BeTargeted": {"text": 5}})";
  engine::Content::SetRoot(dir.path());
  engine::LogCapture log;
  const hh::AdlibData d = hh::AdlibData::Load("Lines");
  // The entry with the unknown sound is kept with its text and a null sound, while the bare 4 is
  // dropped, which leaves one line out of two.
  ASSERT_EQ(d.KillBonus.size(), 1u);
  EXPECT_EQ(d.KillBonus[0].text, "YES");
  EXPECT_EQ(d.KillBonus[0].sound, nullptr);
  EXPECT_TRUE(d.DieBonus.empty());
  const std::string file = (dir / "data/Lines.json").string();
  for (const char* problem : {"object 'KillBonus[0]', field 'sound': names no sound 'kazoo'",
                              "field 'KillBonus[1]': expected an object", "field 'DieBonus': expected a list",
                              "object 'BeTargeted', field 'text': expected a string"}) {
    EXPECT_TRUE(log.Contains(file + ": " + problem)) << problem << "\n" << testing::PrintToString(log.lines());
  }
  // The first name has no file. The second leads back to the very table that loaded above, so an
  // empty result shows that the name itself was refused.
  for (const char* name : {"Missing", "../data/Lines"}) {
    log.Clear();
    EXPECT_TRUE(hh::AdlibData::Load(name).KillBonus.empty());
    EXPECT_TRUE(log.Contains("AdlibManager")) << name;
  }
  // The root is global, so it is put back before the temporary directory disappears.
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
}

}  // namespace

// The sound manager built from the shipped template, listened to through a recording device:
// which clip each name plays and where, the errors for names it has no sound for, the two
// settings, the music fades and the player's footstep loop.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/content.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "presentation/sound_data.h"
#include "presentation/sound_manager.h"
#include "services/analytics.h"
#include "support/temp_dir.h"

namespace {

using hh::SoundManager;
using Voice = engine::SilentAudioBackend::PlayedVoice;

// Each test gets a fresh engine, sound manager and in-memory preferences. Sounds go to a silent
// device that records every started voice, and the tests read clip, loop flag and volume back from
// it.
class SoundManagerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  SoundManagerTest() {
    // With no backend given the system falls back to the silent one, which the cast in device()
    // relies on.
    engine::AudioSystem::Install(engine, nullptr);
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    // Keeps the player's stored settings out of the test; the sound settings and the first-use key
    // start out absent.
    engine::Prefs::OpenInMemory();
    // The manager is built from its template on request, so content root, templates and
    // preferences must be in place by now.
    sounds = SoundManager::Instance();
    engine.Step(FRAME);  // Start applies the settings
    engine::GameObject& holder = engine.CreateGameObject("Character");
    // Stands for a character's own source, apart from the four sources the manager owns.
    characterSource = &holder.AddComponent<engine::AudioSource>();
  }
  // Preferences are static state, closed here so the next test opens an empty set. This body runs
  // before the engine member is destroyed.
  ~SoundManagerTest() override { engine::Prefs::Close(); }

  // Advances whole frames until the sum reaches the given time, and may overshoot by about one
  // frame. The fade tests therefore leave a margin around the one-second mark.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += FRAME) engine.Step(FRAME);
  }
  engine::SilentAudioBackend& device() {
    // Unchecked cast, valid because the constructor installed the system without a backend of its
    // own.
    return static_cast<engine::SilentAudioBackend&>(engine.GetSystem<engine::AudioSystem>()->backend());
  }
  // Needs at least one started voice, since the pointer is dereferenced unchecked.
  const Voice& LastVoice() { return *device().Latest(); }
  // Counts from the start of the engine, so tests compare it with an earlier reading.
  int Started() { return device().startedCount(); }
  engine::AudioSource& Music() { return *sounds->bgMusic.Get(); }

  engine::Engine engine;
  SoundManager* sounds = nullptr;
  engine::AudioSource* characterSource = nullptr;
};

TEST_F(SoundManagerTest, TemplateGivesTheSourcesAndTheShippedTable) {
  ASSERT_NE(sounds, nullptr);
  for (const auto* source : {&sounds->bgMusic, &sounds->fxSound, &sounds->fxSoundFootStep, &sounds->endGameSound}) {
    ASSERT_NE(source->Get(), nullptr);
    // Kept across level loads, sources and all.
    EXPECT_EQ(source->Get()->gameObject().scene(), &engine.scenes().persistentScene());
  }
  ASSERT_NE(sounds->soundData.Get(), nullptr);
  EXPECT_EQ(sounds->soundData->AudioWin, engine::AudioClips::Get("win"));
  EXPECT_TRUE(Music().loop);
  EXPECT_EQ(Music().group, engine::AudioGroup::Music);
  EXPECT_TRUE(SoundManager::Instance() == sounds);  // one manager, found again
}

// Every entry of the shipped table names a sound, and no two entries share one, so the player
// can tell every event by ear.
TEST_F(SoundManagerTest, TheShippedTableNamesADistinctSoundForEveryEntry) {
  const hh::SoundData& t = *sounds->soundData.Get();
  // One swing and hit pair for each role, as weapon sounds are looked up by role.
  EXPECT_EQ(t.AudioAttacks.size(), static_cast<size_t>(hh::ROLE_COUNT));
  EXPECT_EQ(t.ListAudioCollects.size(), 3u);  // one per collect sound after NONE
  EXPECT_EQ(t.Others.size(), 4u);
  EXPECT_EQ(t.CinematicAudioClips.size(), 3u);
  EXPECT_EQ(t.AudioSingleKills.size(), 4u);
  EXPECT_EQ(t.AudioMultiKills.size(), 3u);
  // Gathers the single clips first, then the lists, then both sounds of each weapon. A new field
  // of SoundData has to be added here to be covered.
  std::vector<engine::AudioClipRef> all = {
      t.AudioClickBtn, t.AudioFootStepHuman, t.AudioFootStepZombie, t.AudioRevive, t.AudioReward, t.AudioSpinWheel,
      t.AudioStartHuman, t.AudioStartKiller, t.AudioWin, t.AudioLose, t.AudioLoading, t.AudioLobby, t.AudioOverTime,
      t.reloadGun, t.AudioZombieTurn, t.AudioZombieDie, t.ObjectBroken, t.DoorOpen, t.GiantAttack};
  for (const auto* list : {&t.AudioBgs, &t.CinematicAudioClips, &t.AudioSingleKills, &t.AudioMultiKills,
                           &t.AudioBossClips, &t.AudiosHumanDie, &t.ListAudioCollects, &t.Others}) {
    all.insert(all.end(), list->begin(), list->end());
  }
  for (const hh::WeaponSound& w : t.AudioAttacks) all.insert(all.end(), {w.swing, w.hit});
  std::set<std::string> names;
  for (const engine::AudioClipRef& clip : all) {
    // A name that matches no sound is read as null, so this catches misspelt entries and guards
    // the dereference below.
    ASSERT_NE(clip, nullptr);
    // insert reports false in second when the name is already in the set, which marks a duplicate.
    EXPECT_TRUE(names.insert(clip->name).second) << clip->name << " is named twice";
  }
}

TEST(SoundTable, ABrokenTableIsLoggedWithItsFileAndFieldAndTheRestStillReads) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  // Four faults beside one good field: an unknown sound, a string where a list belongs, a number
  // as a hit sound, and a list item that is no object.
  std::ofstream(dir / "data/Broken.json") << R"({"AudioWin": "win", "AudioLose": "kazoo", "AudioBgs": "music",
      "AudioAttacks": [{"swing": "swing", "hit": 3}, "no"]})";
  std::ofstream(dir / "data/NotJson.json") << "{ \"AudioWin\": ";
  engine::Content::SetRoot(dir.path());
  engine::Engine engine;
  hh::SoundData& data = engine.CreateGameObject("Sounds").AddComponent<hh::SoundData>();
  engine::LogCapture log;
  // Bad fields do not fail the load; it returns true as long as the file itself could be read as a
  // table.
  EXPECT_TRUE(data.Load("Broken"));
  EXPECT_EQ(data.AudioWin, engine::AudioClips::Get("win"));
  EXPECT_EQ(data.AudioLose, nullptr);
  EXPECT_TRUE(data.AudioBgs.empty());
  // The item that is no object is dropped, while the one with a bad hit stays, with a null clip in
  // that place.
  ASSERT_EQ(data.AudioAttacks.size(), 1u);
  EXPECT_EQ(data.AudioAttacks[0].hit, nullptr);
  const std::string file = (dir / "data/Broken.json").string();
  for (const char* problem : {"field 'AudioLose': names no sound 'kazoo'", "field 'AudioBgs': expected a list",
                              "field 'AudioAttacks[1]': expected an object",
                              "object 'AudioAttacks[0]', field 'hit': expected a string"}) {
    EXPECT_TRUE(log.Contains(file + ": " + problem)) << problem << "\n" << testing::PrintToString(log.lines());
  }
  // Here the load itself fails: broken JSON, no such file, a name with a path in it, and an empty
  // name.
  for (const char* table : {"NotJson", "Missing", "../data/Broken", ""}) {
    // Cleared each time, so that a message from the table before cannot satisfy the check.
    log.Clear();
    EXPECT_FALSE(data.Load(table)) << table;
    EXPECT_TRUE(log.Contains("SoundData on 'Sounds'")) << table;
  }
  // Restores the static root for the tests that follow.
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
}

TEST_F(SoundManagerTest, EachNamePlaysItsClipOnItsSource) {
  struct Case {
    hh::SoundName name;
    const char* clip;
    bool music;
  };
  const Case cases[] = {
      {hh::GameSound::Spin, "spin", false},
      {hh::GameSound::BGM_BOSS, "music", true},
      {hh::LevelResult::Win, "win", false},
      {hh::LevelResult::Lose, "lose", false},
      {hh::SingleKillPraise::GOOD, "voice_good", false},
      {hh::SingleKillPraise::TOTAL, "voice_total", false},
      {hh::MultiKillPraise::ULTRA_KILL, "voice_ultra_kill", false},
      {hh::TypeSoundIngame::PICK_COIN, "coin", false},
      {hh::TypeSoundIngame::COLLECT_KEY, "collect_key", false},
      {hh::Other::MineExplode, "mine_explode", false},
      {hh::Other::TeleportOut, "teleport_out", false},
      {hh::Cinematic::GateOpen, "gate_open", false},
      {hh::BreakableObjectSound::tree, "break", false},
  };
  for (const Case& c : cases) {
    const int before = Started();
    sounds->PlayFxSound(c.name);
    // Exactly one new voice, or LastVoice below would describe some other sound. ASSERT stops
    // before such a misleading comparison.
    ASSERT_EQ(Started(), before + 1) << hh::SoundNameText(c.name);
    EXPECT_EQ(LastVoice().clipName(), c.clip) << hh::SoundNameText(c.name);
    // In these cases the boss music alone loops; the effects play once.
    EXPECT_EQ(LastVoice().loop, c.music) << hh::SoundNameText(c.name);
  }
}

TEST_F(SoundManagerTest, NamesWithoutASoundThrow) {
  // Turns the outcome of a call into text: "enum: " and the message, "range", or "none" when
  // nothing is thrown. The wording of out_of_range is left out, as it is not part of the contract;
  // another exception type would escape and fail the test.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const hh::InvalidEnumArgument& e) {
      return std::string("enum: ") + e.what();
    } catch (const std::out_of_range&) {
      return "range";
    }
    return "none";
  };
  engine::AudioSource& source = *characterSource;
  EXPECT_EQ(message([&] { sounds->PlayFxSound(hh::SoundName{}); }), "enum: None is not supported");
  EXPECT_EQ(message([&] { sounds->PlayFxSound(hh::LevelResult::NotDecided); }), "range");
  // The overload that takes a source refuses names the plain one accepts: Spin and Win both play
  // without a source.
  EXPECT_EQ(message([&] { sounds->PlayFxSound(hh::GameSound::Spin, source); }),
            "enum: GameSound.Spin is not supported");
  EXPECT_EQ(message([&] { sounds->PlayFxSound(hh::LevelResult::Win, source); }),
            "enum: LevelResult.Win is not supported");
  // Stopping fails in two ways: out_of_range for single values within a kind that has stops, the
  // enum error for kinds that have none, such as praise and cinematics.
  EXPECT_EQ(message([&] { sounds->StopSound(hh::GameSound::BGM_BOSS); }), "range");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::GameSound::BGM_BONUS); }), "range");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::Other::TeleportIn); }), "range");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::SingleKillPraise::GOOD); }),
            "enum: SingleKillPraise.GOOD is not supported");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::Cinematic::GateOpen); }),
            "enum: Cinematic.GateOpen is not supported");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::Other::MineExplode); }), "none");
  // Stopping is more lenient than playing here: NotDecided throws when played but is accepted as a
  // stop.
  EXPECT_EQ(message([&] { sounds->StopSound(hh::LevelResult::NotDecided); }), "none");
  EXPECT_EQ(message([&] { sounds->StopSound(hh::TypeSoundIngame::NONE); }), "none");
}

TEST_F(SoundManagerTest, StopsOfResultsAndPickupsSilenceTheEffectsSource) {
  // Wrapped in SoundName one by one, because a braced list needs a single element type.
  for (hh::SoundName stop : {hh::SoundName{hh::LevelResult::Win}, hh::SoundName{hh::TypeSoundIngame::PICK_COIN},
                             hh::SoundName{hh::Other::MineExplode}, hh::SoundName{hh::GameSound::Spin}}) {
    // Started again on each pass so there is something to silence. These names share one source,
    // so stopping the coin or the spin also cuts off the win sound.
    sounds->PlayFxSound(hh::LevelResult::Win);
    ASSERT_TRUE(sounds->fxSound->isPlaying());
    sounds->StopSound(stop);
    EXPECT_FALSE(sounds->fxSound->isPlaying()) << hh::SoundNameText(stop);
    EXPECT_TRUE(LastVoice().stopped) << hh::SoundNameText(stop);
  }
}

TEST_F(SoundManagerTest, EffectsOffSilencesSwingsButNotHits) {
  sounds->SettingFxSound(false);
  EXPECT_TRUE(sounds->fxSound->mute);
  EXPECT_TRUE(sounds->fxSoundFootStep->mute);
  sounds->PlayWeaponSound(hh::Role::Kira, false, *characterSource);
  // The id is kept because the next sound replaces LastVoice; both voices are looked up again
  // after the step.
  const int swing = LastVoice().id;
  sounds->PlayWeaponSound(hh::Role::Kira, true, *characterSource);
  const int hit = LastVoice().id;
  // The step brings the voices' mix on the device up to date before the volumes are read.
  engine.Step(FRAME);
  EXPECT_EQ(device().Find(swing)->clipName(), "claw_swipe");
  // The swing still starts, but at volume 0, although it plays on the character's source and not
  // on a muted one of the manager.
  EXPECT_FLOAT_EQ(device().Find(swing)->mix.volume, 0);
  EXPECT_EQ(device().Find(hit)->clipName(), "claw_hit");
  EXPECT_FLOAT_EQ(device().Find(hit)->mix.volume, 1);

  sounds->SettingFxSound(true);
  sounds->PlayDeadSound(true, *characterSource);
  engine.Step(FRAME);
  // Compares just the nine letters of "death_cry", leaving room for different endings of the
  // clip's name.
  EXPECT_EQ(LastVoice().clipName().substr(0, 9), "death_cry");
  EXPECT_FLOAT_EQ(LastVoice().mix.volume, 1);
}

TEST_F(SoundManagerTest, MusicOffKeepsNewMusicSilent) {
  sounds->SettingMusic(false);
  EXPECT_FLOAT_EQ(sounds->bgVol, 0);
  EXPECT_TRUE(Music().mute);
  sounds->PlayBGM(0);
  // Longer than the one-second fade in, so the silence cannot come from a fade that is still under
  // way.
  Run(1.5f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_FLOAT_EQ(LastVoice().mix.volume, 0);
  sounds->SettingMusic(true);
  // Switching music back on restores full volume at once, without a new fade.
  EXPECT_FLOAT_EQ(Music().volume, 1);
  EXPECT_FALSE(Music().mute);
}

TEST_F(SoundManagerTest, TheFirstLobbyPlaysTheLoadingStingAndLaterOnesTheMusic) {
  EXPECT_FALSE(sounds->isLoaded);
  // isLoaded separates the two cases: the first lobby request plays the sting, leaves the music
  // source idle and sets the flag, so the second one starts the lobby music.
  sounds->PlayFxSound(hh::GameSound::Lobby);
  EXPECT_EQ(LastVoice().clipName(), "loading");
  EXPECT_FALSE(LastVoice().loop);
  EXPECT_TRUE(sounds->isLoaded);
  EXPECT_FALSE(Music().isPlaying());
  sounds->PlayFxSound(hh::GameSound::Lobby);
  EXPECT_EQ(LastVoice().clipName(), "music_lobby");
  EXPECT_TRUE(LastVoice().loop);
  EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, MusicFadesInAndStopsOnlyAfterItsFadeOut) {
  sounds->PlayBGM(0);
  EXPECT_FLOAT_EQ(Music().volume, 0);
  // The bounds are wide because they ask for a fade in progress, not for a certain curve.
  Run(0.5f);
  EXPECT_GT(Music().volume, 0.3f);  // half way through the fade in
  EXPECT_LT(Music().volume, 0.95f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(Music().volume, 1);

  sounds->StopSound(hh::GameSound::BGM);
  // The source must keep playing until the fade ends: at 0.9 seconds it is quiet but running, at
  // 1.1 it has stopped.
  Run(0.9f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_LT(Music().volume, 0.2f);
  Run(0.2f);
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SoundManagerTest, NewMusicDuringAFadeOutCancelsTheStop) {
  sounds->PlayBGM(0);
  // Lets the fade in finish, so the stop below begins from full volume.
  Run(1.1f);
  sounds->StopSound(hh::GameSound::Lobby);
  Run(0.5f);
  // Comes half way through the fade out. The pending stop must be dropped, or it would end the new
  // track.
  sounds->PlayBGM(1);
  EXPECT_FLOAT_EQ(Music().volume, 0);
  EXPECT_EQ(LastVoice().clipName(), "music_chase");
  // 0.5 + 0.7 = 1.2 seconds after the stop, while the new track is 0.7 seconds into its own fade
  // in.
  Run(0.7f);  // past the old fade's end
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_GT(Music().volume, 0.6f);
}

TEST_F(SoundManagerTest, MusicFadesWhileTheGameIsPaused) {
  sounds->PlayBGM(0);
  // Scaled time stands still now, so the fade can finish only if it runs on unscaled time.
  engine.time().timeScale = 0;
  Run(1.1f);
  EXPECT_FLOAT_EQ(Music().volume, 1);
}

TEST_F(SoundManagerTest, FootstepLoopStartsOnceAndRestartsAfterAStop) {
  const int before = Started();
  sounds->PlayFootStep();
  // Both calls lead to the same loop, and the second finds it running, so just one voice is
  // started.
  sounds->PlayFxSound(hh::GameSound::Footstep);
  ASSERT_EQ(Started(), before + 1);
  EXPECT_EQ(LastVoice().clipName(), "footstep");  // no player: the human step
  EXPECT_TRUE(LastVoice().loop);
  EXPECT_TRUE(sounds->isPlayFootStep);

  sounds->StopSound(hh::GameSound::Footstep);
  EXPECT_FALSE(sounds->isPlayFootStep);
  EXPECT_TRUE(LastVoice().stopped);
  // A clip name replaces the default step. It starts a second voice because the stop above cleared
  // isPlayFootStep.
  sounds->PlayFootStep("footstep_monster");
  EXPECT_EQ(Started(), before + 2);
  EXPECT_EQ(LastVoice().clipName(), "footstep_monster");
}

TEST_F(SoundManagerTest, FirstFootstepIsReportedOncePerInstall) {
  auto reported = [] {
    const auto& events = hh::Analytics::SentEvents();
    return std::count(events.begin(), events.end(), "first_use_joystik");
  };
  // The event list is static and may hold entries from earlier tests, so only the difference
  // counts.
  const auto before = reported();
  sounds->PlayFootStep();
  sounds->StopFootStep();
  // The second start finds the stored key and sends nothing; that key, not a flag in the manager,
  // is what the last check looks for.
  sounds->PlayFootStep();
  EXPECT_EQ(reported(), before + 1);
  EXPECT_TRUE(engine::Prefs::HasKey("first_use_joystik"));
}

TEST_F(SoundManagerTest, ShortContentTablesPlayNothingAndSayWhy) {
  hh::SoundData& t = *sounds->soundData.Get();
  // Leaves entries 0 and 1, so the lookup for a role with number 6 falls outside.
  t.AudioAttacks.resize(2);
  t.Others.clear();
  const int before = Started();
  engine::LogCapture log;
  sounds->PlayWeaponSound(hh::Role::GiantToilet, true, *characterSource);
  sounds->PlayFxSound(hh::Other::WeaponTake);
  // The list begins after NONE, so its index is the value less one, and NONE becomes -1. Such gaps
  // in the table are logged and skipped, without an exception.
  sounds->PlaySoundCollectible(hh::TypeSoundIngame::NONE);
  EXPECT_EQ(Started(), before);
  EXPECT_TRUE(log.Contains("AudioAttacks has no entry 6"));
  EXPECT_TRUE(log.Contains("Others has no entry 3"));
  EXPECT_TRUE(log.Contains("ListAudioCollects has no entry -1"));
}

}  // namespace

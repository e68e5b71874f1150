// The player's volumes: stored, applied to the engine's audio at once, and read back safely
// from a store that holds nonsense.

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "presentation/sound_settings.h"

namespace {

using hh::SoundSettings;

// Each test gets an engine with its own audio system and an in-memory preference store, calls the
// static SoundSettings functions and checks what reached the audio system or what the getters
// return. The store belongs to no engine, so the fixture opens and closes it around each test.
// `engine` is declared before `audio` because members are built in that order and Install needs
// the engine.
class SoundSettingsTest : public ::testing::Test {
 protected:
  SoundSettingsTest() : audio(engine::AudioSystem::Install(engine, nullptr)) { engine::Prefs::OpenInMemory(); }
  ~SoundSettingsTest() override { engine::Prefs::Close(); }
  engine::Engine engine;
  engine::AudioSystem& audio;
};

TEST_F(SoundSettingsTest, FreshStoreIsFullVolumeAndNoMuteOnFocusLoss) {
  SoundSettings::Apply();
  EXPECT_EQ(audio.masterVolume(), 1);
  EXPECT_EQ(audio.groupVolume(engine::AudioGroup::Music), 1);
  EXPECT_EQ(audio.groupVolume(engine::AudioGroup::Sfx), 1);
  EXPECT_FALSE(audio.muteWhenUnfocused());
}

TEST_F(SoundSettingsTest, SettersApplyAtOnceAndSurviveARestart) {
  SoundSettings::SetMasterVolume(0.5f);
  SoundSettings::SetMusicVolume(0.25f);
  SoundSettings::SetEffectsVolume(2);  // clamped
  SoundSettings::SetMuteOnFocusLoss(true);
  EXPECT_EQ(audio.masterVolume(), 0.5f);
  EXPECT_EQ(audio.groupVolume(engine::AudioGroup::Music), 0.25f);
  EXPECT_EQ(audio.groupVolume(engine::AudioGroup::Sfx), 1);
  EXPECT_TRUE(audio.muteWhenUnfocused());

  // The store stays open while this engine gets an audio system of its own, so its volumes can
  // only come from the stored values.
  engine::Engine next;  // a later run over the same store
  engine::AudioSystem& nextAudio = engine::AudioSystem::Install(next, nullptr);
  SoundSettings::Apply();
  EXPECT_EQ(nextAudio.masterVolume(), 0.5f);
  EXPECT_EQ(nextAudio.groupVolume(engine::AudioGroup::Music), 0.25f);
  EXPECT_TRUE(nextAudio.muteWhenUnfocused());
}

TEST_F(SoundSettingsTest, NonsenseInTheStoreReadsAsTheDefault) {
  // Minus 3 tells a default from a clamp: clamping would read it as 0, the default is 1.
  engine::Prefs::SetFloat(SoundSettings::MASTER_VOLUME_KEY, -3);
  engine::Prefs::SetFloat(SoundSettings::MUSIC_VOLUME_KEY, 40);
  engine::Prefs::SetString(SoundSettings::EFFECTS_VOLUME_KEY, "loud");
  engine::Prefs::SetInt(SoundSettings::MUTE_ON_FOCUS_LOSS_KEY, 7);
  EXPECT_EQ(SoundSettings::MasterVolume(), 1);
  EXPECT_EQ(SoundSettings::MusicVolume(), 1);
  EXPECT_EQ(SoundSettings::EffectsVolume(), 1);
  EXPECT_FALSE(SoundSettings::MuteOnFocusLoss());
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "recording_backend.h"

using namespace engine;

namespace {

using testing_support::RecordingBackend;

double Rms(const AudioClip& clip) {
  double sum = 0;
  for (int16_t s : clip.samples) sum += double(s) * s;
  return std::sqrt(sum / std::max<size_t>(clip.samples.size(), 1)) / 32768.0;
}

TEST(AudioClipLibrary, MakesEveryGameSoundAudibleAndTheSameEachTime) {
  for (std::string_view name : AudioClips::Names()) {
    AudioClipRef clip = AudioClips::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length(), 0.02f) << name;
    EXPECT_LT(clip->length(), 12.0f) << name;
    EXPECT_GT(Rms(*clip), 0.02) << name << " is too quiet";
    EXPECT_EQ(AudioClips::Get(name), clip);  // made once
  }
  for (const char* needed : {"footstep", "swing", "gunshot", "hit", "death_cry", "pickup", "coin", "win", "lose",
                             "growl", "explosion", "countdown", "click", "music"}) {
    EXPECT_NE(AudioClips::Get(needed), nullptr) << needed;
  }
}

TEST(AudioClipLibrary, AnUnknownNameLogsOnceAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(AudioClips::Get("kazoo"), nullptr);
  EXPECT_EQ(AudioClips::Get("kazoo"), nullptr);
  EXPECT_EQ(log.Count("kazoo"), 1);
}

TEST(AudioSourcePlayback, EndsAfterTheClipUnlessLooping) {
  Engine engine;
  AudioSource& source = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  source.clip = AudioClips::Get("hit");
  const float length = source.clip->length();
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  engine.Step(length * 0.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), length * 0.5f, 1e-4f);
  engine.Step(length * 0.6f);
  EXPECT_FALSE(source.isPlaying());
  source.loop = true;
  source.Play();
  for (int i = 0; i < 4; ++i) engine.Step(length * 0.6f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_LT(source.time(), length);
}

TEST(AudioSourcePlayback, KeepsRealTimeWhenTheGameIsPausedAndStopsWhenDisabled) {
  Engine engine;
  AudioSource& source = engine.CreateGameObject("Music").AddComponent<AudioSource>();
  source.clip = AudioClips::Get("music");
  source.Play();
  Time::SetTimeScale(0);
  engine.Step(0.5f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourcePlayback, OneShotsLayerOverTheClipAndStopWithIt) {
  Engine engine;
  AudioSource& source = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  source.PlayOneShot(AudioClips::Get("coin"));
  EXPECT_TRUE(source.isPlaying());
  engine.Step(AudioClips::Get("coin")->length() + 0.05f);
  EXPECT_FALSE(source.isPlaying());
  for (int i = 0; i < AudioSource::MAX_ONE_SHOTS + 3; ++i) source.PlayOneShot(AudioClips::Get("click"));
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourcePlayback, PlayWithoutAClipIsLoggedAndIgnored) {
  Engine engine;
  LogCapture log;
  AudioSource& source = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log.Contains("no clip"));
}

TEST(AudioSystemMix, DrivesTheDeviceWithVolumeDistanceAndDirection) {
  std::map<int, RecordingBackend::Voice> voices;  // outlives the engine, whose sources stop on it
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine, std::make_unique<RecordingBackend>(voices));
  engine.CreateGameObject("Listener").AddComponent<AudioListener>();
  GameObject& monster = engine.CreateGameObject("Monster");
  monster.transform().SetPosition(Vector3(10, 0, 0));  // to the listener's right
  AudioSource& growl = monster.AddComponent<AudioSource>();
  growl.clip = AudioClips::Get("growl");
  growl.spatialBlend = 1;
  growl.minDistance = 0;
  growl.maxDistance = 20;
  growl.volume = 0.8f;
  growl.loop = true;
  growl.Play();
  audio.SetGroupVolume(AudioGroup::Sfx, 0.5f);
  engine.Step(1 / 60.0f);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "growl");
  EXPECT_TRUE(voices[0].loop);
  EXPECT_NEAR(voices[0].volume, 0.8f * 0.5f * 0.5f, 1e-4f);  // volume, group, half way to silence
  EXPECT_NEAR(voices[0].angle, 90, 1e-3f);
  EXPECT_NEAR(voices[0].distance, 0.5f, 1e-4f);
  growl.mute = true;
  engine.Step(1 / 60.0f);
  EXPECT_EQ(voices[0].volume, 0);
  growl.Stop();
  EXPECT_TRUE(voices[0].stopped);
}

TEST(AudioSystemMix, CarriesSoundingLoopsOverToANewDevice) {
  std::map<int, RecordingBackend::Voice> first, second;  // outlive the engine
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine, std::make_unique<RecordingBackend>(first));
  AudioSource& music = engine.CreateGameObject("Music").AddComponent<AudioSource>();
  music.clip = AudioClips::Get("music");
  music.loop = true;
  music.Play();
  AudioSource& fx = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  fx.clip = AudioClips::Get("explosion");
  fx.Play();
  EXPECT_EQ(&AudioSystem::Install(engine, std::make_unique<RecordingBackend>(second)), &audio);
  EXPECT_TRUE(first[0].stopped);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].clip, "music");
  EXPECT_TRUE(fx.isPlaying());  // still timed, on no device
}

TEST(AudioSystemMix, TheSilentDeviceLeavesPlaybackTimingAlone) {
  Engine engine;
  AudioSystem::Install(engine, nullptr);
  EXPECT_STREQ(engine.GetSystem<AudioSystem>()->backend().name(), "silent");
  AudioSource& source = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  source.clip = AudioClips::Get("pickup");
  source.Play();
  engine.Step(0.1f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
}

}  // namespace

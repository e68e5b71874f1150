/*
 * Tests sound from the samples of a clip to the figures a playback device receives. The clip tests
 * read synthesised sounds and small WAV files made in memory; the source tests step an Engine by
 * known times and look at isPlaying() and time(). The mix tests place sources round a listener and
 * read the volume and pan that AudioSystem passed to a SilentAudioBackend, which keeps a record of
 * its voices. In those tests a step of the engine comes between moving something and reading its
 * new mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// Root mean square as a share of full scale: a clip held at 16384 gives 0.5. The sum is a double
// because the squares of 16-bit samples soon overflow an int, and the divisor of at least 1 makes
// an empty clip give 0 instead of dividing by zero.
double Rms(const AudioClip& clip) {
  double sum = 0;
  for (int16_t s : clip.samples()) sum += double(s) * s;
  return std::sqrt(sum / std::max<size_t>(clip.samples().size(), 1)) / 32768.0;
}

// Tells loops from one-off sounds by name alone. A new looping sound must match here, or it is
// held to the 3 second limit and its seam goes unchecked.
bool Loops(std::string_view name) { return name.starts_with("music") || name.starts_with("footstep") || name == "fire_loop"; }

TEST(AudioClipLibrary, MakesEveryGameSoundAudibleDistinctAndTheSameEachTime) {
  LogCapture log;
  // Maps sample count and content hash to the first name that had them, so two names with the same
  // sound collide.
  std::map<std::pair<size_t, size_t>, std::string_view> fingerprints;
  for (std::string_view name : AudioClips::SynthesisedNames()) {
    AudioClipRef clip = AudioClips::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length(), 0.02f) << name;
    EXPECT_LT(clip->length(), Loops(name) ? 30.0f : 3.0f) << name;
    // Read before samples(), so it is the length announced in advance that is compared with the
    // samples delivered.
    const size_t promised = clip->sampleCount();
    EXPECT_EQ(clip->samples().size(), promised) << name << " is not as long as it said";
    EXPECT_GT(Rms(*clip), 0.02) << name << " is too quiet";
    EXPECT_EQ(AudioClips::Get(name), clip);  // made once
    const size_t hash = std::hash<std::string_view>{}(std::string_view(
        reinterpret_cast<const char*>(clip->samples().data()), clip->samples().size() * sizeof(int16_t)));
    // When the key is already present, emplace inserts nothing and returns the earlier entry,
    // whose name then goes into the failure message.
    const auto [other, fresh] = fingerprints.emplace(std::pair(clip->samples().size(), hash), name);
    EXPECT_TRUE(fresh) << name << " is the same sound as " << other->second;
  }
  EXPECT_FALSE(log.Contains("AudioClip"));
}

// A loop that ends far from where it starts clicks at every turn.
TEST(AudioClipLibrary, LoopsJoinWithoutAClick) {
  for (std::string_view name : AudioClips::SynthesisedNames()) {
    if (!Loops(name)) continue;
    const std::vector<int16_t>& s = AudioClips::Get(name)->samples();
    const int jump = std::abs(int(s.front()) - int(s.back()));
    // The seam is judged against the clip's own steepest step, not a fixed limit: if neighbouring
    // samples differ by up to 900, a jump of 900 from the last to the first passes and 901 fails.
    // Starting at 1 allows a one-unit jump in a flat clip.
    int largestStep = 1;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    EXPECT_LE(jump, largestStep) << name << " jumps by " << jump << " at its seam";
  }
}

TEST(AudioClipLibrary, AnUnknownNameLogsOnceAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(AudioClips::Get("kazoo"), nullptr);
  EXPECT_EQ(AudioClips::Get("kazoo"), nullptr);
  // Two failed lookups leave one line, so a sound requested every frame cannot flood the log.
  EXPECT_EQ(log.Count("kazoo"), 1);
  EXPECT_FALSE(AudioClips::Has("kazoo"));
  EXPECT_TRUE(AudioClips::Has("footstep"));
}

// --- Recorded lines --------------------------------------------------------------------------------

std::string Le(uint32_t v, int bytes) {
  // Lowest byte first, as WAV files store numbers. Le(44100, 4) gives the bytes 44 AC 00 00 in
  // hexadecimal.
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// A PCM WAV file's bytes: the format chunk, then the data.
std::string Wav(int channels, int rate, int bits, const std::string& data, int format = 1) {
  // After format, channels and rate come bytes per second, bytes per frame and bits per sample.
  // Stereo at 22050 Hz and 16 bits gives 88200 and 4. The six fields add up to the 16 bytes stated
  // as the chunk's size.
  const std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                          Le(channels * bits / 8, 2) + Le(bits, 2);
  const std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" + Le(data.size(), 4) + data;
  // The RIFF size counts what follows it, from WAVE on. The header takes 44 bytes in total, and
  // the samples start after it.
  return "RIFF" + Le(body.size(), 4) + body;
}

std::string Samples16(std::initializer_list<int> values) {
  std::string out;
  // Negative values are stored in two's complement: -16000 becomes C180 in hexadecimal, written as
  // 80 C1.
  for (int v : values) out += Le(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  return out;
}

class RecordedClipTest : public ::testing::Test {
 protected:
  RecordedClipTest() {
    // The sounds folder must exist before Write() is called, since opening a stream does not
    // create it.
    std::filesystem::create_directories(dir / "sounds");
    Content::SetRoot(dir.path());
  }
  // The content root is global, so it goes back to the source content before another test looks
  // for a clip.
  ~RecordedClipTest() override { Content::SetRoot(HH_SOURCE_CONTENT_DIR); }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as they are; text mode would alter newline values on Windows.
    std::ofstream(dir / ("sounds/" + name + ".wav"), std::ios::binary) << bytes;
  }
  testing_support::TempDir dir;
};

TEST_F(RecordedClipTest, ReadsAVoiceLineAtTheGamesRateInMono) {
  // Half a second of a square wave at 22050 Hz, in stereo with the right channel silent.
  std::string data;
  // One period is 50 frames, 25 high and 25 low. 11025 frames at 22050 Hz last half a second.
  for (int i = 0; i < 11025; ++i) data += Samples16({i % 50 < 25 ? 16000 : -16000, 0});
  Write("line_stereo", Wav(2, 22050, 16, data));
  AudioClipRef clip = AudioClips::Get("line_stereo");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(AudioClips::Has("line_stereo"));
  // Half a second becomes 22050 mono samples, so the clip was brought to 44100 Hz and two output
  // samples cover one input frame.
  EXPECT_EQ(clip->sampleCount(), 22050u);
  EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
  // Sample 10 falls on input frame 5, in the high half of the wave, and sample 60 on frame 30, in
  // the low half. Averaging with the silent channel halves 16000 to 8000.
  EXPECT_NEAR(clip->samples()[10], 8000, 2);  // the two channels averaged
  EXPECT_NEAR(clip->samples()[60], -8000, 2);
}

TEST_F(RecordedClipTest, ABadRecordingIsNamedInTheLogAndPlaysNothing) {
  const std::string tone = Samples16({100, 200, 300, 400});
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // Each row spoils one property of the file and gives the reason the log must state. The tone is
  // 8 bytes, so its whole file is 52 bytes long, and cutting at 50 loses the last sample.
  const Case cases[] = {
      {"bad_not_wav", "this is not a sound", "is not a WAV file"},
      {"bad_float", Wav(1, 44100, 32, tone, 3), "is not plain PCM"},
      {"bad_bits", Wav(1, 44100, 24, tone), "is not 8- or 16-bit"},
      {"bad_channels", Wav(6, 44100, 16, tone), "has 6 channels"},
      {"bad_rate", Wav(1, 1, 16, tone), "has a sample rate out of range"},
      {"bad_cut", Wav(1, 44100, 16, tone).substr(0, 50), "is cut short"},
      {"bad_empty", Wav(1, 44100, 16, ""), "holds no samples"},
  };
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    // A new capture for each case, so a line logged for an earlier file cannot satisfy this one.
    LogCapture log;
    EXPECT_EQ(AudioClips::Get(c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(std::string(c.name) + ".wav: " + c.why)) << c.name;
  }
}

TEST_F(RecordedClipTest, OnlyPlainNamesAreLookedForOnDisk) {
  Write("plain", Wav(1, 44100, 16, Samples16({1, 2, 3})));
  // A valid recording one level above the sounds folder, so "../outside" would find a real file if
  // names were used as paths.
  std::ofstream(dir / "outside.wav", std::ios::binary) << Wav(1, 44100, 16, Samples16({1, 2, 3}));
  // "Plain" differs from an existing file by case alone, which would open it on a file system that
  // ignores case.
  for (const char* name : {"../outside", "/etc/passwd", "Plain", "pla in", ""}) {
    EXPECT_FALSE(AudioClips::Has(name)) << name;
    EXPECT_EQ(AudioClips::Get(name), nullptr) << name;
  }
  // Shows that the file itself can be read, so the refusals above are due to the names.
  EXPECT_NE(AudioClips::Get("plain"), nullptr);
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
  // Half a length plus 0.6 makes 1.1 lengths, just past the end.
  engine.Step(length * 0.6f);
  EXPECT_FALSE(source.isPlaying());
  source.loop = true;
  source.Play();
  // Four steps of 0.6 add up to 2.4 lengths. A time still below one length shows that the position
  // wraps round.
  for (int i = 0; i < 4; ++i) engine.Step(length * 0.6f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_LT(source.time(), length);
}

TEST(AudioSourcePlayback, KeepsRealTimeWhenTheGameIsPausedAndStopsWhenDisabled) {
  Engine engine;
  AudioSource& source = engine.CreateGameObject("Music").AddComponent<AudioSource>();
  source.clip = AudioClips::Get("music");
  source.Play();
  // Stops game time, yet the half second below must still count in full for the source.
  Time::SetTimeScale(0);
  engine.Step(0.5f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourcePlayback, OneShotsLayerOverTheClipAndStopWithIt) {
  Engine engine;
  AudioSource& source = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  // No clip is set on the source, so the one-shot alone must make it count as playing.
  source.PlayOneShot(AudioClips::Get("coin"));
  EXPECT_TRUE(source.isPlaying());
  engine.Step(AudioClips::Get("coin")->length() + 0.05f);
  EXPECT_FALSE(source.isPlaying());
  // Three more than the limit, to show that going over it is harmless and that Stop() still
  // silences what is left.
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

TEST(AudioMixFigures, DistanceGainFallsAsOneOverDistanceAndFadesOutBeforeTheFarEnd) {
  struct Case {
    float distance, gain;
  };
  // min 2, max 42: the fade starts at 32 (the last quarter).
  const Case cases[] = {{0, 1}, {1.5f, 1}, {2, 1}, {4, 0.5f}, {8, 0.25f}, {32, 2.0f / 32},
                        {37, 2.0f / 37 * 0.5f}, {42, 0}, {100, 0}};
  // Full gain holds up to distance 2, then it is 2 / distance, so 8 gives 0.25. From 32 to 42 a
  // linear fade multiplies this; 37 is half way, hence the factor 0.5.
  for (const Case& c : cases) EXPECT_NEAR(DistanceGain(c.distance, 2, 42), c.gain, 1e-5f) << c.distance;
}

TEST(AudioMixFigures, StereoGainsKeepTheirPowerAcrossThePan) {
  // In the centre each speaker gets the square root of one half, so the squares of the two gains
  // add up to 1.
  const float half = std::sqrt(0.5f);
  struct Case {
    VoiceMix mix;
    float left, right;
  };
  // The last two rows go out of range: a pan of 3 counts as 1 and a volume of 2 as 1.
  const Case cases[] = {{{1, 0}, half, half}, {{1, 1}, 0, 1}, {{1, -1}, 1, 0}, {{0.5f, 0}, 0.5f * half, 0.5f * half},
                        {{1, 3}, 0, 1}, {{2, 0}, half, half}};
  for (const Case& c : cases) {
    const StereoGains g = GainsOf(c.mix);
    EXPECT_NEAR(g.left, c.left, 1e-5f) << c.mix.volume << " " << c.mix.pan;
    EXPECT_NEAR(g.right, c.right, 1e-5f) << c.mix.volume << " " << c.mix.pan;
  }
  const StereoGains quarter = GainsOf({0.8f, 0.5f});
  // Power is the square of the volume: 0.8 x 0.8 = 0.64 wherever the pan lies.
  EXPECT_NEAR(quarter.left * quarter.left + quarter.right * quarter.right, 0.64f, 1e-5f);
  EXPECT_GT(quarter.right, quarter.left);
}

class AudioMixTest : public ::testing::Test {
 protected:
  AudioMixTest() : audio(AudioSystem::Install(engine, nullptr)) {
    listener = &engine.CreateGameObject("Listener").AddComponent<AudioListener>();
  }
  // The cast holds because the fixture installs a null device, for which AudioSystem uses the
  // silent one.
  SilentAudioBackend& device() { return static_cast<SilentAudioBackend&>(audio.backend()); }
  // Near distance 1 and far distance 21 put the start of the fade at 16, the last quarter of the
  // span of 20. Looping keeps the voice sounding however many steps a test takes.
  AudioSource& Emitter(const Vector3& at, const char* clip = "growl") {
    GameObject& o = engine.CreateGameObject("Emitter");
    o.transform().SetPosition(at);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = AudioClips::Get(clip);
    s.spatialBlend = 1;
    s.minDistance = 1;
    s.maxDistance = 21;
    s.loop = true;
    return s;
  }
  // Steps one frame so that the mix is worked out again, then returns the voice started last. The
  // source is used only in the failure text, so it must be the one that started the latest voice.
  const SilentAudioBackend::PlayedVoice& Mixed(const AudioSource& s) {
    engine.Step(1 / 60.0f);
    const SilentAudioBackend::PlayedVoice* v = device().Latest();
    EXPECT_NE(v, nullptr);
    EXPECT_TRUE(v && v->mixed) << s.name();
    return *v;
  }

  // Declared before audio, whose initialiser installs the system into this engine.
  Engine engine;
  AudioSystem& audio;
  AudioListener* listener = nullptr;
};

TEST_F(AudioMixTest, PlacesASourceByItsDistanceAndBearingFromTheListener) {
  struct Case {
    Vector3 at;
    float volume, pan;
  };
  const float diagonal = std::sqrt(18.0f);
  // Volume is 1 / distance and pan is the sideways share of the direction: for (3, 0, 3) the
  // distance is 4.24, giving 0.24 and 3 / 4.24 = 0.71. At 18 the fade has 3 of its 5 units left,
  // so the factor is 0.6.
  const Case cases[] = {
      {{0, 0, 0.5f}, 1, 0},                              // within the near distance, ahead
      {{10, 0, 0}, 0.1f, 1},                             // to the right
      {{-4, 0, 0}, 0.25f, -1},                           // to the left
      {{3, 0, 3}, 1 / diagonal, std::sqrt(0.5f)},         // ahead and right
      {{0, 0, -5}, 0.2f, 0},                             // behind
      {{0, 8, 0}, 0.125f, 0},                            // straight above
      {{0, 0, 18}, 1 / 18.0f * (4 * 3 / 20.0f), 0},      // in the fade before the far end
      {{0, 0, 30}, 0, 0},                                // beyond it
  };
  for (const Case& c : cases) {
    AudioSource& s = Emitter(c.at);
    s.Play();
    const auto& v = Mixed(s);
    EXPECT_NEAR(v.mix.volume, c.volume, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_NEAR(v.mix.pan, c.pan, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    engine.Destroy(s.gameObject());
  }
}

TEST_F(AudioMixTest, TurningTheListenerMovesTheSoundBetweenTheSpeakers) {
  AudioSource& s = Emitter({4, 0, 0});
  s.Play();
  EXPECT_NEAR(Mixed(s).mix.pan, 1, 1e-4f);
  listener->transform().SetRotation(Euler(0, 90, 0));  // now facing the source
  EXPECT_NEAR(Mixed(s).mix.pan, 0, 1e-4f);
  listener->transform().SetRotation(Euler(0, 180, 0));  // the source is on the left now
  EXPECT_NEAR(Mixed(s).mix.pan, -1, 1e-4f);
  EXPECT_NEAR(Mixed(s).mix.volume, 0.25f, 1e-4f);  // distance alone decides the loudness
}

TEST_F(AudioMixTest, FlatSourcesIgnoreTheListenerAndAHalfBlendMeetsHalfWay) {
  AudioSource& s = Emitter({10, 0, 0});
  s.spatialBlend = 0;
  s.volume = 0.8f;
  s.Play();
  EXPECT_NEAR(Mixed(s).mix.volume, 0.8f, 1e-5f);
  EXPECT_EQ(Mixed(s).mix.pan, 0);
  s.spatialBlend = 0.5f;
  // The blend mixes flat gain 1 with the distance gain 0.1 in equal parts: 0.8 x 0.55 = 0.44. The
  // pan of 1 is halved in the same way.
  EXPECT_NEAR(Mixed(s).mix.volume, 0.8f * (0.5f + 0.5f * 0.1f), 1e-5f);
  EXPECT_NEAR(Mixed(s).mix.pan, 0.5f, 1e-5f);
  listener->SetEnabled(false);  // no one listens: every source plays flat
  EXPECT_NEAR(Mixed(s).mix.volume, 0.8f, 1e-5f);
}

TEST_F(AudioMixTest, MasterGroupOneShotAndMuteVolumesMultiply) {
  AudioSource& s = Emitter({0, 0, 0}, "music");
  s.spatialBlend = 0;
  s.volume = 0.5f;
  s.group = AudioGroup::Music;
  s.Play();
  audio.SetMasterVolume(0.5f);
  audio.SetGroupVolume(AudioGroup::Music, 0.8f);
  audio.SetGroupVolume(AudioGroup::Sfx, 0.1f);  // not this source's group
  // 0.5 for the source, 0.5 for the master and 0.8 for the group make 0.2. The one-shot below
  // brings its own 0.5 and ends at 0.1.
  EXPECT_NEAR(Mixed(s).mix.volume, 0.5f * 0.5f * 0.8f, 1e-5f);
  s.PlayOneShot(AudioClips::Get("coin"), 0.5f);
  EXPECT_NEAR(Mixed(s).mix.volume, 0.5f * 0.5f * 0.8f * 0.5f, 1e-5f);
  EXPECT_EQ(device().Latest()->clipName(), "coin");
  s.mute = true;
  EXPECT_EQ(Mixed(s).mix.volume, 0);
  // Must end both voices, the looping clip and the one-shot laid over it.
  s.Stop();
  EXPECT_TRUE(device().Last("coin")->stopped);
  EXPECT_TRUE(device().Last("music")->stopped);
}

TEST_F(AudioMixTest, LosingFocusMutesAtOnceOnlyWhenThePlayerAskedForIt) {
  AudioSource& s = Emitter({0, 0, 0}, "music");
  s.spatialBlend = 0;
  s.Play();
  EXPECT_EQ(Mixed(s).mix.volume, 1);
  audio.SetFocused(false);
  // Losing focus alone changes nothing until the mute option is switched on.
  EXPECT_EQ(device().Latest()->mix.volume, 1);
  // No frame in between: an unfocused window steps none.
  audio.SetMuteWhenUnfocused(true);
  EXPECT_EQ(device().Latest()->mix.volume, 0);
  EXPECT_TRUE(s.isPlaying());  // muted, not stopped: it carries on when focus comes back
  audio.SetFocused(true);
  EXPECT_EQ(device().Latest()->mix.volume, 1);
  audio.SetMasterVolume(0.25f);
  // The device already has the new master volume though no step was taken, so the setter itself
  // sends the mix.
  EXPECT_EQ(device().Latest()->mix.volume, 0.25f);
}

TEST(SilentAudioDevice, RemembersABoundedWindowOfVoices) {
  SilentAudioBackend device;
  EXPECT_EQ(device.Latest(), nullptr);
  const AudioClipRef click = AudioClips::Get("click");
  device.StartVoice(AudioClips::Get("coin"), true);
  for (int i = 0; i < SilentAudioBackend::RECORD_SIZE + 10; ++i) device.StartVoice(click, false);
  // Ids count from 0: the coin is 0 and the clicks run from 1 to RECORD_SIZE + 10, which makes
  // RECORD_SIZE + 11 voices. Only the newest RECORD_SIZE are kept, ids 11 and up, so 3 is gone and
  // 20 can still be found.
  EXPECT_EQ(device.startedCount(), SilentAudioBackend::RECORD_SIZE + 11);
  EXPECT_EQ(device.Find(3), nullptr);  // overwritten
  EXPECT_EQ(device.Last("coin"), nullptr);
  device.StopVoice(3);                 // a forgotten voice may still be stopped by its source
  device.MixVoice(20, {0.5f, -1});
  ASSERT_NE(device.Find(20), nullptr);
  EXPECT_FLOAT_EQ(device.Find(20)->mix.pan, -1);
  EXPECT_FALSE(device.Find(20)->loop);
  EXPECT_EQ(device.Latest()->id, SilentAudioBackend::RECORD_SIZE + 10);
  // A null clip starts no voice and gives -1, which is not a valid id.
  EXPECT_EQ(device.StartVoice(nullptr, false), -1);
}

TEST(AudioSystemMix, CarriesSoundingLoopsOverToANewDevice) {
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine, nullptr);
  AudioSource& music = engine.CreateGameObject("Music").AddComponent<AudioSource>();
  music.clip = AudioClips::Get("music");
  music.loop = true;
  music.Play();
  AudioSource& fx = engine.CreateGameObject("Fx").AddComponent<AudioSource>();
  fx.clip = AudioClips::Get("explosion");
  fx.Play();
  EXPECT_EQ(static_cast<SilentAudioBackend&>(audio.backend()).startedCount(), 2);
  auto second = std::make_unique<SilentAudioBackend>();
  // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is, so
  // the reference still shows the installed device.
  const SilentAudioBackend& next = *second;
  EXPECT_EQ(&AudioSystem::Install(engine, std::move(second)), &audio);
  // One voice only: the looping music is started again on the new device, while the explosion, a
  // one-off, is not.
  ASSERT_EQ(next.startedCount(), 1);
  EXPECT_EQ(next.Latest()->clipName(), "music");
  EXPECT_TRUE(next.Latest()->loop);
  EXPECT_TRUE(fx.isPlaying());  // still timed, though the new device never heard of it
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
  // The position follows the engine's step, so the timing does not depend on a device that makes
  // sound.
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
}

}  // namespace

// The sound of a real match on the shipped content, heard through the silent device: the music
// follows the game states, and every computer character's footsteps loop while it moves, are
// heard from where it is, and stop when it dies.

#include <gtest/gtest.h>

#include <algorithm>

#include "characters/character.h"
#include "characters/fsm/character_behaviour.h"
#include "characters/fsm/character_fsm.h"
#include "characters/fsm/nested_fsm_behaviour.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/match_fixture.h"
#include "presentation/sound_data.h"
#include "presentation/sound_manager.h"

namespace {

using testing_support::MatchFixture;

// The behaviour that moves the character now: machines nest.
const hh::BaseCharacterBehaviour* InnermostBehaviour(const hh::Character& c) {
  const hh::BaseCharacterBehaviour* active = c.characterFSM ? c.characterFSM->ActiveBehaviour() : nullptr;
  while (const auto* nested = dynamic_cast<const hh::NestedFSMBehaviour*>(active)) {
    active = nested->NestedFSM ? nested->NestedFSM->ActiveBehaviour() : nullptr;
  }
  return active;
}

class MatchSoundTest : public ::testing::Test {
 protected:
  MatchSoundTest() : match([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}
  engine::SilentAudioBackend& device() {
    return static_cast<engine::SilentAudioBackend&>(match.engine.GetSystem<engine::AudioSystem>()->backend());
  }
  engine::AudioSource& Music() { return *hh::SoundManager::Instance()->bgMusic.Get(); }
  bool MusicIsOneOf(const std::vector<engine::AudioClipRef>& clips) {
    return std::find(clips.begin(), clips.end(), Music().clip) != clips.end();
  }

  MatchFixture match;
};

TEST_F(MatchSoundTest, MusicFollowsTheGameStates) {
  ASSERT_TRUE(match.booted);
  match.StartMatch(hh::Role::Human);
  const hh::SoundData& table = *hh::SoundManager::Instance()->soundData.Get();
  // The first lobby of a run plays the loading sting and no music; the match its own loop.
  ASSERT_NE(device().Last("loading"), nullptr);
  EXPECT_FALSE(device().Last("loading")->loop);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(MusicIsOneOf(table.AudioBgs)) << Music().clip->name;
  EXPECT_TRUE(device().Last(Music().clip->name)->loop);
  match.Seconds(1.5f);
  EXPECT_FLOAT_EQ(Music().volume, 1);  // faded in

  match.Seconds(4);  // past the player's protection at the start
  match.player().Die(nullptr);
  ASSERT_TRUE(match.RunUntil(hh::GameState::END_GAME));
  match.Seconds(1.2f);  // the music's fade out
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_NE(device().Last("lose"), nullptr);

  match.game().LoadLevel();
  ASSERT_TRUE(match.RunUntil(hh::GameState::LOBBY));
  match.Seconds(1.2f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().clip, table.AudioLobby);
  EXPECT_FLOAT_EQ(Music().volume, 1);
}

TEST_F(MatchSoundTest, ComputerFootstepsLoopWhileMovingAreHeardFromWhereTheyWalkAndStopAtDeath) {
  ASSERT_TRUE(match.booted);
  match.StartMatch(hh::Role::Human);
  // Hear the match from the player's head, as the camera does in a window.
  match.player().gameObject().AddComponent<engine::AudioListener>();
  int walkingFrames = 0;
  hh::Character* walker = nullptr;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    match.Frames(1);
    for (const auto& handle : match.level().characters) {
      hh::Character* c = handle.Get();
      if (!c || c->isPlayer || !c->IsAlive) continue;
      const hh::BaseCharacterBehaviour* behaviour = InnermostBehaviour(*c);
      const engine::AudioSource* steps = c->footStep.Get();
      ASSERT_NE(steps, nullptr);
      if (!behaviour || !behaviour->isMovingState()) continue;
      ++walkingFrames;
      walker = c;
      ASSERT_TRUE(steps->isPlaying()) << c->name() << " walks in silence at frame " << frame;
      EXPECT_TRUE(steps->loop);
      EXPECT_EQ(steps->clip->name, c->stepSound.empty() ? "footstep" : c->stepSound);
      // What the device plays is where the character is: louder near, quieter far.
      const engine::VoiceMix mix = steps->Mix(1);
      const float distance = engine::Distance(steps->transform().position(), match.player().transform().position());
      EXPECT_NEAR(mix.volume, steps->volume * engine::DistanceGain(distance, steps->minDistance, steps->maxDistance),
                  0.02f);
    }
  }
  EXPECT_GT(walkingFrames, 60) << "nobody walked";
  ASSERT_NE(walker, nullptr);
  walker->Die(nullptr);
  EXPECT_FALSE(walker->footStep->isPlaying());
}

}  // namespace

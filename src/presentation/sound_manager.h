#pragma once
// The one place the game's sounds start and stop: one-shot effects on the effects source, the
// player's footstep loop and each computer character's footstep loop on its own source. Music
// and effects follow the player's two sound settings as all-or-nothing volumes.

#include <string_view>

#include "core/singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace hh {

class Character;

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"SoundManager", true};

  engine::Handle<engine::AudioSource> bgMusic;
  engine::Handle<engine::AudioSource> fxSound;
  engine::Handle<engine::AudioSource> fxSoundFootStep;
  float bgVol = 1;
  bool isPlayFootStep = false;
  bool isLoaded = false;

  void Start() override;

  void SettingFxSound(bool on);
  void SettingMusic(bool on);

  void PlayFxSound(const engine::AudioClipRef& clip);
  void PlayFxSound(const engine::AudioClipRef& clip, engine::AudioSource& source);
  void StopFxSound();

  // Starts the player's footstep loop with the named clip (the default step without one).
  void PlayFootStep(std::string_view clipName = {});
  void StopFootStep();
  void PlayAIFootStep(Character& character);
  void StopAIFootStep(Character& character);
};

}  // namespace hh

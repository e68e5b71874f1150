#pragma once
// The one place the game's sounds start and stop: background music with fades, one-shot
// effects on the effects source, the player's footstep loop and each computer character's
// footstep loop on its own source. Music and effects follow the player's two sound settings as
// all-or-nothing volumes.
//
// Callers hand over a clip (and the source to play it on), or name a sound by one of the small
// enumerations of sound_names.h; the clip then comes from the table (SoundData) on the
// manager's own object. A name the call has no sound for throws: InvalidEnumArgument for the
// wrong enumeration, std::out_of_range for a value of the right one that has no sound.
//
// Built on first use from the template "SoundManager" and kept across scene loads.

#include <string_view>

#include "core/singleton.h"
#include "core/types.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "presentation/sound_names.h"

namespace engine {
class AudioSource;
}

namespace hh {

class Character;
class SoundData;

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"SoundManager", true};
  static constexpr float MUSIC_FADE_SECONDS = 1;

  engine::Handle<SoundData> soundData;
  engine::Handle<engine::AudioSource> bgMusic;
  engine::Handle<engine::AudioSource> fxSound;
  engine::Handle<engine::AudioSource> fxSoundFootStep;
  engine::Handle<engine::AudioSource> endGameSound;
  float bgVol = 1;
  bool isPlayFootStep = false;
  bool isLoaded = false;

  // Kept across scene loads however it was made (found in a scene or built on first use).
  void OnAwake() override;
  void Start() override;

  // --- Settings ---
  void SettingFxSound(bool on);
  void SettingMusic(bool on);

  // --- One-shots ---
  void PlayFxSound(const SoundName& name);
  // Breakable, Other and Cinematic names only.
  void PlayFxSound(const SoundName& name, engine::AudioSource& source);
  void PlayFxSound(const engine::AudioClipRef& clip);
  // On `source`, at the effects source's volume (so the effects setting silences it too).
  void PlayFxSound(const engine::AudioClipRef& clip, engine::AudioSource& source);
  void StopSound(const SoundName& name);
  void StopFxSound();

  // --- Music ---
  void PlayBGM(int index);
  void PlayBGM(const engine::AudioClipRef& clip);

  // --- Character sounds ---
  // A hit plays at the source's own volume whatever the effects setting; a swing does not.
  void PlayWeaponSound(Role role, bool isHit, engine::AudioSource& source);
  void PlayDeadSound(bool isHuman, engine::AudioSource& source);
  void PlayGunReloadSound(engine::AudioSource& source);
  void PlayGiantAttackSound(engine::AudioSource& source);
  void PlaySoundZombieTransformation(engine::AudioSource& source);
  void PlaySoundZombieDie(engine::AudioSource& source);
  void PlayJumpSound(Role role, engine::AudioSource& source);

  // --- Named one-shots on the effects source ---
  void PlaySoundCollectible(TypeSoundIngame type);
  void PlaySoundButton();
  void PlaySoundSpin();
  void PlaySoundReward();
  void PlaySoundRevive();
  void PlaySoundStartHuman();
  void PlaySoundStartKiller();
  void PlaySoundOverTime();
  void PlayOpenDoorSound();

  // --- Footsteps ---
  // Starts the player's footstep loop, once: the role's step, or the named clip instead.
  void PlayFootStep(std::string_view clipName = {});
  void PlayFootStep(const engine::AudioClipRef& clip);
  void StopFootStep();
  void PlayAIFootStep(Character& character);
  void StopAIFootStep(Character& character);

 private:
  const SoundData& Table() const;
  void PlayNamed(GameSound sound);
  void StopNamed(GameSound sound);
  void PlayOnEffects(const engine::AudioClipRef& clip);
  void PlayMusicClip(const engine::AudioClipRef& clip);
  void FadeOutMusic();
  engine::AudioClipRef PlayerStepClip() const;
  static void LogFirstJoystickUse();
};

}  // namespace hh

#pragma once
// A sound emitter on an object: one clip that plays (once or looping) plus short one-shots
// layered over it. Playback time is kept here, from the frame's real time, so isPlaying and
// time read the same with speakers or without (headless runs, tests); the audio system only
// mirrors what a source does to the sound device.

#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

enum class AudioGroup { Sfx = 0, Music = 1 };

class AudioSource final : public Component {
 public:
  static constexpr int MAX_ONE_SHOTS = 8;

  AudioClipRef clip;
  float volume = 1;
  float pitch = 1;  // speeds playback time; the device plays at the clip's own pitch
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0;  // 0: everywhere the same; 1: fades and pans with the listener
  float minDistance = 1;
  float maxDistance = 50;
  AudioGroup group = AudioGroup::Sfx;

  void Play();
  void Stop();  // the clip and every one-shot
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  // The clip or a one-shot is sounding.
  bool isPlaying() const;
  float time() const { return time_; }

  // How the device plays this source right now, for a group volume: its loudness after mute
  // and distance, and its place between the speakers as the listener hears it.
  VoiceMix Mix(float groupVolume) const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipRef clip;
    float volumeScale = 1;
    float time = 0;
    int device = -1;  // the device's voice, or -1 when nothing sounds (no device)
  };
  void Advance(float dt);
  void StopVoice(Voice& voice);
  int StartVoice(const AudioClipRef& clip, bool looping);

  bool playing_ = false;
  float time_ = 0;
  int device_ = -1;
  std::array<Voice, MAX_ONE_SHOTS> oneShots_{};
};

// Loudness at `distance`: full within `minDistance`, then falling as minDistance / distance
// (the way sound thins out in the open), and faded to nothing over the last quarter before
// `maxDistance`, so a sound across the level is not heard at all.
float DistanceGain(float distance, float minDistance, float maxDistance);

// Where the player hears from (the camera follows the player and carries it).
class AudioListener final : public Component {
 public:
  static AudioListener* Current(const Engine& engine);
  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;
};

}  // namespace engine

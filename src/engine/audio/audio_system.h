#pragma once
// The engine's audio: hands the sources' voices to the sound device and, late in each frame,
// sets each voice's loudness and place around the listener. A master volume and two group
// volumes (music, effects) scale everything; they are the player's settings. While the window
// is out of focus everything can be muted too.

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

  // The engine's audio system, added with `backend` when there is none, else switched to it.
  static AudioSystem& Install(Engine& engine, std::unique_ptr<AudioBackend> backend);

  // Switches device; sounding loops (music) carry on on the new device.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // The settings below take effect at once, not at the next frame: a game paused behind an
  // unfocused window steps no frames, yet its music must fall silent.
  float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void SetGroupVolume(AudioGroup group, float volume);
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Whether losing the window's focus silences the game, and whether it has it now.
  bool muteWhenUnfocused() const { return muteWhenUnfocused_; }
  void SetMuteWhenUnfocused(bool mute);
  bool focused() const { return focused_; }
  void SetFocused(bool focused);
  // What a group plays at now: master times group, or nothing while muted for focus.
  float EffectiveGroupVolume(AudioGroup group) const;

  void LateUpdate(float /*deltaTime*/) override { Remix(); }

 private:
  // Hands every voice its loudness and place for now.
  void Remix();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  float groupVolumes_[2] = {1, 1};
  float masterVolume_ = 1;
  bool muteWhenUnfocused_ = false;
  bool focused_ = true;
};

}  // namespace engine

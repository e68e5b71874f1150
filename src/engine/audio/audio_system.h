#pragma once
// The engine's audio: hands the sources' voices to the sound device and, late in each frame,
// sets each voice's volume and place around the listener. Two group volumes (music, effects)
// scale everything; they are the player's settings.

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

  float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void SetGroupVolume(AudioGroup group, float volume);

  void LateUpdate(float deltaTime) override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  float groupVolumes_[2] = {1, 1};
};

}  // namespace engine

#pragma once
// How loud the game is, beyond the two on/off switches the player's records keep for music and
// effects: a master volume, a music volume and an effects volume (0..1 each), and whether the
// game falls silent while its window is out of focus (off unless the player asks for it).
//
// Kept in the preference store. The settings screen calls the setters; each one takes effect
// at once and is stored. Apply reads the stored settings into the engine's audio at start.

#include <string_view>

namespace hh {

class SoundSettings {
 public:
  static constexpr std::string_view MASTER_VOLUME_KEY = "Sound.MasterVolume";
  static constexpr std::string_view MUSIC_VOLUME_KEY = "Sound.MusicVolume";
  static constexpr std::string_view EFFECTS_VOLUME_KEY = "Sound.EffectsVolume";
  static constexpr std::string_view MUTE_ON_FOCUS_LOSS_KEY = "Sound.MuteOnFocusLoss";

  // The stored settings, into the current engine's audio.
  static void Apply();

  // Stored values; a value out of range (an edited or damaged store) reads as the default.
  static float MasterVolume();
  static float MusicVolume();
  static float EffectsVolume();
  static bool MuteOnFocusLoss();

  // Clamped to 0..1, applied and stored.
  static void SetMasterVolume(float volume);
  static void SetMusicVolume(float volume);
  static void SetEffectsVolume(float volume);
  static void SetMuteOnFocusLoss(bool mute);
};

}  // namespace hh

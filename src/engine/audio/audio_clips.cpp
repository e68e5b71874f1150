// The game's sounds, synthesised. Each recipe is short on purpose: a sound must say what
// happened (a step, a swing, a shot, a pickup) more than it must sound real.

#include <map>
#include <mutex>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

namespace engine {

namespace {
using namespace synth;

AudioClip Footstep(float weight, uint32_t seed) {
  Buffer b(0.12f + 0.06f * weight);
  AddTone(b, Wave::Sine, 90 - 30 * weight, 45, 0, b.seconds(), 1.0f, {0.002f, 0.03f + 0.02f * weight});
  AddNoise(b, 0, 0.05f, 0.5f, {0.001f, 0.012f}, 2500, seed);
  return Finish(weight > 0.5f ? "footstep_monster" : "footstep", b, 0.7f);
}

AudioClip Swing() {
  Buffer b(0.28f);
  AddNoise(b, 0, 0.28f, 1.0f, {0.12f, 0.06f}, 1800, 11);
  return Finish("swing", b, 0.6f);
}

AudioClip Gunshot() {
  Buffer b(0.35f);
  AddNoise(b, 0, 0.35f, 1.0f, {0.001f, 0.05f}, 6000, 21);
  AddTone(b, Wave::Sine, 140, 50, 0, 0.2f, 0.8f, {0.001f, 0.05f});
  return Finish("gunshot", b, 0.9f);
}

AudioClip Reload() {
  Buffer b(0.3f);
  AddTone(b, Wave::Square, 2400, 2200, 0, 0.03f, 0.5f, {0.001f, 0.008f});
  AddNoise(b, 0, 0.03f, 0.6f, {0.001f, 0.006f}, 8000, 31);
  AddTone(b, Wave::Square, 1800, 1700, 0.18f, 0.04f, 0.6f, {0.001f, 0.01f});
  AddNoise(b, 0.18f, 0.04f, 0.7f, {0.001f, 0.008f}, 8000, 32);
  return Finish("reload", b, 0.6f);
}

AudioClip Hit() {
  Buffer b(0.16f);
  AddTone(b, Wave::Sine, 160, 60, 0, 0.16f, 1.0f, {0.001f, 0.04f});
  AddNoise(b, 0, 0.08f, 0.7f, {0.001f, 0.02f}, 3000, 41);
  return Finish("hit", b, 0.8f);
}

AudioClip DeathCry() {
  Buffer b(0.7f);
  AddTone(b, Wave::Saw, 520, 160, 0, 0.7f, 0.8f, {0.03f, 0.35f});
  AddTone(b, Wave::Sine, 530, 170, 0, 0.7f, 0.4f, {0.03f, 0.35f});
  Tremolo(b, 9, 0.35f);
  return Finish("death_cry", b, 0.7f);
}

AudioClip Chime(const char* name, float first, float second, float step) {
  Buffer b(step + 0.35f);
  AddTone(b, Wave::Sine, first, first, 0, step + 0.05f, 0.8f, {0.003f, 0.08f});
  AddTone(b, Wave::Sine, second, second, step, 0.35f, 0.9f, {0.003f, 0.15f});
  AddTone(b, Wave::Triangle, second * 2, second * 2, step, 0.25f, 0.2f, {0.003f, 0.08f});
  return Finish(name, b, 0.6f);
}

// Notes of an arpeggio, each `step` seconds after the last, the final one held.
AudioClip Arpeggio(const char* name, std::initializer_list<float> notes, float step, Wave wave) {
  Buffer b(step * static_cast<float>(notes.size()) + 0.6f);
  float start = 0;
  size_t i = 0;
  for (float hz : notes) {
    const bool last = ++i == notes.size();
    AddTone(b, wave, hz, hz, start, last ? 0.65f : step + 0.1f, 0.6f, {0.005f, last ? 0.3f : 0.12f});
    AddTone(b, Wave::Sine, hz / 2, hz / 2, start, last ? 0.65f : step + 0.1f, 0.3f, {0.005f, last ? 0.3f : 0.12f});
    start += step;
  }
  return Finish(name, b, 0.7f);
}

AudioClip Growl() {
  Buffer b(0.9f);
  AddTone(b, Wave::Saw, 70, 55, 0, 0.9f, 0.8f, {0.08f, 0.5f});
  AddNoise(b, 0, 0.9f, 0.6f, {0.08f, 0.5f}, 700, 51);
  Tremolo(b, 23, 0.6f);
  return Finish("growl", b, 0.8f);
}

AudioClip Explosion() {
  Buffer b(1.3f);
  AddNoise(b, 0, 1.3f, 1.0f, {0.002f, 0.3f}, 900, 61);
  AddNoise(b, 0, 0.15f, 0.6f, {0.001f, 0.04f}, 7000, 62);
  AddTone(b, Wave::Sine, 60, 30, 0, 0.8f, 0.9f, {0.002f, 0.25f});
  return Finish("explosion", b, 0.95f);
}

AudioClip Beep(const char* name, float hz, float seconds) {
  Buffer b(seconds);
  AddTone(b, Wave::Square, hz, hz, 0, seconds, 0.5f, {0.002f, seconds});
  AddTone(b, Wave::Sine, hz, hz, 0, seconds, 0.5f, {0.002f, seconds});
  return Finish(name, b, 0.5f);
}

AudioClip Break() {
  Buffer b(0.5f);
  AddNoise(b, 0, 0.5f, 1.0f, {0.001f, 0.12f}, 4000, 71);
  for (int i = 0; i < 4; ++i) {
    const float at = 0.04f * static_cast<float>(i);
    AddTone(b, Wave::Triangle, 1900 - 250.0f * static_cast<float>(i), 1500, at, 0.12f, 0.3f, {0.001f, 0.03f});
  }
  return Finish("break", b, 0.8f);
}

AudioClip Door() {
  Buffer b(0.6f);
  AddTone(b, Wave::Saw, 180, 260, 0, 0.45f, 0.3f, {0.05f, 0.3f});
  AddNoise(b, 0, 0.45f, 0.3f, {0.05f, 0.3f}, 1200, 81);
  AddTone(b, Wave::Sine, 80, 50, 0.45f, 0.15f, 0.8f, {0.001f, 0.05f});
  return Finish("door", b, 0.6f);
}

// A pitch sweep with a shimmer on top: teleports.
AudioClip Sweep(const char* name, float fromHz, float toHz) {
  Buffer b(0.45f);
  AddTone(b, Wave::Sine, fromHz, toHz, 0, 0.45f, 0.8f, {0.02f, 0.25f});
  AddTone(b, Wave::Triangle, fromHz * 2, toHz * 2, 0, 0.45f, 0.3f, {0.02f, 0.2f});
  Tremolo(b, 30, 0.4f);
  return Finish(name, b, 0.6f);
}

// The lucky wheel's ratchet: a row of ticks slowing down.
AudioClip Spin() {
  Buffer b(1.6f);
  float at = 0;
  for (float gap = 0.05f; at < 1.5f; gap *= 1.12f) {
    AddTone(b, Wave::Square, 1600, 1500, at, 0.02f, 0.4f, {0.001f, 0.006f});
    AddNoise(b, at, 0.02f, 0.4f, {0.001f, 0.005f}, 6000, 91);
    at += gap;
  }
  return Finish("spin", b, 0.5f);
}

// A calm loop of four chords (I-V-vi-IV in C), two seconds each; every voice ends a whole
// number of cycles into the loop so it repeats without a click.
AudioClip Music(const char* name, std::initializer_list<std::initializer_list<float>> chords, float chordSeconds) {
  Buffer b(chordSeconds * static_cast<float>(chords.size()));
  float start = 0;
  for (const auto& chord : chords) {
    bool root = true;
    for (float hz : chord) {
      AddTone(b, Wave::Triangle, hz, hz, start, chordSeconds, 0.25f, {0.25f, chordSeconds * 0.8f});
      if (root) {
        for (float beat = 0; beat < chordSeconds - 0.01f; beat += chordSeconds / 4) {
          AddTone(b, Wave::Sine, hz / 2, hz / 2, start + beat, chordSeconds / 4, 0.5f, {0.01f, 0.18f});
        }
      }
      root = false;
    }
    start += chordSeconds;
  }
  return Finish(name, b, 0.5f);
}

using Maker = AudioClip (*)();
const std::map<std::string_view, Maker>& Recipes() {
  static const std::map<std::string_view, Maker> recipes = {
      {"footstep", [] { return Footstep(0, 1); }},
      {"footstep_monster", [] { return Footstep(1, 2); }},
      {"swing", Swing},
      {"gunshot", Gunshot},
      {"reload", Reload},
      {"hit", Hit},
      {"death_cry", DeathCry},
      {"pickup", [] { return Chime("pickup", 880, 1320, 0.08f); }},
      {"coin", [] { return Chime("coin", 988, 1319, 0.06f); }},
      {"win", [] { return Arpeggio("win", {523.3f, 659.3f, 784.0f, 1046.5f}, 0.14f, Wave::Square); }},
      {"lose", [] { return Arpeggio("lose", {392.0f, 311.1f, 261.6f, 196.0f}, 0.22f, Wave::Triangle); }},
      {"growl", Growl},
      {"explosion", Explosion},
      {"countdown", [] { return Beep("countdown", 880, 0.15f); }},
      {"countdown_go", [] { return Beep("countdown_go", 1320, 0.4f); }},
      {"click", [] { return Beep("click", 2000, 0.03f); }},
      {"break", Break},
      {"spin", Spin},
      {"teleport_in", [] { return Sweep("teleport_in", 300, 1200); }},
      {"teleport_out", [] { return Sweep("teleport_out", 1200, 300); }},
      {"revive", [] { return Arpeggio("revive", {392.0f, 523.3f, 659.3f, 784.0f}, 0.09f, Wave::Sine); }},
      {"loading", [] { return Arpeggio("loading", {261.6f, 392.0f, 523.3f}, 0.18f, Wave::Triangle); }},
      {"praise_good", [] { return Chime("praise_good", 659.3f, 784.0f, 0.08f); }},
      {"praise_great", [] { return Chime("praise_great", 784.0f, 987.8f, 0.08f); }},
      {"praise_perfect", [] { return Chime("praise_perfect", 987.8f, 1318.5f, 0.08f); }},
      {"praise_total", [] { return Chime("praise_total", 1174.7f, 1568.0f, 0.08f); }},
      {"praise_double", [] { return Arpeggio("praise_double", {659.3f, 987.8f}, 0.1f, Wave::Square); }},
      {"praise_multi", [] { return Arpeggio("praise_multi", {659.3f, 830.6f, 987.8f}, 0.1f, Wave::Square); }},
      {"praise_ultra", [] { return Arpeggio("praise_ultra", {659.3f, 830.6f, 987.8f, 1318.5f}, 0.1f, Wave::Square); }},
      {"door", Door},
      {"music", [] {
         return Music("music", {{261.6f, 329.6f, 392.0f}, {196.0f, 246.9f, 293.7f}, {220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f}}, 2.0f);
       }},
      {"music_chase", [] {
         return Music("music_chase", {{220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f},
                                      {164.8f, 207.7f, 246.9f}}, 1.5f);
       }},
      {"music_lobby", [] {
         return Music("music_lobby", {{220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {261.6f, 329.6f, 392.0f},
                                      {196.0f, 246.9f, 293.7f}}, 2.5f);
       }},
  };
  return recipes;
}

struct Library {
  std::mutex mutex;
  std::map<std::string, AudioClipRef, std::less<>> clips;
  std::map<std::string, bool, std::less<>> reportedMissing;
};

Library& library() {
  static Library lib;
  return lib;
}
}  // namespace

AudioClipRef AudioClips::Get(std::string_view name) {
  Library& lib = library();
  std::lock_guard lock(lib.mutex);
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  auto recipe = Recipes().find(name);
  if (recipe == Recipes().end()) {
    if (!lib.reportedMissing[std::string(name)]) Log::Warning("AudioClips: no clip named '" + std::string(name) + "'");
    lib.reportedMissing[std::string(name)] = true;
    return nullptr;
  }
  AudioClipRef clip = std::make_shared<const AudioClip>(recipe->second());
  lib.clips.emplace(std::string(name), clip);
  return clip;
}

const std::vector<std::string_view>& AudioClips::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& [name, maker] : Recipes()) list.push_back(name);
    return list;
  }();
  return names;
}

void AudioClips::GenerateAll() {
  for (std::string_view name : Names()) Get(name);
}

}  // namespace engine

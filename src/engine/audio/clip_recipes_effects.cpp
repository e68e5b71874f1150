// The sounds of bodies, weapons and the world: steps, swings, hits, cries, monsters, doors,
// breaking things, fire and teleports. Each recipe is short on purpose: a sound must say what
// happened more than it must sound real. Every attack of every role has a sound of its own, so
// a player can tell by ear what is coming.

#include "engine/audio/clip_recipes.h"

namespace engine::synth {

namespace {

// --- Small pieces -------------------------------------------------------------------------------

// A body's weight meeting the ground or a blow: a low sine that drops in pitch.
void Thump(Buffer& b, float at, float hz, float gain, float decay) {
  AddTone(b, Wave::Sine, hz, hz * 0.45f, at, decay * 6, gain, {0.002f, decay});
}

// A short bright tick: claws, latches, shards.
void Tick(Buffer& b, float at, float gain, uint32_t seed, float lowHz = 2500, float highHz = 9000) {
  AddNoiseBand(b, at, 0.03f, gain, {0.0005f, 0.006f}, lowHz, highHz, seed);
}

// A struck piece of metal or glass: a partial at `hz` with two inharmonic ones above it.
void Bell(Buffer& b, float at, float hz, float gain, float decay) {
  AddTone(b, Wave::Sine, hz, hz, at, decay * 5, gain, {0.001f, decay});
  AddTone(b, Wave::Sine, hz * 2.76f, hz * 2.76f, at, decay * 3, gain * 0.4f, {0.001f, decay * 0.5f});
  AddTone(b, Wave::Sine, hz * 5.40f, hz * 5.40f, at, decay * 2, gain * 0.2f, {0.001f, decay * 0.3f});
}

// A throat: a saw and rough noise gliding together, shaken by a fast tremor.
void Throat(Buffer& b, float at, float duration, float fromHz, float toHz, float gain, uint32_t seed) {
  const Envelope shape{duration * 0.15f, duration * 0.35f, duration * 0.3f};
  AddTone(b, Wave::Saw, fromHz, toHz, at, duration, gain, shape, {6, 0.04f});
  AddTone(b, Wave::Saw, fromHz * 1.5f, toHz * 1.5f, at, duration, gain * 0.4f, shape, {5, 0.05f});
  AddNoise(b, at, duration, gain * 0.6f, shape, 900, seed);
}

// Air moved fast: a band of noise that swells and fades.
void Whoosh(Buffer& b, float at, float duration, float lowHz, float highHz, float gain, uint32_t seed) {
  AddNoiseBand(b, at, duration, gain, {duration * 0.45f, duration * 0.25f}, lowHz, highHz, seed);
}

// A wooden or iron hinge: a buzzing saw that wavers.
void Creak(Buffer& b, float at, float duration, float fromHz, float toHz, float gain) {
  AddTone(b, Wave::Saw, fromHz, toHz, at, duration, gain, {duration * 0.2f, duration * 0.5f, duration * 0.2f},
          {11, 0.06f});
}

// Bubbles rising in water: short sine chirps at scattered pitches.
void Bubbles(Buffer& b, float at, float duration, int count, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const uint32_t h = (seed + static_cast<uint32_t>(i)) * 2246822519u;
    const float when = at + duration * static_cast<float>(h % 1000) / 1000.0f;
    const float hz = 300 + static_cast<float>((h >> 10) % 700);
    AddTone(b, Wave::Sine, hz, hz * 1.8f, when, 0.05f, 0.5f, {0.002f, 0.015f});
  }
}

// --- Steps --------------------------------------------------------------------------------------

// A running loop: two steps, left and right, `stride` seconds apart, so the loop keeps the pace
// of a run instead of rattling one step at the rate of the clip.
Sound Steps(float stride, float weight, uint32_t seed) {
  Buffer b(stride * 2);
  for (int foot = 0; foot < 2; ++foot) {
    const float at = stride * static_cast<float>(foot);
    const float pitch = 1 - 0.06f * static_cast<float>(foot);
    Thump(b, at, (115 - 45 * weight) * pitch, 1.0f, 0.02f + 0.03f * weight);
    AddNoiseBand(b, at, 0.08f, 0.45f - 0.2f * weight, {0.001f, 0.015f}, 300, 3000 - 1800 * weight,
                 seed + static_cast<uint32_t>(foot));
    if (weight > 0.5f) Tick(b, at + 0.01f, 0.25f, seed + 7, 2000, 6000);  // claws on the floor
  }
  return {std::move(b), 0.7f};
}

// --- Human weapons and bodies ----------------------------------------------------------------------

Sound Swing() {
  Buffer b(0.3f);
  Whoosh(b, 0, 0.28f, 500, 2500, 1.0f, 11);
  return {std::move(b), 0.6f};
}

Sound Gunshot() {
  Buffer b(0.6f);
  AddNoise(b, 0, 0.35f, 1.0f, {0.001f, 0.05f}, 6000, 21);
  AddTone(b, Wave::Sine, 140, 50, 0, 0.2f, 0.8f, {0.001f, 0.05f});
  Saturate(b, 2);
  Echo(b, 0.11f, 0.35f, 0.5f);  // the shot off the walls
  return {std::move(b), 0.9f};
}

Sound Reload() {
  Buffer b(0.3f);
  AddTone(b, Wave::Square, 2400, 2200, 0, 0.03f, 0.5f, {0.001f, 0.008f});
  Tick(b, 0, 0.6f, 31, 3000, 9000);
  AddTone(b, Wave::Square, 1800, 1700, 0.18f, 0.04f, 0.6f, {0.001f, 0.01f});
  Tick(b, 0.18f, 0.7f, 32, 3000, 9000);
  return {std::move(b), 0.6f};
}

Sound WeaponTake() {
  Buffer b(0.35f);
  Bell(b, 0, 2500, 0.4f, 0.02f);
  Tick(b, 0, 0.8f, 35);
  Bell(b, 0.14f, 3200, 0.5f, 0.025f);
  Tick(b, 0.14f, 0.9f, 36);
  AddNoiseBand(b, 0.04f, 0.1f, 0.3f, {0.02f, 0.03f}, 1500, 5000, 37);  // the slide between
  return {std::move(b), 0.6f};
}

Sound Hit() {
  Buffer b(0.16f);
  Thump(b, 0, 160, 1.0f, 0.04f);
  AddNoise(b, 0, 0.08f, 0.7f, {0.001f, 0.02f}, 3000, 41);
  return {std::move(b), 0.8f};
}

// A person's cry: a voiced glide down with a shake in it.
Sound DeathCry(float fromHz, float toHz, float seconds, float shakeHz) {
  Buffer b(seconds);
  AddTone(b, Wave::Saw, fromHz, toHz, 0, seconds, 0.8f, {0.03f, seconds * 0.5f});
  AddTone(b, Wave::Sine, fromHz * 1.02f, toHz * 1.02f, 0, seconds, 0.4f, {0.03f, seconds * 0.5f});
  Tremolo(b, shakeHz, 0.35f);
  LowPass(b, 3500);
  return {std::move(b), 0.7f};
}

// --- Monster attacks, by role ----------------------------------------------------------------------

Sound ClawSwipe() {
  Buffer b(0.35f);
  Whoosh(b, 0, 0.2f, 900, 4000, 0.8f, 101);
  for (int i = 0; i < 3; ++i) Tick(b, 0.08f + 0.025f * static_cast<float>(i), 0.6f, 102 + static_cast<uint32_t>(i));
  return {std::move(b), 0.6f};
}

Sound ClawHit() {
  Buffer b(0.35f);
  Thump(b, 0, 140, 0.9f, 0.04f);
  AddNoiseBand(b, 0, 0.3f, 0.8f, {0.002f, 0.08f}, 800, 4000, 105);
  Tremolo(b, 38, 0.5f);  // tearing
  return {std::move(b), 0.8f};
}

Sound SlamSwing() {
  Buffer b(0.5f);
  Whoosh(b, 0, 0.45f, 120, 700, 1.0f, 111);
  return {std::move(b), 0.7f};
}

Sound SlamHit() {
  Buffer b(0.6f);
  Thump(b, 0, 95, 1.0f, 0.09f);
  AddNoise(b, 0, 0.25f, 0.7f, {0.001f, 0.06f}, 1800, 112);
  Saturate(b, 2.5f);
  return {std::move(b), 0.9f};
}

Sound JawsSnap() {
  Buffer b(0.45f);
  Throat(b, 0, 0.3f, 95, 75, 0.5f, 121);
  Tick(b, 0.22f, 1.0f, 122, 1500, 6000);
  Tick(b, 0.25f, 0.8f, 123, 1500, 6000);
  return {std::move(b), 0.7f};
}

Sound JawsHit() {
  Buffer b(0.4f);
  Thump(b, 0, 120, 0.8f, 0.05f);
  AddNoiseBand(b, 0, 0.3f, 1.0f, {0.002f, 0.07f}, 300, 3000, 125);
  Tremolo(b, 45, 0.6f);  // a crunch
  return {std::move(b), 0.8f};
}

Sound FireCast() {
  Buffer b(0.7f);
  AddNoise(b, 0, 0.6f, 1.0f, {0.12f, 0.2f}, 1200, 131);
  AddTone(b, Wave::Saw, 180, 520, 0, 0.5f, 0.35f, {0.1f, 0.15f});
  LowPass(b, 2500);
  Saturate(b, 1.8f);
  return {std::move(b), 0.7f};
}

// A burst of flame: a rushing roar and the crackle of what catches.
Sound FireHit() {
  Buffer b(0.8f);
  AddNoiseBand(b, 0, 0.7f, 1.0f, {0.005f, 0.25f}, 150, 2500, 135);
  for (int i = 0; i < 8; ++i) Tick(b, 0.05f + 0.07f * static_cast<float>(i), 0.5f, 136 + static_cast<uint32_t>(i));
  return {std::move(b), 0.85f};
}

Sound CameraFlash() {
  Buffer b(0.6f);
  AddTone(b, Wave::Sine, 1800, 6200, 0, 0.45f, 0.35f, {0.3f, 0.1f});  // the flash charging
  Tick(b, 0.45f, 1.0f, 141, 1500, 9000);
  AddNoise(b, 0.45f, 0.15f, 0.5f, {0.001f, 0.04f}, 5000, 142);
  return {std::move(b), 0.7f};
}

Sound CameraHit() {
  Buffer b(0.4f);
  AddTone(b, Wave::Square, 900, 180, 0, 0.35f, 0.6f, {0.002f, 0.1f});
  AddNoise(b, 0, 0.2f, 0.6f, {0.001f, 0.05f}, 7000, 145);
  LowPass(b, 4500);
  return {std::move(b), 0.75f};
}

Sound FlushSwing() {
  Buffer b(0.8f);
  AddNoise(b, 0, 0.75f, 0.8f, {0.2f, 0.25f}, 1400, 151);
  Bubbles(b, 0.05f, 0.6f, 14, 152);
  return {std::move(b), 0.7f};
}

Sound FlushHit() {
  Buffer b(0.6f);
  AddNoiseBand(b, 0, 0.5f, 1.0f, {0.002f, 0.12f}, 500, 5000, 155);
  Thump(b, 0, 110, 0.6f, 0.05f);
  Bubbles(b, 0.1f, 0.4f, 8, 156);
  return {std::move(b), 0.8f};
}

// --- Monsters' voices ------------------------------------------------------------------------------

Sound Growl() {
  Buffer b(0.9f);
  AddTone(b, Wave::Saw, 70, 55, 0, 0.9f, 0.8f, {0.08f, 0.5f});
  AddNoise(b, 0, 0.9f, 0.6f, {0.08f, 0.5f}, 700, 51);
  Tremolo(b, 23, 0.6f);
  return {std::move(b), 0.8f};
}

Sound Roar(float seconds, float fromHz, float toHz, uint32_t seed) {
  Buffer b(seconds);
  Throat(b, 0, seconds, fromHz, toHz, 0.8f, seed);
  Throat(b, 0.05f, seconds - 0.05f, fromHz * 0.74f, toHz * 0.74f, 0.6f, seed + 1);
  LowPass(b, 1600);
  Saturate(b, 2.2f);
  return {std::move(b), 0.85f};
}

Sound ZombieTurn() {
  Buffer b(1.1f);
  Throat(b, 0, 1.05f, 80, 170, 0.8f, 161);
  Saturate(b, 3);
  LowPass(b, 2200);
  return {std::move(b), 0.8f};
}

Sound ZombieDie() {
  Buffer b(1.0f);
  Throat(b, 0, 0.95f, 170, 55, 0.8f, 165);
  Tremolo(b, 14, 0.55f);  // a gurgle
  LowPass(b, 1800);
  return {std::move(b), 0.75f};
}

Sound GiantAttack() {
  Buffer b(1.2f);
  Thump(b, 0, 62, 1.0f, 0.22f);
  AddNoise(b, 0, 1.0f, 0.7f, {0.003f, 0.4f}, 220, 171);  // the floor shaking
  for (int i = 0; i < 6; ++i) Tick(b, 0.08f + 0.09f * static_cast<float>(i), 0.3f, 172 + static_cast<uint32_t>(i), 800, 4000);
  Saturate(b, 1.6f);
  return {std::move(b), 0.95f};
}

Sound Explosion(float lowHz, uint32_t seed) {
  Buffer b(1.4f);
  AddNoise(b, 0, 1.3f, 1.0f, {0.002f, 0.3f}, 900, seed);
  AddNoise(b, 0, 0.15f, 0.6f, {0.001f, 0.04f}, 7000, seed + 1);
  AddTone(b, Wave::Sine, lowHz, lowHz / 2, 0, 0.8f, 0.9f, {0.002f, 0.25f});
  Saturate(b, 1.5f);
  return {std::move(b), 0.95f};
}

Sound MineExplode() {
  Buffer b(1.6f);
  Bell(b, 0, 1900, 0.5f, 0.03f);  // the trigger's click before the blast
  Sound blast = Explosion(48, 181);
  for (size_t i = 0; i < blast.buffer.size() && i + 8000 < b.size(); ++i) b.data[i + 8000] += blast.buffer.data[i];
  return {std::move(b), 0.95f};
}

// The dragon of the cinematic: a roar with wing beats under it.
Sound DragonAppear() {
  Sound roar = Roar(1.8f, 120, 70, 191);
  for (int beat = 0; beat < 4; ++beat) {
    Whoosh(roar.buffer, 0.1f + 0.4f * static_cast<float>(beat), 0.3f, 80, 500, 0.9f, 192 + static_cast<uint32_t>(beat));
  }
  return roar;
}

Sound DragonTakePrincess() {
  Sound roar = Roar(1.6f, 140, 90, 195);
  AddTone(roar.buffer, Wave::Sine, 900, 1500, 0.4f, 0.9f, 0.35f, {0.05f, 0.4f, 0.3f}, {7, 0.03f});  // a scream
  return roar;
}

// --- Doors, breaking things, fire, teleports, the wheel --------------------------------------------

Sound DoorOpen() {
  Buffer b(0.7f);
  Tick(b, 0, 0.6f, 201, 1500, 6000);  // the latch
  Creak(b, 0.05f, 0.5f, 180, 260, 0.3f);
  AddNoise(b, 0.05f, 0.45f, 0.3f, {0.05f, 0.3f}, 1200, 202);
  return {std::move(b), 0.6f};
}

Sound DoorClose() {
  Buffer b(0.6f);
  Creak(b, 0, 0.3f, 240, 170, 0.25f);
  Thump(b, 0.3f, 90, 1.0f, 0.05f);
  Tick(b, 0.31f, 0.5f, 205, 1500, 6000);
  return {std::move(b), 0.7f};
}

Sound GateOpen() {
  Buffer b(1.8f);
  Creak(b, 0, 1.5f, 90, 130, 0.35f);
  AddNoise(b, 0, 1.7f, 0.5f, {0.3f, 0.6f, 0.6f}, 180, 211);  // stone grinding
  for (int i = 0; i < 10; ++i) Bell(b, 0.1f + 0.14f * static_cast<float>(i), 1400 + 90.0f * static_cast<float>(i % 3), 0.12f, 0.02f);
  return {std::move(b), 0.75f};
}

Sound Break() {
  Buffer b(0.5f);
  AddNoise(b, 0, 0.5f, 1.0f, {0.001f, 0.12f}, 4000, 71);
  for (int i = 0; i < 4; ++i) {
    const float at = 0.04f * static_cast<float>(i);
    AddTone(b, Wave::Triangle, 1900 - 250.0f * static_cast<float>(i), 1500, at, 0.12f, 0.3f, {0.001f, 0.03f});
  }
  return {std::move(b), 0.8f};
}

Sound BreakPots() {
  Buffer b(0.6f);
  AddNoiseBand(b, 0, 0.4f, 0.8f, {0.001f, 0.07f}, 1200, 7000, 221);
  for (int i = 0; i < 7; ++i) {
    Bell(b, 0.02f + 0.045f * static_cast<float>(i), 2100 + 380.0f * static_cast<float>((i * 5) % 7), 0.3f, 0.03f);
  }
  return {std::move(b), 0.75f};
}

Sound BreakStone() {
  Buffer b(0.7f);
  AddNoise(b, 0, 0.6f, 1.0f, {0.002f, 0.15f}, 1400, 225);
  Thump(b, 0, 85, 0.8f, 0.06f);
  Thump(b, 0.12f, 70, 0.5f, 0.05f);
  Tremolo(b, 30, 0.4f);
  return {std::move(b), 0.85f};
}

Sound BreakChest() {
  Buffer b(0.6f);
  AddNoiseBand(b, 0, 0.08f, 1.0f, {0.0005f, 0.02f}, 300, 4000, 231);  // the crack
  Thump(b, 0, 120, 0.7f, 0.05f);
  for (int i = 0; i < 5; ++i) Tick(b, 0.06f + 0.06f * static_cast<float>(i), 0.4f, 232 + static_cast<uint32_t>(i), 600, 3000);
  return {std::move(b), 0.8f};
}

Sound BreakTree() {
  Buffer b(0.9f);
  AddNoiseBand(b, 0, 0.1f, 1.0f, {0.0005f, 0.03f}, 300, 3000, 241);
  AddNoiseBand(b, 0.05f, 0.8f, 0.6f, {0.1f, 0.3f}, 2000, 8000, 242);  // the leaves
  Thump(b, 0.02f, 100, 0.6f, 0.06f);
  return {std::move(b), 0.75f};
}

// A fire burning: a low roar under crackles at scattered moments, two seconds that loop.
Sound FireLoop() {
  constexpr float LOOP = 2.0f;
  Buffer b(LOOP + 0.2f);
  AddNoise(b, 0, LOOP + 0.2f, 0.5f, {0.001f, 1, LOOP + 0.2f}, 300, 251);
  for (uint32_t i = 0; i < 26; ++i) {
    const uint32_t h = (i + 1) * 2654435761u;
    const float at = LOOP * static_cast<float>(h % 997) / 997.0f;
    Tick(b, at, 0.4f + 0.4f * static_cast<float>((h >> 12) % 100) / 100.0f, 252 + i, 1200, 6000);
  }
  FoldTail(b, LOOP);
  return {std::move(b), 0.6f};
}

// A pitch sweep with a shimmer on top: teleports.
Sound Sweep(float fromHz, float toHz) {
  Buffer b(0.45f);
  AddTone(b, Wave::Sine, fromHz, toHz, 0, 0.45f, 0.8f, {0.02f, 0.25f});
  AddTone(b, Wave::Triangle, fromHz * 2, toHz * 2, 0, 0.45f, 0.3f, {0.02f, 0.2f});
  Tremolo(b, 30, 0.4f);
  return {std::move(b), 0.6f};
}

// The lucky wheel's ratchet: a row of ticks slowing down.
Sound Spin() {
  Buffer b(1.6f);
  float at = 0;
  for (float gap = 0.05f; at < 1.5f; gap *= 1.12f) {
    AddTone(b, Wave::Square, 1600, 1500, at, 0.02f, 0.4f, {0.001f, 0.006f});
    AddNoise(b, at, 0.02f, 0.4f, {0.001f, 0.005f}, 6000, 91);
    at += gap;
  }
  return {std::move(b), 0.5f};
}

Sound WheelStop() {
  Buffer b(1.0f);
  AddTone(b, Wave::Square, 1600, 1500, 0, 0.02f, 0.4f, {0.001f, 0.006f});
  Bell(b, 0.12f, 1318.5f, 0.8f, 0.25f);
  Bell(b, 0.12f, 1975.5f, 0.4f, 0.2f);
  return {std::move(b), 0.6f};
}

}  // namespace

void AddEffectRecipes(RecipeBook& book) {
  book.insert({
      {"footstep", [] { return Steps(0.36f, 0, 1); }},
      {"footstep_monster", [] { return Steps(0.45f, 1, 2); }},
      {"swing", Swing},
      {"gunshot", Gunshot},
      {"reload", Reload},
      {"weapon_take", WeaponTake},
      {"hit", Hit},
      {"death_cry", [] { return DeathCry(520, 160, 0.7f, 9); }},
      {"death_cry_2", [] { return DeathCry(720, 380, 0.45f, 13); }},
      {"death_cry_3", [] { return DeathCry(380, 120, 0.9f, 6); }},
      {"claw_swipe", ClawSwipe},
      {"claw_hit", ClawHit},
      {"slam_swing", SlamSwing},
      {"slam_hit", SlamHit},
      {"jaws_snap", JawsSnap},
      {"jaws_hit", JawsHit},
      {"fire_cast", FireCast},
      {"fire_hit", FireHit},
      {"camera_flash", CameraFlash},
      {"camera_hit", CameraHit},
      {"flush_swing", FlushSwing},
      {"flush_hit", FlushHit},
      {"growl", Growl},
      {"boss_roar", [] { return Roar(1.6f, 82, 55, 185); }},
      {"zombie_turn", ZombieTurn},
      {"zombie_die", ZombieDie},
      {"giant_attack", GiantAttack},
      {"explosion", [] { return Explosion(60, 61); }},
      {"mine_explode", MineExplode},
      {"dragon_appear", DragonAppear},
      {"dragon_take_princess", DragonTakePrincess},
      {"door", DoorOpen},
      {"door_close", DoorClose},
      {"gate_open", GateOpen},
      {"break", Break},
      {"break_pots", BreakPots},
      {"break_stone", BreakStone},
      {"break_chest", BreakChest},
      {"break_tree", BreakTree},
      {"fire_loop", FireLoop},
      {"teleport_in", [] { return Sweep(300, 1200); }},
      {"teleport_out", [] { return Sweep(1200, 300); }},
      {"spin", Spin},
      {"wheel_stop", WheelStop},
  });
}

}  // namespace engine::synth

// The sounds that tell the player something: buttons, count-downs, fanfares, pickups and
// boosters. Tuned notes rather than noises, so they stand out from the fight around them; each
// pickup and booster has a figure of its own.

#include "engine/audio/clip_recipes.h"

#include <initializer_list>

namespace engine::synth {

namespace {

// Semitones from the A at 440 Hz of the notes the stings are written in.
constexpr int C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22, C7 = 27;
// Notes missing from these lists are reached by arithmetic: 12 more is an octave up and 12 less an
// octave down, so G4 - 12 is -14.
constexpr int G4 = -2, E4 = -5, C4 = -9, A3 = -12;

// The first note runs 0.05 s past the start of the second, so they join without a gap, and the
// second ends exactly where the buffer does. A quiet triangle an octave above brightens the second
// note only. Going from 880 to 1320 Hz is a ratio of 1.5, a rising fifth.
Sound Chime(float first, float second, float step) {
  Buffer b(step + 0.35f);
  AddTone(b, Wave::Sine, first, first, 0, step + 0.05f, 0.8f, {0.003f, 0.08f});
  AddTone(b, Wave::Sine, second, second, step, 0.35f, 0.9f, {0.003f, 0.15f});
  AddTone(b, Wave::Triangle, second * 2, second * 2, step, 0.25f, 0.2f, {0.003f, 0.08f});
  return {std::move(b), 0.6f};
}

// Notes each `step` seconds after the last, the final one held.
Sound Arpeggio(std::initializer_list<int> notes, float step, Wave wave) {
  // The last note starts at step * (count - 1) and runs 0.65 s, so this length leaves step - 0.05
  // s to spare. Four notes at 0.14 s give a buffer of 1.16 s, with the last note sounding from
  // 0.42 to 1.07 s.
  Buffer b(step * static_cast<float>(notes.size()) + 0.6f);
  float start = 0;
  size_t i = 0;
  for (int note : notes) {
    // The count goes up before the comparison, so this is true on the final note alone, which then
    // gets the longer length and decay.
    const bool last = ++i == notes.size();
    const float hz = NoteHz(note), length = last ? 0.65f : step + 0.1f;
    const Envelope shape{0.005f, last ? 0.3f : 0.12f};
    AddTone(b, wave, hz, hz, start, length, 0.6f, shape);
    AddTone(b, Wave::Sine, hz / 2, hz / 2, start, length, 0.3f, shape);
    start += step;
  }
  return {std::move(b), 0.7f};
}

// The decay is as long as the beep itself, so the level has only dropped to about 0.4 at the end
// and the beep stays solid instead of dying away.
Sound Beep(float hz, float seconds) {
  Buffer b(seconds);
  AddTone(b, Wave::Square, hz, hz, 0, seconds, 0.5f, {0.002f, seconds});
  AddTone(b, Wave::Sine, hz, hz, 0, seconds, 0.5f, {0.002f, seconds});
  return {std::move(b), 0.5f};
}

// A brass chord: saws a little apart, rounded off, swelling in.
void Brass(Buffer& b, std::initializer_list<int> notes, float at, float seconds, float gain) {
  for (int note : notes) {
    const float hz = NoteHz(note);
    AddTone(b, Wave::Saw, hz, hz, at, seconds, gain, {0.04f, seconds * 0.4f, seconds * 0.4f}, {5, 0.004f});
    // This saw is 0.4% sharp and has no vibrato, so the pair drifts in and out of phase: at 523 Hz
    // they beat about twice a second.
    AddTone(b, Wave::Saw, hz * 1.004f, hz * 1.004f, at, seconds, gain * 0.7f, {0.05f, seconds * 0.4f, seconds * 0.4f});
  }
}

// A bright bell: a partial with a glassy one above.
void Ding(Buffer& b, float at, int note, float gain, float decay) {
  const float hz = NoteHz(note);
  // Both partials last five of their own decay times, by which point less than 1% of the level is
  // left and the cut is hardly heard. The upper one decays in 0.4 of the time, so the glassy edge
  // goes first.
  AddTone(b, Wave::Sine, hz, hz, at, decay * 5, gain, {0.001f, decay});
  AddTone(b, Wave::Sine, hz * 3, hz * 3, at, decay * 2, gain * 0.25f, {0.001f, decay * 0.4f});
}

// Glitter: bells at scattered pitches and moments, rising or falling over the span.
void Shimmer(Buffer& b, float at, float seconds, int count, bool rising, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(count);
    const uint32_t h = (seed + static_cast<uint32_t>(i)) * 2654435761u;
    // The bells are evenly spaced in time and the hash moves only their pitch, by 0 to 2
    // semitones. The value of along stays below 1: with nine bells it ends at 8/9, which gives 12
    // semitones, so a rising run goes from C6 to C7 before that shift.
    const int note = (rising ? C6 + static_cast<int>(along * 14) : C7 - static_cast<int>(along * 14)) + static_cast<int>(h % 3);
    Ding(b, at + seconds * along, note, 0.35f, 0.08f);
  }
}

// --- The match's start and end ---------------------------------------------------------------------

Sound StartHuman() {
  Buffer b(1.3f);
  Brass(b, {C5, E5, G5}, 0, 0.25f, 0.3f);
  Brass(b, {C5, E5, G5}, 0.28f, 0.14f, 0.3f);
  // The held chord has the same three notes with C moved to the top, and it ends at 1.25 s, inside
  // the buffer.
  Brass(b, {C6, G5, E5}, 0.45f, 0.8f, 0.35f);
  LowPass(b, 3000);
  return {std::move(b), 0.75f};
}

Sound StartKiller() {
  Buffer b(1.5f);
  AddTone(b, Wave::Sine, 90, 35, 0, 0.6f, 1.0f, {0.002f, 0.2f});  // a drum
  AddNoise(b, 0, 0.3f, 0.5f, {0.001f, 0.08f}, 900, 301);
  Brass(b, {A3, A3 + 3, A3 + 6}, 0.15f, 1.2f, 0.3f);  // a diminished horn: something is coming
  LowPass(b, 1800);
  // Saturating after the low pass keeps the overtones this adds, which the filter would otherwise
  // dull. Quiet parts grow about 1.9 times while peaks are squeezed towards 1.
  Saturate(b, 1.8f);
  return {std::move(b), 0.85f};
}

Sound OverTime() {
  Buffer b(1.4f);
  for (int i = 0; i < 4; ++i) {
    // Odd ticks let in lower noise, from 1800 Hz instead of 2600, which makes a tick-tock. A seed
    // for each tick gives it noise of its own.
    AddNoiseBand(b, 0.25f * static_cast<float>(i), 0.03f, 0.8f, {0.0005f, 0.008f}, i % 2 ? 1800 : 2600, 7000,
                 311 + static_cast<uint32_t>(i));
  }
  // The beeps start at 1.0 s, a quarter second after the fourth tick, so they fall on the next
  // beat.
  for (int i = 0; i < 3; ++i) AddTone(b, Wave::Square, 1760, 1760, 1.0f + 0.12f * static_cast<float>(i), 0.07f, 0.4f, {0.002f, 0.05f});
  return {std::move(b), 0.6f};
}

Sound Reward() {
  Buffer b(0.9f);
  const int notes[] = {E6, G6, C7, E6 + 12, G6 + 12};
  // The fifth bell starts at 0.28 s and lasts 0.6 s, so it just fits the 0.9 s buffer.
  for (int i = 0; i < 5; ++i) Ding(b, 0.07f * static_cast<float>(i), notes[i], 0.6f, 0.12f);
  return {std::move(b), 0.6f};
}

// --- Pickups ---------------------------------------------------------------------------------------

Sound CollectSpeed() {
  Buffer b(0.6f);
  // The rush of air swells for 0.15 s and so peaks just as the last of the four notes starts.
  AddNoiseBand(b, 0, 0.4f, 0.5f, {0.15f, 0.1f}, 800, 5000, 321);
  const int notes[] = {C6, E6, G6, C7};
  for (int i = 0; i < 4; ++i) {
    const float hz = NoteHz(notes[i]);
    AddTone(b, Wave::Square, hz, hz, 0.05f * static_cast<float>(i), 0.12f, 0.25f, {0.002f, 0.05f});
  }
  return {std::move(b), 0.6f};
}

Sound CollectKey() {
  Buffer b(0.7f);
  for (int i = 0; i < 6; ++i) {
    // Counting from 1 keeps the first hash from being 0, which would leave that bell unshifted.
    // Its remainders by 5 and by 7 are both 4, so it sounds at 0.04 s, four semitones above C7.
    const uint32_t h = static_cast<uint32_t>(i + 1) * 2246822519u;
    Ding(b, 0.03f * static_cast<float>(i) + 0.01f * static_cast<float>(h % 5), C7 + static_cast<int>(h % 7), 0.4f, 0.06f);
  }
  return {std::move(b), 0.55f};
}

Sound PickupInvisible() {
  Buffer b(0.9f);
  Shimmer(b, 0, 0.6f, 9, false, 331);
  // The tone sinks two octaves under a falling shimmer; BoosterInvisible uses a rising one, which
  // tells the two apart.
  AddTone(b, Wave::Sine, 1200, 300, 0, 0.7f, 0.3f, {0.05f, 0.3f});
  return {std::move(b), 0.55f};
}

Sound PickupReduceRange() {
  Buffer b(0.6f);
  AddTone(b, Wave::Sine, 650, 200, 0, 0.5f, 0.8f, {0.01f, 0.2f}, {9, 0.05f});
  LowPass(b, 900);  // muffled: the monsters hear less
  return {std::move(b), 0.6f};
}

Sound PickupStealth() {
  Buffer b(0.7f);
  AddNoiseBand(b, 0, 0.6f, 0.8f, {0.25f, 0.15f}, 300, 1800, 341);
  Ding(b, 0.2f, G5, 0.3f, 0.15f);
  return {std::move(b), 0.5f};
}

Sound PickupShield() {
  Buffer b(0.8f);
  AddTone(b, Wave::Sine, 300, 900, 0, 0.35f, 0.6f, {0.01f, 0.2f}, {18, 0.03f});  // a bubble swelling
  // The bells enter 0.05 s before the swelling tone ends, so they seem to burst out of it.
  Ding(b, 0.3f, E6, 0.6f, 0.2f);
  Ding(b, 0.3f, B5, 0.3f, 0.2f);
  return {std::move(b), 0.6f};
}

Sound PickupLetter() {
  Buffer b(0.7f);
  AddNoiseBand(b, 0, 0.15f, 0.6f, {0.01f, 0.04f}, 2000, 8000, 351);  // paper
  Ding(b, 0.1f, A5, 0.6f, 0.15f);
  Ding(b, 0.22f, D5 + 12, 0.6f, 0.2f);
  return {std::move(b), 0.55f};
}

// --- Boosters --------------------------------------------------------------------------------------

Sound BoosterFreeze() {
  Buffer b(1.0f);
  const int notes[] = {C7, E6 + 12, G6 + 12, C7 + 12};
  // Taking 12 off brings the figures down an octave, so what sounds is C6, E6, G6 and C7.
  for (int i = 0; i < 4; ++i) Ding(b, 0.06f * static_cast<float>(i), notes[i] - 12, 0.5f, 0.25f);
  AddNoiseBand(b, 0, 0.5f, 0.35f, {0.002f, 0.15f}, 4000, 9000, 361);  // ice cracking
  return {std::move(b), 0.6f};
}

Sound BoosterSpeed() {
  Buffer b(0.8f);
  AddTone(b, Wave::Saw, 160, 1300, 0, 0.7f, 0.5f, {0.05f, 0.3f, 0.2f});
  LowPass(b, 2500);
  // Added after the low pass on purpose: filtered at 2500 Hz with the saw, this rush would lose
  // much of its upper band.
  AddNoiseBand(b, 0.2f, 0.5f, 0.5f, {0.2f, 0.1f}, 1000, 6000, 371);
  return {std::move(b), 0.65f};
}

// A sonar ping that comes back: the vision booster shows where everyone is.
Sound BoosterVision() {
  Buffer b(1.2f);
  AddTone(b, Wave::Sine, 1480, 1480, 0, 0.3f, 0.9f, {0.002f, 0.08f});
  AddTone(b, Wave::Sine, 2960, 2960, 0, 0.2f, 0.2f, {0.002f, 0.04f});
  // The ping returns every 0.28 s, first at 0.8 * 0.45 = 0.36 of its level, then at 0.16 and 0.07.
  Echo(b, 0.28f, 0.45f, 0.8f);
  return {std::move(b), 0.6f};
}

Sound BoosterInvisible() {
  Buffer b(0.9f);
  Shimmer(b, 0, 0.6f, 9, true, 381);
  AddNoiseBand(b, 0, 0.8f, 0.3f, {0.4f, 0.15f}, 2000, 7000, 382);
  return {std::move(b), 0.55f};
}

Sound BoosterMagazine() {
  Buffer b(0.5f);
  AddNoiseBand(b, 0, 0.03f, 0.9f, {0.0005f, 0.008f}, 2500, 9000, 391);
  AddTone(b, Wave::Square, 1500, 1400, 0, 0.03f, 0.4f, {0.001f, 0.01f});
  AddNoiseBand(b, 0.06f, 0.15f, 0.3f, {0.05f, 0.05f}, 1500, 5000, 392);
  // The slide before this is over at 0.21 s, so a short gap sets off the second, louder click.
  AddNoiseBand(b, 0.25f, 0.03f, 1.0f, {0.0005f, 0.01f}, 2000, 9000, 393);
  AddTone(b, Wave::Square, 2100, 2000, 0.25f, 0.04f, 0.5f, {0.001f, 0.012f});
  return {std::move(b), 0.6f};
}

}  // namespace

void AddStingRecipes(RecipeBook& book) {
  // Each entry holds a function, so registering renders nothing. Recipes that need arguments are
  // wrapped in lambdas that fix them.
  book.insert({
      {"click", [] { return Beep(2000, 0.03f); }},
      {"start_human", StartHuman},
      {"start_killer", StartKiller},
      {"over_time", OverTime},
      {"win", [] { return Arpeggio({C5, E5, G5, C6}, 0.14f, Wave::Square); }},
      {"lose", [] { return Arpeggio({G4, E4 + 1, C4, G4 - 12}, 0.22f, Wave::Triangle); }},
      {"revive", [] { return Arpeggio({G4, C5, E5, G5}, 0.09f, Wave::Sine); }},
      {"loading", [] { return Arpeggio({C4, G4, C5}, 0.18f, Wave::Triangle); }},
      {"reward", Reward},
      {"pickup", [] { return Chime(880, 1320, 0.08f); }},
      {"coin", [] { return Chime(988, 1319, 0.06f); }},
      {"collect_speed", CollectSpeed},
      {"collect_key", CollectKey},
      {"pickup_invisible", PickupInvisible},
      {"pickup_reduce_range", PickupReduceRange},
      {"pickup_stealth", PickupStealth},
      {"pickup_shield", PickupShield},
      {"pickup_letter", PickupLetter},
      {"booster_freeze", BoosterFreeze},
      {"booster_speed", BoosterSpeed},
      {"booster_vision", BoosterVision},
      {"booster_invisible", BoosterInvisible},
      {"booster_magazine", BoosterMagazine},
  });
}

}  // namespace engine::synth

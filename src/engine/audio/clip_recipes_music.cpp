// The music: loops of eight bars played by a small band (kick, snare, hats, bass, a pad of the
// chord and a lead), written as step patterns over four chords. The lobby is calm, the match
// tense and driving, the bonus levels quick. What rings past the last bar is folded onto the
// first, so every loop repeats without a seam.

#include <array>
#include <string_view>

#include "engine/audio/clip_recipes.h"

namespace engine::synth {

namespace {

constexpr int STEPS_PER_BAR = 16;
constexpr int BARS = 8;

struct Chord {
  int root;  // semitones above the song's key
  bool minor;
};

// Patterns are one bar of sixteen steps. Drums: 'x' hits. Bass: 'r' the root, 'f' the fifth,
// 'o' the octave. Lead: '0'-'3' the chord's root, third, fifth and octave, '-' holds the note
// before, '.' rests; the lead has two bars, for the odd and the even bars.
struct SongPlan {
  float bpm;
  int key;  // semitones from the A at 440 Hz
  std::array<Chord, 4> chords;
  std::string_view kick, snare, hats, bass;
  std::array<std::string_view, 2> lead;
  Wave leadWave;
  float leadGain;
};

constexpr float StepSeconds(const SongPlan& song) { return 60.0f / song.bpm / 4; }
constexpr float LoopSeconds(const SongPlan& song) { return StepSeconds(song) * STEPS_PER_BAR * BARS; }

int ChordTone(const Chord& chord, int index) {
  const int tones[] = {0, chord.minor ? 3 : 4, 7, 12};
  return chord.root + tones[index];
}

template <class Play>
void ForEachHit(const SongPlan& song, std::string_view pattern, Play play) {
  for (int bar = 0; bar < BARS; ++bar) {
    for (int step = 0; step < STEPS_PER_BAR; ++step) {
      const char mark = pattern[static_cast<size_t>(step) % pattern.size()];
      if (mark != '.') play(bar, step, mark, StepSeconds(song) * static_cast<float>(bar * STEPS_PER_BAR + step));
    }
  }
}

void Drums(Buffer& b, const SongPlan& song) {
  ForEachHit(song, song.kick, [&](int, int, char, float at) {
    AddTone(b, Wave::Sine, 125, 42, at, 0.3f, 1.0f, {0.002f, 0.09f});
  });
  ForEachHit(song, song.snare, [&](int, int, char, float at) {
    AddNoiseBand(b, at, 0.25f, 0.55f, {0.001f, 0.06f}, 1200, 7000, 401);
    AddTone(b, Wave::Triangle, 195, 170, at, 0.12f, 0.35f, {0.001f, 0.035f});
  });
  ForEachHit(song, song.hats, [&](int, int step, char, float at) {
    const float accent = step % 4 == 0 ? 0.22f : 0.13f;
    AddNoiseBand(b, at, 0.06f, accent, {0.0005f, 0.014f}, 7000, 15000, 402 + static_cast<uint32_t>(step));
  });
}

void Bass(Buffer& b, const SongPlan& song) {
  Buffer line(b.seconds());
  ForEachHit(song, song.bass, [&](int bar, int, char mark, float at) {
    const Chord& chord = song.chords[static_cast<size_t>(bar % 4)];
    const int note = song.key - 24 + chord.root + (mark == 'f' ? 7 : mark == 'o' ? 12 : 0);
    const float hz = NoteHz(note);
    AddTone(line, Wave::Saw, hz, hz, at, StepSeconds(song) * 2, 0.6f, {0.004f, 0.12f});
    AddTone(line, Wave::Sine, hz / 2, hz / 2, at, StepSeconds(song) * 2, 0.5f, {0.004f, 0.15f});
  });
  LowPass(line, 700);
  for (size_t i = 0; i < b.size(); ++i) b.data[i] += line.data[i];
}

void Pad(Buffer& b, const SongPlan& song) {
  const float bar = StepSeconds(song) * STEPS_PER_BAR;
  for (int i = 0; i < BARS; ++i) {
    const Chord& chord = song.chords[static_cast<size_t>(i % 4)];
    for (int tone = 0; tone < 3; ++tone) {
      const float hz = NoteHz(song.key - 12 + ChordTone(chord, tone));
      AddTone(b, Wave::Triangle, hz, hz, bar * static_cast<float>(i), bar + 0.3f, 0.12f, {0.25f, 0.35f, bar - 0.4f});
    }
  }
}

void Lead(Buffer& b, const SongPlan& song) {
  Buffer line(b.seconds());
  const float step = StepSeconds(song);
  for (int bar = 0; bar < BARS; ++bar) {
    const std::string_view pattern = song.lead[static_cast<size_t>(bar % 2)];
    const Chord& chord = song.chords[static_cast<size_t>(bar % 4)];
    // The second half of the loop answers the first an octave up.
    const int octave = bar >= BARS / 2 ? 12 : 0;
    for (int s = 0; s < STEPS_PER_BAR; ++s) {
      const char mark = pattern[static_cast<size_t>(s)];
      if (mark < '0' || mark > '3') continue;
      int held = 1;
      while (s + held < STEPS_PER_BAR && pattern[static_cast<size_t>(s + held)] == '-') ++held;
      const float hz = NoteHz(song.key + octave + ChordTone(chord, mark - '0'));
      const float at = step * static_cast<float>(bar * STEPS_PER_BAR + s);
      const float length = step * static_cast<float>(held);
      AddTone(line, song.leadWave, hz, hz, at, length + 0.15f, song.leadGain, {0.01f, 0.12f, length * 0.6f}, {5.5f, 0.006f});
    }
  }
  LowPass(line, 3200);
  Echo(line, step * 3, 0.35f, 0.45f);
  for (size_t i = 0; i < b.size(); ++i) b.data[i] += line.data[i];
}

Sound Song(const SongPlan& song) {
  const float loop = LoopSeconds(song);
  Buffer b(loop + 1.5f);  // room for the last notes' tails, folded back below
  Drums(b, song);
  Bass(b, song);
  Pad(b, song);
  Lead(b, song);
  FoldTail(b, loop);
  return {std::move(b), 0.55f};
}

// Keys in semitones from the A at 440 Hz: C4 is -9, A3 -12, E4 -5, F4 -4.
constexpr SongPlan LOBBY{92, -9, {{{0, false}, {9, true}, {5, false}, {7, false}}},
                         "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "r.......f.......",
                         {"0---2---1-----..", "3---2---1---0---"}, Wave::Triangle, 0.3f};
constexpr SongPlan MATCH{118, -12, {{{0, true}, {8, false}, {3, false}, {10, false}}},
                         "x...x...x...x...", "....x.......x..x", "xxxxxxxxxxxxxxxx", "r.r.r.o.r.r.f.r.",
                         {"0.2.3.2.1---0...", "2.1.0...2-3-1..."}, Wave::Square, 0.18f};
constexpr SongPlan CHASE{132, -5, {{{0, true}, {5, true}, {8, false}, {7, false}}},
                         "x..x..x.x..x..x.", "....x.......x...", "x.xxx.xxx.xxx.xx", "r.rr.rf.r.rr.of.",
                         {"3.2.1.0.1.2.3---", "0.1.2.1.0---2..."}, Wave::Saw, 0.14f};
constexpr SongPlan BONUS{104, -4, {{{0, false}, {7, false}, {9, true}, {5, false}}},
                         "x.....x.x.......", "....x.......x...", "..x...x...x...x.", "r..r..f.r..r..o.",
                         {"0.0.2.3...2.1...", "1.1.3.2...0....."}, Wave::Triangle, 0.3f};

}  // namespace

void AddMusicRecipes(RecipeBook& book) {
  book.insert({
      {"music_lobby", {[] { return Song(LOBBY); }, LoopSeconds(LOBBY)}},
      {"music", {[] { return Song(MATCH); }, LoopSeconds(MATCH)}},
      {"music_chase", {[] { return Song(CHASE); }, LoopSeconds(CHASE)}},
      {"music_bonus", {[] { return Song(BONUS); }, LoopSeconds(BONUS)}},
  });
}

}  // namespace engine::synth

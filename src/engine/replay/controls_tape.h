#pragma once
// A tape of the player's controls: what the input system handed the game at the start of every
// frame, with the frame's length and the screen's size. Seed, content and tape together give the
// same game again, frame for frame, so a run can be watched again or a crash reproduced.
//
// The file is text, one record a line, written as the game runs (a crash leaves every frame up
// to the one that crashed):
//
//   hidehunt-tape 1            the format and its version; this reader knows version 1
//   <key> <value>              what the recorder wants kept with the tape (seed, level, ...)
//   buttons <name> ...         the buttons, numbered from 0 in this order (at most 64)
//   frames                     the end of the header
//   <n> [t S] [s W H] [m X Y] [v SOURCE] [l X Y] [a X Y] [b HEX]
//                              frame n (1, 2, 3, ... each once): t its length in seconds, s the
//                              screen in pixels, m the move stick and v where the move came from
//                              (a number), b the buttons held as a bit mask; each only when it
//                              changed, so a bare "n" repeats the last frame's. l the look drag
//                              (pixels) and a the aim (degrees) are this frame's alone.
//   <key> <value>              a note among the frames (kept with the frame before it)
//   end <n> <hash>             the last frame and the FNV-1a 64 hash of every byte before this
//                              line, 16 hex digits; nothing follows
//
// Numbers are written in the shortest form that reads back to the same float. A tape without
// its end line is one whose recording stopped (the game crashed or was killed): it reads, and
// says so. Anything else out of place is an error naming the file and the line.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"

namespace engine {

inline constexpr int TAPE_FORMAT_VERSION = 1;
inline constexpr size_t TAPE_MAX_BUTTONS = 64;
inline constexpr int64_t TAPE_MAX_FRAMES = 24LL * 3600 * 60;  // a day of play at 60 frames a second

// One frame's controls as the game saw them.
struct TapeFrame {
  float seconds = 0;
  int screenWidth = 0, screenHeight = 0;
  Vector2 move{0};
  int moveSource = 0;
  Vector2 look{0};  // the drag, pixels
  Vector2 aim{0};   // degrees
  uint64_t buttons = 0;  // bit i: the tape's button i is held

  bool operator==(const TapeFrame&) const = default;
};

using TapeValues = std::vector<std::pair<std::string, std::string>>;

struct TapeNote {
  int64_t afterFrame = 0;  // 0: before the first frame
  std::string key, value;
};

struct Tape {
  TapeValues header;
  std::vector<std::string> buttons;
  std::vector<TapeFrame> frames;  // frames[0] is frame 1
  std::vector<TapeNote> notes;
  bool complete = false;  // the end line was there (and its hash matched)

  // The header's first value under `key`, if any.
  const std::string* Find(std::string_view key) const;
};

// Reads a whole tape; nothing, with `error` naming the file (and the line) and what is wrong,
// when it is not one this reader can trust.
std::optional<Tape> ReadTape(const std::filesystem::path& file, std::string& error);

// Writes a tape as the frames come, one flushed line each.
class TapeWriter {
 public:
  TapeWriter() = default;
  ~TapeWriter();
  TapeWriter(const TapeWriter&) = delete;
  TapeWriter& operator=(const TapeWriter&) = delete;

  // Creates `file` (replacing an older one) and writes the header. Keys are single words of
  // lower-case letters, digits and '-'; values are one line. False, with `error`, when the file
  // cannot be written or a key, value or button name cannot be kept.
  bool Open(const std::filesystem::path& file, const TapeValues& header, const std::vector<std::string>& buttons,
            std::string& error);
  bool IsOpen() const { return out_ != nullptr; }
  // The next frame (frame numbers count from 1 by themselves).
  void Frame(const TapeFrame& frame);
  // A note after the frames so far.
  void Note(std::string_view key, std::string_view value);
  // Writes the end line and closes the file. Without Close() the tape reads as one whose
  // recording stopped.
  void Close();
  int64_t frames() const { return frames_; }

 private:
  void WriteLine(const std::string& line);

  std::FILE* out_ = nullptr;
  uint64_t hash_ = 0;
  int64_t frames_ = 0;
  TapeFrame last_;
};

// Whether `key` can be a header key or a note's key.
bool IsTapeKey(std::string_view key);

// The tape's hash (FNV-1a, 64 bits): `bytes` added to `hash`; start from TAPE_HASH_START.
inline constexpr uint64_t TAPE_HASH_START = 0xcbf29ce484222325ull;
uint64_t TapeHash(uint64_t hash, std::string_view bytes);

}  // namespace engine

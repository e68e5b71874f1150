/*
 * Records the player's controls as lines of text and reads them back, each frame line holding only
 * what changed since the frame before. TapeWriter sends header, button list, frames and notes
 * through WriteLine, which adds each line to a running hash, and Close ends the tape with the
 * frame count and that hash. ReadTape gives the file to a TapeParser, which takes the same parts
 * in the same order, fills each frame from the last one and computes the hash again. Writer and
 * parser must therefore agree on the starting frame, the field letters and the bytes hashed.
 */
#include "engine/replay/controls_tape.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

constexpr std::string_view MAGIC = "hidehunt-tape";
constexpr size_t MAX_LINE = 16u << 20;  // the header may carry a small save; frames are short
constexpr int MAX_SCREEN = 65536;
constexpr float MAX_FRAME_SECONDS = 60;
constexpr float MAX_MOVE = 1.001f;  // the stick lies inside the unit circle, give or take rounding
constexpr int MAX_MOVE_SOURCE = 15;

// What frame 1 is told apart from: it always says its length and the screen.
const TapeFrame UNSET_FRAME{.seconds = -1};


// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// float, so 0.1f becomes "0.1" and a replay gets the recorded value bit for bit.
std::string FloatText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Pads with zeros on the left up to `width`: 255 gives "ff", and with a width of 4 "00ff". A
// 64-bit value needs at most 16 digits, so the buffer holds any of them.
std::string HexText(uint64_t value, int width = 0) {
  char buffer[17];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

// These words mark the tape's own structure; a header entry or note under one of them would be
// read as that structure.
bool IsReserved(std::string_view key) { return key == "frames" || key == "buttons" || key == "end"; }

// Names stand in one line split at spaces, so a space inside a name would make two buttons of it.
// Only printable ASCII passes; bytes above 127 fail one of the two comparisons whether char is
// signed or not.
bool IsButtonName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// A line break inside a value would start a new line of the tape, to be read as an entry of its
// own.
bool IsOneLine(std::string_view value) {
  return value.find('\n') == std::string_view::npos && value.find('\r') == std::string_view::npos;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // The <= lets an empty line or a trailing space yield a last empty word, so the result is never
  // empty and callers may read words[0]. Two spaces in a row give an empty word between them. The
  // words point into `line`, which must outlive them.
  while (start <= line.size()) {
    const size_t space = line.find(' ', start);
    const size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The number must fill the whole text: "12x" fails because parsing stops at the x, and so do a
// leading space or a value too large for T. For floats, from_chars also takes "inf" and "nan", so
// callers check the range themselves.
template <class T>
bool ParseWhole(std::string_view text, T& out, int base = 10) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    (void)base;
    result = std::from_chars(text.data(), end, out);
  } else {
    result = std::from_chars(text.data(), end, out, base);
  }
  return result.ec == std::errc() && result.ptr == end;
}

// Reads the lines of a tape one by one, hashing every byte it hands out, so the end line can be
// checked against what came before it.
class TapeParser {
 public:
  // Keeps references to both arguments, which must outlive the parser.
  TapeParser(const std::filesystem::path& file, std::istream& in) : file_(file), in_(in) {}

  // Moves the tape out, so a parser is good for one call.
  std::optional<Tape> Parse(std::string& error) {
    if (!ReadHeader(error) || !ReadFrames(error)) return std::nullopt;
    return std::move(tape_);
  }

 private:
  // False at the end of the file. A last line without its newline is a line cut short by a
  // stopped recording: it is dropped, as if never written.
  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    // getline reaches the end of the file only when it finds no newline, which is how a cut line
    // is told from a whole one. Such a line is neither counted nor hashed.
    if (in_.eof()) {
      line.clear();
      return false;
    }
    ++number_;
    // getline drops the newline, but WriteLine hashed it, so it is added back here.
    hash_ = TapeHash(TapeHash(hash_, line), "\n");
    return true;
  }

  // Fail returns false, so negating it sets the error and gives true in one expression.
  bool TooLong(const std::string& line, std::string& error) const {
    return line.size() > MAX_LINE && !Fail(error, "a line too long for a tape");
  }

  // Always returns false, so that a caller can set the error and leave in one statement.
  bool Fail(std::string& error, const std::string& what) const {
    error = file_.string() + ": line " + std::to_string(number_) + ": " + what;
    return false;
  }

  bool ReadHeader(std::string& error) {
    std::string line;
    if (!Next(line)) {
      error = file_.string() + ": empty, or not a tape of the player's controls";
      return false;
    }
    const auto magic = Words(line);
    int version = 0;
    if (magic.size() != 2 || magic[0] != MAGIC || !ParseWhole(magic[1], version)) {
      error = file_.string() + ": not a tape of the player's controls (it should begin with \"" + std::string(MAGIC) + "\")";
      return false;
    }
    if (version != TAPE_FORMAT_VERSION) {
      return Fail(error, "a tape of format " + std::string(magic[1]) + "; this game reads format " +
                             std::to_string(TAPE_FORMAT_VERSION));
    }
    while (Next(line)) {
      if (TooLong(line, error)) return false;
      if (line == "frames") return true;
      const size_t space = line.find(' ');
      // Only the first space separates: "map old mill" gives the key "map" and the value "old
      // mill". Without a space the whole line is the key.
      const std::string key = line.substr(0, space);
      const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
      if (key == "buttons") {
        if (!ReadButtons(value, error)) return false;
      } else if (IsTapeKey(key)) {
        tape_.header.emplace_back(key, value);
      } else {
        return Fail(error, "'" + key + "' is no header entry");
      }
    }
    return Fail(error, "the header has no end (\"frames\")");
  }

  bool ReadButtons(const std::string& value, std::string& error) {
    if (!tape_.buttons.empty()) return Fail(error, "a second list of buttons");
    // A tape without buttons has the bare word "buttons"; splitting the empty value would yield
    // one empty name and be refused.
    if (value.empty()) return true;
    for (const std::string_view name : Words(value)) {
      if (!IsButtonName(name)) return Fail(error, "a button without a name");
      tape_.buttons.emplace_back(name);
    }
    if (tape_.buttons.size() > TAPE_MAX_BUTTONS) {
      return Fail(error, std::to_string(tape_.buttons.size()) + " buttons; a tape keeps at most " +
                             std::to_string(TAPE_MAX_BUTTONS));
    }
    return true;
  }

  // The first character tells the lines apart: a digit starts a frame, and a note's key must start
  // with a letter. "end" is a reserved word, so no note can pass for the end line.
  bool ReadFrames(std::string& error) {
    std::string line;
    TapeFrame last = UNSET_FRAME;
    while (true) {
      // Next hashes each line as it reads it, while the end line states the hash of what precedes
      // it, so the value from before the read is kept for ReadEnd.
      const uint64_t hashBefore = hash_;
      if (!Next(line)) return true;  // a recording that stopped: complete stays false
      if (TooLong(line, error)) return false;
      const char first = line.empty() ? '\0' : line[0];
      if (first >= '0' && first <= '9') {
        if (!ReadFrame(line, last, error)) return false;
      } else if (line.rfind("end ", 0) == 0) {
        return ReadEnd(line, hashBefore, error);
      } else {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        if (!IsTapeKey(key)) return Fail(error, "neither a frame, a note nor the end");
        // A note is filed under the number of frames read so far: 0 before frame 1, 3 between
        // frames 3 and 4.
        tape_.notes.push_back({static_cast<int64_t>(tape_.frames.size()), key,
                               space == std::string::npos ? "" : line.substr(space + 1)});
      }
    }
  }

  bool ReadFrame(const std::string& line, TapeFrame& last, std::string& error) {
    const auto words = Words(line);
    int64_t number = 0;
    const int64_t expected = static_cast<int64_t>(tape_.frames.size()) + 1;
    if (!ParseWhole(words[0], number)) return Fail(error, "'" + std::string(words[0]) + "' is no frame number");
    if (number != expected) {
      return Fail(error, "frame " + std::string(words[0]) + " where frame " + std::to_string(expected) + " belongs");
    }
    if (number > TAPE_MAX_FRAMES) return Fail(error, "more frames than a tape keeps");
    // Fields missing from the line keep the values of the frame before.
    TapeFrame frame = last;
    // Look and aim do not carry over: FrameFields leaves them out when they are zero, so a missing
    // one means zero, not unchanged.
    frame.look = frame.aim = Vector2(0);
    std::string seen;
    for (size_t i = 1; i < words.size();) {
      const std::string_view field = words[i++];
      if (field.size() != 1 || seen.find(field[0]) != std::string::npos) {
        return Fail(error, "'" + std::string(field) + "' is no field of a frame, or comes twice");
      }
      seen += field[0];
      // Unknown letters count as taking two values; they are refused here for lack of values or by
      // ReadField.
      const size_t count = field[0] == 't' || field[0] == 'b' || field[0] == 'v' ? 1 : 2;
      // Must come before the values are touched: "5 t" has two words, i is 2, and 2 + 1 is more
      // than 2.
      if (i + count > words.size()) return Fail(error, "field '" + std::string(field) + "' lacks its values");
      if (!ReadField(field[0], &words[i], frame, error)) return false;
      i += count;
    }
    // Only frame 1 can fail here or on the next line. ReadField refuses negative lengths and empty
    // screens, so later frames inherit good values.
    if (frame.seconds < 0) return Fail(error, "frame 1 does not say how long it is");
    if (frame.screenWidth <= 0) return Fail(error, "frame 1 does not give the screen's size");
    tape_.frames.push_back(frame);
    last = frame;
    return true;
  }

  // Reads one value for t, v and b and two for the other letters; the caller has made sure they
  // are there. A failure may leave `frame` half changed, which does no harm as ReadFrame then
  // drops it.
  bool ReadField(char field, const std::string_view* values, TapeFrame& frame, std::string& error) {
    switch (field) {
      case 't':
        // Put as "not inside the range" because every comparison with NaN is false: "nan" parses
        // as a float and is refused here.
        if (!ParseWhole(values[0], frame.seconds) || !(frame.seconds >= 0 && frame.seconds <= MAX_FRAME_SECONDS)) {
          return Fail(error, "a frame length of '" + std::string(values[0]) + "' seconds");
        }
        return true;
      case 's':
        if (!ParseWhole(values[0], frame.screenWidth) || !ParseWhole(values[1], frame.screenHeight) ||
            frame.screenWidth < 1 || frame.screenHeight < 1 || frame.screenWidth > MAX_SCREEN ||
            frame.screenHeight > MAX_SCREEN) {
          return Fail(error, "a screen of '" + std::string(values[0]) + " " + std::string(values[1]) + "'");
        }
        return true;
      case 'm':
        // ReadVector goes first, so the length is taken only of two finite numbers.
        if (!ReadVector(values, frame.move) || glm::length(frame.move) > MAX_MOVE) {
          return Fail(error, "a move outside the stick's circle");
        }
        return true;
      case 'v':
        if (!ParseWhole(values[0], frame.moveSource) || frame.moveSource < 0 || frame.moveSource > MAX_MOVE_SOURCE) {
          return Fail(error, "a move source of '" + std::string(values[0]) + "'");
        }
        return true;
      case 'l':
        if (!ReadVector(values, frame.look)) return Fail(error, "a look that is not two numbers");
        return true;
      case 'a':
        if (!ReadVector(values, frame.aim)) return Fail(error, "an aim that is not two numbers");
        return true;
      case 'b': {
        // One bit for each listed button: three buttons give the mask 7, so a value of 8 is
        // refused. Shifting a 64-bit one by 64 is undefined, hence the separate case for a full
        // list.
        const uint64_t known = tape_.buttons.size() >= 64 ? ~0ull : (1ull << tape_.buttons.size()) - 1;
        if (!ParseWhole(values[0], frame.buttons, 16) || (frame.buttons & ~known) != 0) {
          return Fail(error, "buttons '" + std::string(values[0]) + "' beyond the tape's list");
        }
        return true;
      }
      default: return Fail(error, "'" + std::string(1, field) + "' is no field of a frame");
    }
  }

  static bool ReadVector(const std::string_view* values, Vector2& out) {
    return ParseWhole(values[0], out.x) && ParseWhole(values[1], out.y) && std::isfinite(out.x) && std::isfinite(out.y);
  }

  bool ReadEnd(const std::string& line, uint64_t hashBefore, std::string& error) {
    const auto words = Words(line);
    int64_t frames = 0;
    uint64_t hash = 0;
    // The hash must have all 16 digits, as Close pads it with zeros.
    if (words.size() != 3 || !ParseWhole(words[1], frames) || words[2].size() != 16 || !ParseWhole(words[2], hash, 16)) {
      return Fail(error, "an end line that is not \"end <frames> <hash>\"");
    }
    if (frames != static_cast<int64_t>(tape_.frames.size())) {
      return Fail(error, "the end counts " + std::string(words[1]) + " frames; the tape has " +
                             std::to_string(tape_.frames.size()));
    }
    if (hash != hashBefore) return Fail(error, "the tape has been changed or damaged (its hash does not match)");
    std::string rest;
    // Any byte after the end line is refused, even a lone newline. An end line without its own
    // newline never gets this far: Next drops it and the tape counts as one that stopped.
    if (std::getline(in_, rest) || !rest.empty()) {
      ++number_;
      return Fail(error, "lines after the end");
    }
    // Set only once both the frame count and the hash agree.
    tape_.complete = true;
    return true;
  }

  const std::filesystem::path& file_;
  std::istream& in_;
  Tape tape_;
  uint64_t hash_ = TAPE_HASH_START;
  int64_t number_ = 0;
};

// The fields of `frame` that differ from `last`; look and aim whenever they are not zero.
std::string FrameFields(const TapeFrame& frame, const TapeFrame& last) {
  // Every piece starts with a space, ready to follow the frame number: if only the buttons
  // changed, to binary 101, frame 3 is written "3 b 5". An unchanged frame gives an empty text,
  // and its line is just the number.
  std::string text;
  auto vector = [&](char field, Vector2 v) { text += std::string(" ") + field + " " + FloatText(v.x) + " " + FloatText(v.y); };
  // Exact comparison is wanted, since any difference dropped here would change the replay. The
  // starting frame's length of -1 makes frame 1 state its own.
  if (frame.seconds != last.seconds) text += " t " + FloatText(frame.seconds);
  if (frame.screenWidth != last.screenWidth || frame.screenHeight != last.screenHeight) {
    text += " s " + std::to_string(frame.screenWidth) + " " + std::to_string(frame.screenHeight);
  }
  if (frame.move != last.move) vector('m', frame.move);
  if (frame.moveSource != last.moveSource) text += " v " + std::to_string(frame.moveSource);
  if (frame.look != Vector2(0)) vector('l', frame.look);
  if (frame.aim != Vector2(0)) vector('a', frame.aim);
  if (frame.buttons != last.buttons) text += " b " + HexText(frame.buttons);
  return text;
}

}  // namespace

// Hashing in pieces equals hashing the joined bytes, which lets the callers add a line and its
// newline in two calls. The cast keeps bytes above 127 from being sign-extended into the upper
// bits where char is signed; the product wraps at 64 bits.
uint64_t TapeHash(uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}

bool IsTapeKey(std::string_view key) {
  // Starting with a letter keeps a note from looking like a frame: "map-2" is a key, "2nd" is not.
  if (key.empty() || key[0] < 'a' || key[0] > 'z' || IsReserved(key)) return false;
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// The first entry wins when a key comes twice. The pointer leads into `header` and holds only
// while that is unchanged; null means there is no such key.
const std::string* Tape::Find(std::string_view key) const {
  for (const auto& [k, v] : header) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::optional<Tape> ReadTape(const std::filesystem::path& file, std::string& error) {
  // Binary mode hands over the bytes as written, without newline translation, which the hash
  // depends on.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  TapeParser parser(file, in);
  return parser.Parse(error);
}

// Closes the file without an end line, so a tape that never saw Close() reads back as incomplete.
TapeWriter::~TapeWriter() {
  if (out_) std::fclose(out_);
}

// Checks everything before touching a file, so refused arguments leave both an existing file and a
// recording under way as they were.
bool TapeWriter::Open(const std::filesystem::path& file, const TapeValues& header, const std::vector<std::string>& buttons,
                      std::string& error) {
  for (const auto& [key, value] : header) {
    if (!IsTapeKey(key) || !IsOneLine(value)) {
      error = file.string() + ": '" + key + "' cannot be kept in a tape's header";
      return false;
    }
  }
  if (buttons.size() > TAPE_MAX_BUTTONS) {
    error = file.string() + ": a tape keeps at most " + std::to_string(TAPE_MAX_BUTTONS) + " buttons";
    return false;
  }
  for (const std::string& name : buttons) {
    if (!IsButtonName(name)) {
      error = file.string() + ": the button '" + name + "' cannot be kept in a tape";
      return false;
    }
  }
  // A recording still under way stops here without its end line.
  if (out_) std::fclose(out_);
  out_ = std::fopen(file.c_str(), "wb");
  if (!out_) {
    error = file.string() + ": cannot be written";
    return false;
  }
  // Hash, count and last frame must start afresh before the first WriteLine, or they would carry
  // over from an earlier tape.
  hash_ = TAPE_HASH_START;
  frames_ = 0;
  last_ = UNSET_FRAME;
  WriteLine(std::string(MAGIC) + " " + std::to_string(TAPE_FORMAT_VERSION));
  for (const auto& [key, value] : header) WriteLine(key + " " + value);
  std::string names = "buttons";
  for (const std::string& name : buttons) names += " " + name;
  WriteLine(names);
  WriteLine("frames");
  return true;
}

// Does nothing when no tape is open. The count goes up first, so frames are numbered from 1, as
// the parser expects.
void TapeWriter::Frame(const TapeFrame& frame) {
  if (!out_) return;
  ++frames_;
  WriteLine(std::to_string(frames_) + FrameFields(frame, last_));
  last_ = frame;
}

// A note the parser could not read back is dropped silently.
void TapeWriter::Note(std::string_view key, std::string_view value) {
  if (!out_ || !IsTapeKey(key) || !IsOneLine(value)) return;
  WriteLine(std::string(key) + " " + std::string(value));
}

void TapeWriter::Close() {
  if (!out_) return;
  // Written without WriteLine because the hash must cover only the lines before this one.
  const std::string end = "end " + std::to_string(frames_) + " " + HexText(hash_, 16) + "\n";
  std::fwrite(end.data(), 1, end.size(), out_);
  std::fclose(out_);
  // Makes a second Close, later frames and the destructor do nothing.
  out_ = nullptr;
}

// Each line reaches the file before the next frame runs, so a crash in that frame leaves it.
void TapeWriter::WriteLine(const std::string& line) {
  // Must hash the same bytes as TapeParser::Next, newline included, or finished tapes would be
  // refused as changed.
  hash_ = TapeHash(TapeHash(hash_, line), "\n");
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace engine

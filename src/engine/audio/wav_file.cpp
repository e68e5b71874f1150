/*
 * Turns a WAV file on disk into mono 16-bit samples at the game's rate. ReadWavSamples loads the
 * whole file, then walks its chunks: the format chunk is checked by ReadFormat, and the first data
 * chunk after it goes through MonoFrames and Resampled and ends the walk. Other chunks are
 * skipped. A failure at any step returns nothing and leaves the file's path and the reason in the
 * error text.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {
constexpr std::uintmax_t MAX_FILE_BYTES = 32u << 20;  // far above any voice line: a larger file is not ours

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
};

// The top byte is widened before its shift, since 128 or more shifted by 24 would not fit a signed
// int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Fills the format and checks it; on false, `why` holds the reason. MonoFrames relies on these
// checks: they keep its frame size from being zero.
bool ReadFormat(const uint8_t* chunk, uint32_t size, Format& format, std::string& why) {
  if (size < 16) return why = "has a format chunk too short", false;
  if (Le16(chunk) != 1) return why = "is not plain PCM", false;
  format.channels = Le16(chunk + 2);
  // A rate too big for an int turns negative here, and the range check below refuses it.
  format.sampleRate = static_cast<int>(Le32(chunk + 4));
  format.bitsPerSample = Le16(chunk + 14);
  if (format.channels < 1 || format.channels > 2) return why = "has " + std::to_string(format.channels) + " channels", false;
  if (format.sampleRate < 4000 || format.sampleRate > 192000) return why = "has a sample rate out of range", false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return why = "is not 8- or 16-bit", false;
  return true;
}

// The frames of the data chunk averaged to mono, as floats in -1..1.
std::vector<float> MonoFrames(const uint8_t* data, uint32_t size, const Format& format) {
  const int bytes = format.bitsPerSample / 8;
  // Whole frames only: 10 bytes of 16-bit stereo make 2 frames, and the last 2 bytes are dropped.
  const size_t frames = size / static_cast<size_t>(bytes * format.channels);
  std::vector<float> mono(frames, 0.0f);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < format.channels; ++c) {
      const uint8_t* p = data + (f * static_cast<size_t>(format.channels) + static_cast<size_t>(c)) * static_cast<size_t>(bytes);
      // 16-bit samples are signed, but 8-bit ones are unsigned with silence at 128, so 0 becomes
      // -1 and 192 becomes 0.5.
      sum += bytes == 2 ? static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f : (static_cast<float>(*p) - 128) / 128.0f;
    }
    mono[f] = sum / static_cast<float>(format.channels);
  }
  return mono;
}

// Linear interpolation onto the game's rate: plenty for speech.
std::vector<int16_t> Resampled(const std::vector<float>& mono, int fromRate) {
  if (mono.empty()) return {};
  // File frames per output sample. At half the game's rate it is 0.5: 100 frames give 200 samples,
  // and sample 3 lies at 1.5, midway between frames 1 and 2.
  const double ratio = static_cast<double>(fromRate) / AudioClip::SAMPLE_RATE;
  const size_t count = static_cast<size_t>(static_cast<double>(mono.size()) / ratio);
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * ratio;
    const size_t k = std::min(static_cast<size_t>(at), mono.size() - 1);
    // Past the last frame there is nothing to blend towards, so that frame is held.
    const float next = mono[std::min(k + 1, mono.size() - 1)];
    const float v = mono[k] + (next - mono[k]) * static_cast<float>(at - static_cast<double>(k));
    out[i] = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767);
  }
  return out;
}
}  // namespace

std::optional<std::vector<int16_t>> ReadWavSamples(const std::filesystem::path& file, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = file.string() + ": " + why;
    return std::nullopt;
  };
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot be read");
  if (length > MAX_FILE_BYTES) return fail("is too large for a sound");
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return fail("cannot be read");
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("is not a WAV file");
  }
  Format format;
  bool haveFormat = false;
  std::string why;
  // Chunks one after another, each an id, a size and its bytes (padded to an even length).
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* chunk = bytes.data() + at + 8;
    const uint32_t size = Le32(bytes.data() + at + 4);
    // Subtracting from the length, which the loop condition keeps from going below zero, avoids
    // the overflow that adding a huge size could cause.
    if (size > bytes.size() - at - 8) return fail("is cut short");
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      if (!ReadFormat(chunk, size, format, why)) return fail(why);
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!haveFormat) return fail("has its samples before its format");
      std::vector<int16_t> samples = Resampled(MonoFrames(chunk, size, format), format.sampleRate);
      if (samples.empty()) return fail("holds no samples");
      return samples;
    }
    // An odd size has one padding byte after it: a size of 5 moves on by 14.
    at += 8 + size + (size & 1u);
  }
  return fail("has no samples");
}

}  // namespace engine

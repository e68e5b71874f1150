#pragma once
// Reads the finished frame back and writes it as a PNG (for --screenshot and the smoke test).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row 0 is the top row
};

// The current framebuffer's pixels (before the swap), top row first.
Picture ReadFramebuffer(int width, int height);
bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error);
// Reads a PNG back (for the smoke test's checks).
bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error);

}  // namespace render

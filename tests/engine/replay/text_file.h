#pragma once
// Whole files as text, for tests that damage a tape or read what a run wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace replay_testing {

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace replay_testing

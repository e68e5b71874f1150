#pragma once
// The command line of hidehunt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  int matches = 0;
  int frames = 0;
  uint64_t seed = 1;
  std::string dataDir;
  std::string contentDir;
  std::optional<int> level;
  bool offline = false;
  std::string screenshot;
  std::optional<bool> fullscreen;
  bool verbose = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app

#pragma once
// The command line of hidehunt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/autopilot_style.h"

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  autopilot::Style style = autopilot::Style::Play;
  int matches = 0;
  int jobs = 1;
  std::string stats;   // CSV of the batch's matches
  std::string record;  // the tape of the player's controls
  std::string replay;  // a tape to play again
  int frames = 0;
  uint64_t seed = 1;
  std::optional<std::string> dataDir;
  std::string contentDir;
  std::optional<int> level;
  int characters = 0;  // 0: each level's own count
  bool offline = false;
  std::string remoteConfigUrl;  // empty: platform.json's, or the local remote_config.json
  std::string screenshot;
  std::optional<bool> fullscreen;
  bool verbose = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad argument, or options that cannot go together, returns nothing and sets
// `error`. What needs the file system (a --data-dir that is a file) is checked where the folder
// is made (engine::DataDir::Resolve).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app

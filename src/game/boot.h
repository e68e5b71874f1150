#pragma once
// Start-up of a run: where things live, the engine's systems, and the main scene with the
// game manager. The desktop and the headless runs, and the scenario tests, all boot this way.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {
class Engine;
}

namespace hh {

struct BootOptions {
  std::filesystem::path dataDir;     // saves and logs; made if missing
  std::filesystem::path contentDir;  // levels, templates, data
  uint64_t seed = 1;
  std::optional<int> startLevel;  // a level scene number to play first
  bool verbose = false;           // keep the engine log on
};

// Builds the main scene into `engine`. False, with the reason in the log, when the main scene
// cannot be built (missing or broken content).
bool Boot(engine::Engine& engine, const BootOptions& options);

}  // namespace hh

#pragma once
// Start-up of a run: where things live, the engine's systems, and the main scene with the
// game manager. The desktop and the headless runs, and the scenario tests, all boot this way.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
class Engine;
}
namespace platform {
class Services;
}

namespace hh {

struct BootOptions {
  std::filesystem::path dataDir;     // saves and logs; made if missing
  std::filesystem::path contentDir;  // levels, templates, data
  uint64_t seed = 1;
  std::optional<int> startLevel;  // a level scene number to play first
  int characters = 0;             // every match filled to this many characters; 0: the level's own
  bool verbose = false;           // keep the engine log on
  bool offline = false;           // the device has no network
  std::string remoteConfigUrl;    // overrides platform.json's remoteConfigUrl when set
};

// Installs the engine's systems (physics, navigation, input, UI, silent audio — the desktop
// swaps in a sound device), makes the phone's services over the data dir and builds the main
// scene into `engine`. Keep the returned services while the engine runs and release them
// first. Null, with the reason in the log, when the main scene cannot be built.
std::unique_ptr<platform::Services> Boot(engine::Engine& engine, const BootOptions& options);

}  // namespace hh

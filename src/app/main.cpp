// hidehunt: the command line, then the desktop window or the headless loop.

#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "engine/assets/data_dir.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "platform/services.h"

namespace {

std::filesystem::path ContentDir(const app::Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  return HH_SOURCE_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "hidehunt: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("hidehunt %s\n", HH_VERSION);
    return 0;
  }

  hh::BootOptions boot;
  boot.dataDir = engine::DataDir::Resolve(options->dataDir.empty() ? std::nullopt
                                                                    : std::optional<std::filesystem::path>(options->dataDir));
  boot.contentDir = ContentDir(*options);
  boot.seed = options->seed;
  boot.startLevel = options->level;
  boot.verbose = options->verbose;
  boot.offline = options->offline;

  int status = 0;
  {
    engine::Engine engine;
    auto services = hh::Boot(engine, boot);
    if (!services) return 1;
    status = app::RunHeadless(engine, *options);
  }
  engine::Prefs::Close();
  return status;
}

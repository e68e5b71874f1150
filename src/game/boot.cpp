#include "game/boot.h"

#include <string>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/game_manager.h"

namespace hh {

bool Boot(engine::Engine& engine, const BootOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  engine::Log::SetCrashReportFile(options.dataDir / "crash_report.log");
  engine::Prefs::Open(options.dataDir / "prefs.db");
  engine::Random::InitState(options.seed);

  engine::Content::SetRoot(options.contentDir);
  engine.scenes().SetSceneBuilder([&engine](engine::Scene& scene, const std::string& key, std::string& error) {
    return engine::BuildSceneFromContent(engine, scene, key, error);
  });
  engine::RegisterContentTemplates(engine);

  std::string error;
  if (!engine.scenes().LoadMainScene("Main", error)) {
    engine::Log::Problem("The main scene could not be built: " + error);
    return false;
  }
  if (options.verbose) engine::Log::SetEnabled(true);
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Log::Problem("The main scene has no GameManager");
    return false;
  }
  if (options.startLevel) game->dataLevel.level = *options.startLevel;
  return true;
}

}  // namespace hh

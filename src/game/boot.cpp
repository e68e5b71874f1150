/*
 * Brings a run up in a fixed order: data directory, crash log, prefs and random seed, then the
 * engine's systems, the platform services, the content and last the main scene. The content root
 * and scene builder are set before the scene is loaded from them. If the scene fails to load or
 * has no GameManager, Boot logs the reason and returns null, which also destroys the services it
 * made.
 */
#include "game/boot.h"

#include <string>

#include "engine/assets/content.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/game_manager.h"
#include "platform/services.h"

namespace hh {

namespace {
void InstallSystems(engine::Engine& engine) {
  engine::InstallInput(engine);
  engine::ui::InstallUi(engine);
  engine::InstallPhysics(engine);
  engine::InstallNavigation(engine);
  engine::AudioSystem::Install(engine, std::make_unique<engine::SilentAudioBackend>());
}
}  // namespace

std::unique_ptr<platform::Services> Boot(engine::Engine& engine, const BootOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  engine::Log::SetCrashReportFile(options.dataDir / "crash_report.log");
  engine::Prefs::Open(options.dataDir / "prefs.db");
  engine::Random::InitState(options.seed);
  InstallSystems(engine);
  auto services = std::make_unique<platform::Services>(options.dataDir);
  if (options.offline) services->settings().network = false;
  if (!options.remoteConfigUrl.empty()) services->settings().remoteConfigUrl = options.remoteConfigUrl;

  engine::Content::SetRoot(options.contentDir);
  engine::Assets::InstallSceneBuilder(engine);
  engine::RegisterContentTemplates(engine);

  std::string error;
  if (!engine.scenes().LoadMainScene("Main", error)) {
    engine::Log::Problem("The main scene could not be built: " + error);
    return nullptr;
  }
  if (options.verbose) engine::Log::SetEnabled(true);
  // Looked up only now, because the GameManager is expected to come with the scene.
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Log::Problem(engine::Content::LevelFile("Main").string() + ": the main scene has no GameManager");
    return nullptr;
  }
  // Tests whether a level was given and not its value, so 0 is passed on too.
  if (options.startLevel) game->PlayLevelFirst(*options.startLevel);
  game->charactersPerMatch = options.characters;
  return services;
}

}  // namespace hh

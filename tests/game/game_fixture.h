#pragma once
// A booted game on the small fixture content of tests/fixtures/game: a main scene with the game
// manager, and tiny level scenes whose level manager only reports in.

#include <functional>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "support/temp_dir.h"

namespace testing_support {

class GameFixture {
 public:
  explicit GameFixture(std::function<void(hh::BootOptions&)> adjust = {}) {
    hh::BootOptions options;
    options.dataDir = dataDir.path();
    options.contentDir = std::filesystem::path(HH_TEST_FIXTURES) / "game";
    if (adjust) adjust(options);
    services = hh::Boot(engine, options);
    booted = services != nullptr;
  }
  ~GameFixture() {
    services.reset();
    engine::Prefs::Close();
  }

  hh::GameManager& game() { return *hh::GameManager::Instance(); }
  hh::GameState state() { return game().GameStateController->CurrentGameState(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(1.0f / 60.0f);
  }
  // Steps until the level manager has reported in (at most a second of frames).
  bool RunUntilLobby() {
    for (int i = 0; i < 60; ++i) {
      engine.Step(1.0f / 60.0f);
      if (!game().IsLevelLoading && game().CurrentLevelManager()) return true;
    }
    return false;
  }

  TempDir dataDir;
  engine::Engine engine;
  std::unique_ptr<platform::Services> services;
  bool booted = false;
};

}  // namespace testing_support

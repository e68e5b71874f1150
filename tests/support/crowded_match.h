#pragma once
// A shipped level's match in full swing, for the benchmarks: booted as the program boots, into
// the match as a human, filled up to a head count with computer characters (see crowd.h) and
// played for a few seconds. Frames step at the game's fixed 1/60 s.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "platform/services.h"
#include "support/crowd.h"

namespace testing_support {

class CrowdedMatch {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  explicit CrowdedMatch(const std::string& name, int level = 1, uint64_t seed = 7) {
    dataDir_ = std::filesystem::temp_directory_path() / ("hidehunt-" + name);
    std::filesystem::create_directories(dataDir_);
    hh::BootOptions options;
    options.dataDir = dataDir_;
    options.contentDir = HH_SOURCE_CONTENT_DIR;
    options.seed = seed;
    options.startLevel = level;
    services_ = hh::Boot(engine, options);
  }
  ~CrowdedMatch() {
    services_.reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  bool Start(int headCount) {
    if (!services_ || !RunUntil([] { return InLobby(); })) return false;
    hh::LevelManager& level = Level();
    level.isForcePlayerRole = true;
    level.playerRole = hh::Role::Human;
    hh::GameManager::Instance()->StartCurrentLevel();
    if (!RunUntil([] { return State() == hh::GameState::IN_GAME; })) return false;
    FillCrowd(level, headCount);
    Frames(180);
    return State() == hh::GameState::IN_GAME;
  }
  // Nobody dies from here on (attacks under way are let finish first).
  void MakeUndying() {
    for (int i = 0; i < 60; ++i) UndyingFrame();
  }
  void UndyingFrame() {
    KeepUndying(Level());
    engine.Step(FRAME);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(FRAME);
  }
  static hh::LevelManager& Level() { return *hh::GameManager::Instance()->CurrentLevelManager(); }

  engine::Engine engine;

 private:
  static hh::GameState State() { return hh::GameManager::Instance()->GameStateController->CurrentGameState(); }
  static bool InLobby() {
    hh::GameManager* game = hh::GameManager::Instance();
    return game && !game->IsLevelLoading && game->CurrentLevelManager();
  }
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 60 * 30 && !done(); ++i) engine.Step(FRAME);
    return done();
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Services> services_;
};

}  // namespace testing_support

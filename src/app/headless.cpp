#include "app/headless.h"

#include <cstdio>

#include "core/types.h"
#include "engine/core/engine.h"
#include "game/game_manager.h"

namespace app {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;

const char* GameStateName(int state) {
  switch (static_cast<hh::GameState>(state)) {
    case hh::GameState::LOBBY: return "LOBBY";
    case hh::GameState::PRE_START_GAME: return "PRE_START_GAME";
    case hh::GameState::REVIVE: return "REVIVE";
    case hh::GameState::IN_GAME: return "IN_GAME";
    case hh::GameState::END_GAME: return "END_GAME";
    case hh::GameState::SHOW_ROLE: return "SHOW_ROLE";
    case hh::GameState::CHOOSE_ROLE: return "CHOOSE_ROLE";
  }
  return "NONE";
}

// Prints the game state whenever it differs from the last frame's.
class StateReporter {
 public:
  void Check(int64_t frame) {
    hh::GameManager* game = hh::GameManager::Instance();
    const int state = game ? game->GameStateController->GetCurrentState() : -1;
    if (state == last_) return;
    last_ = state;
    std::printf("frame %lld: state %s\n", static_cast<long long>(frame), GameStateName(state));
    std::fflush(stdout);
  }

 private:
  int last_ = -1;
};
}  // namespace

int RunHeadless(engine::Engine& engine, const Options& options) {
  StateReporter reporter;
  for (int frame = 1; frame <= options.frames; ++frame) {
    engine.Step(kFrameSeconds);
    reporter.Check(frame);
  }
  return 0;
}

}  // namespace app

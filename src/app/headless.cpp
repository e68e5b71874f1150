#include "app/headless.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "autopilot/autopilot.h"
#include "autopilot/match_report.h"
#include "characters/character.h"
#include "core/types.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "game/game_manager.h"
#include "weapons/character_weapon_manager.h"

namespace app {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kLobbySeconds = 0.5f;      // the autopilot looks at the lobby before tapping play
constexpr float kEndScreenSeconds = 1.5f;  // and at the end screen before going on
constexpr float kMatchCapSeconds = 600;    // a match still undecided after this is abandoned
constexpr float kOnMeshDistance = 1.0f;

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

int CurrentState() {
  hh::GameManager* game = hh::GameManager::Instance();
  return game ? game->GameStateController->GetCurrentState() : -1;
}

// Prints the game state whenever it differs from the last frame's.
class StateReporter {
 public:
  // True when the state changed this frame.
  bool Check(int64_t frame) {
    const int state = CurrentState();
    if (state == last_) return false;
    previous_ = last_;
    last_ = state;
    std::printf("frame %lld: state %s\n", static_cast<long long>(frame), GameStateName(state));
    std::fflush(stdout);
    return true;
  }
  int previous() const { return previous_; }

 private:
  int last_ = -1;
  int previous_ = -1;
};

// False, with the reason printed, once a level has failed to load: that failure is final, and
// a run that waited for the level would never end.
bool LevelLoaded() {
  const hh::GameManager* game = hh::GameManager::Instance();
  if (!game || game->levelLoadError.empty()) return true;
  std::printf("the level could not be loaded: %s\n", game->levelLoadError.c_str());
  return false;
}

bool OnNavMesh(const hh::Character& character) {
  engine::NavMeshHit hit;
  return engine::NavMesh::SamplePosition(character.transform().position(), hit, kOnMeshDistance);
}

// One line on the match that has just begun: the level, the player's role, every role with its
// count, the two sides and how many characters stand on the navigation mesh.
void PrintMatchStart(const hh::GameManager& game, const hh::LevelManager& level) {
  std::map<std::string, int> roles;
  int onMesh = 0;
  int armed = 0;
  for (const auto& handle : level.characters) {
    const hh::Character* character = handle.Get();
    if (!character) continue;
    ++roles[hh::RoleName(character->role)];
    if (OnNavMesh(*character)) ++onMesh;
    const auto* weapons = character->gameObject().GetComponentInChildren<hh::CharacterWeaponManager>(true);
    if (weapons && !weapons->IsNull()) ++armed;
  }
  std::string roleList;
  for (const auto& [name, count] : roles) roleList += (roleList.empty() ? "" : ", ") + name + " x" + std::to_string(count);
  std::printf("match on level %d (display level %d): player %s; %d characters (%s); humans %d, monsters %d; "
              "%d of %d on the navigation mesh, %d armed\n",
              game.dataLevel.level, game.dataLevel.displayLevel, hh::RoleName(level.playerRole), level.totalCharacter,
              roleList.c_str(), level.HumanCount, level.ZombieCount, onMesh, static_cast<int>(level.characters.size()), armed);
  std::fflush(stdout);
}

// Taps through the screens a person would: play in the lobby, decline the role offer, go on
// from the end screen. The autopilot plays the match itself; the report writes a line a match.
class AutoplayDriver {
 public:
  explicit AutoplayDriver(engine::Engine& engine) : report_(stdout) { autopilot::InstallAutopilot(engine); }

  // After the frame; false when the run must stop with a failure.
  bool AfterFrame(bool stateChanged, int previousState) {
    reported_ = report_.Check();
    hh::GameManager* game = hh::GameManager::Instance();
    hh::LevelManager* level = game ? game->CurrentLevelManager() : nullptr;
    if (!game || !level || game->IsLevelLoading) return true;
    const auto state = static_cast<hh::GameState>(game->GameStateController->GetCurrentState());
    if (stateChanged) since_ = engine::Time::unscaledTime();
    const float waited = engine::Time::unscaledTime() - since_;
    // The game refuses a second try itself; the run stops rather than wait in that lobby.
    if (!level->setUpError.empty()) {
      std::printf("the match could not be set up: %s\n", level->setUpError.c_str());
      return false;
    }
    switch (state) {
      case hh::GameState::LOBBY:
        if (waited >= kLobbySeconds) game->StartCurrentLevel();
        break;
      case hh::GameState::CHOOSE_ROLE:
        level->isForcePlayerRole = false;  // the role offer declined
        game->GameStateController->ChangeState(hh::GameState::SHOW_ROLE);
        break;
      case hh::GameState::IN_GAME:
        if (stateChanged && previousState == static_cast<int>(hh::GameState::PRE_START_GAME)) {
          PrintMatchStart(*game, *level);
          matchStart_ = engine::Time::time();
        }
        if (engine::Time::time() - matchStart_ > kMatchCapSeconds) Abandon(*game);
        break;
      case hh::GameState::END_GAME:
        if (waited >= kEndScreenSeconds) game->LoadLevel();
        break;
      default: break;
    }
    return true;
  }

  int matchesEnded() const { return reported_ + abandoned_; }
  void PrintSummary() const { report_.PrintSummary(); }

 private:
  void Abandon(hh::GameManager& game) {
    ++abandoned_;
    std::printf("match abandoned: undecided after %.0f s\n", kMatchCapSeconds);
    game.QuitLevel();
  }

  autopilot::MatchReport report_;
  float since_ = 0;
  float matchStart_ = 0;
  int reported_ = 0;
  int abandoned_ = 0;
};
}  // namespace

int RunHeadless(engine::Engine& engine, const Options& options) {
  StateReporter reporter;
  std::unique_ptr<AutoplayDriver> driver = options.autoplay ? std::make_unique<AutoplayDriver>(engine) : nullptr;
  const int matches = options.matches > 0 ? options.matches : 1;
  for (int64_t frame = 1; options.frames <= 0 || frame <= options.frames; ++frame) {
    if (!driver && options.frames <= 0) break;
    engine.Step(kFrameSeconds);
    const bool changed = reporter.Check(frame);
    if (!LevelLoaded()) return 1;
    if (!driver) continue;
    if (!driver->AfterFrame(changed, reporter.previous())) return 1;
    if (options.frames <= 0 && driver->matchesEnded() >= matches && CurrentState() == static_cast<int>(hh::GameState::LOBBY)) {
      break;
    }
  }
  if (driver) driver->PrintSummary();
  return 0;
}

}  // namespace app

/*
 * Steps the engine without a window and taps through the screens around a match. For each frame
 * RunFrames asks the source for a length, steps the engine, lets StateReporter compare the game
 * state with the last one and passes the result to ScreenDriver::AfterFrame. The driver acts on
 * the current state, using the change to time its waits and to open and close the entries of
 * matches_. The loop ends at the frame limit, when the source runs out, on a failure, or back in
 * the lobby after enough matches.
 */
#include "autopilot/headless_driver.h"

#include <map>
#include <string>

#include "characters/character.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "weapons/character_weapon_manager.h"

namespace autopilot {

namespace {
constexpr float LOBBY_SECONDS = 0.5f;       // the autopilot looks at the lobby before tapping play
constexpr float END_SCREEN_SECONDS = 1.5f;  // and at the end screen before going on
constexpr float MATCH_CAP_SECONDS = 600;    // a match still undecided after this is abandoned
constexpr float ON_MESH_DISTANCE = 1.0f;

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
  // Reached by values that are none of the states above, including the -1 CurrentState gives
  // without a game manager.
  return "NONE";
}

// Prints the game state whenever it differs from the last frame's.
class StateReporter {
 public:
  explicit StateReporter(std::FILE* out) : out_(out) {}
  // True when the state changed this frame.
  bool Check(int64_t frame) {
    const int state = CurrentState();
    if (state == last_) return false;
    // Moves on a change and not on each frame, so previous() is the state before the latest
    // change, however long ago that was.
    previous_ = last_;
    last_ = state;
    std::fprintf(out_, "frame %lld: state %s\n", static_cast<long long>(frame), GameStateName(state));
    std::fflush(out_);
    return true;
  }
  int previous() const { return previous_; }

 private:
  std::FILE* out_;
  // Starts at the value CurrentState gives when there is no game manager, so nothing is printed
  // until a real state appears.
  int last_ = -1;
  int previous_ = -1;
};

// False, with the reason printed, once a level has failed to load: that failure is final, and
// a run that waited for the level would never end.
bool LevelLoaded(std::FILE* out) {
  const hh::GameManager* game = hh::GameManager::Instance();
  // A game manager that does not exist yet is no failure; the run goes on.
  if (!game || game->levelLoadError.empty()) return true;
  std::fprintf(out, "the level could not be loaded: %s\n", game->levelLoadError.c_str());
  return false;
}

bool OnNavMesh(const hh::Character& character) {
  engine::NavMeshHit hit;
  return engine::NavMesh::SamplePosition(character.transform().position(), hit, ON_MESH_DISTANCE);
}

// One line on the match that has just begun: the level, the player's role, every role with its
// count, the two sides and how many characters stand on the navigation mesh.
void PrintMatchStart(std::FILE* out, const hh::GameManager& game, const hh::LevelManager& level) {
  // Keyed by name, so the roles are listed alphabetically, in the form "Kira x1".
  std::map<std::string, int> roles;
  int onMesh = 0;
  int armed = 0;
  for (const auto& handle : level.characters) {
    const hh::Character* character = handle.Get();
    // A handle that no longer leads to a character adds to none of the counts in this loop.
    if (!character) continue;
    ++roles[hh::RoleName(character->role)];
    if (OnNavMesh(*character)) ++onMesh;
    const auto* weapons = character->gameObject().GetComponentInChildren<hh::CharacterWeaponManager>(true);
    if (weapons && !weapons->IsNull()) ++armed;
  }
  std::string roleList;
  for (const auto& [name, count] : roles) roleList += (roleList.empty() ? "" : ", ") + name + " x" + std::to_string(count);
  std::fprintf(out, "match on level %d (display level %d): player %s; %d characters (%s); humans %d, monsters %d; "
                    "%d of %d on the navigation mesh, %d armed\n",
               game.dataLevel.level, game.dataLevel.displayLevel, hh::RoleName(level.playerRole), level.totalCharacter,
               roleList.c_str(), level.HumanCount, level.ZombieCount, onMesh, static_cast<int>(level.characters.size()), armed);
  std::fflush(out);
}

}  // namespace

int CurrentState() {
  hh::GameManager* game = hh::GameManager::Instance();
  return game ? game->GameStateController->GetCurrentState() : -1;
}

ScreenDriver::ScreenDriver(std::FILE* out) : out_(out), report_(out) {}

bool ScreenDriver::AfterFrame(bool stateChanged, int previousState) {
  // Taken before the early return below, so matchesEnded() is current even while a level loads.
  reported_ = report_.Check();
  hh::GameManager* game = hh::GameManager::Instance();
  hh::LevelManager* level = game ? game->CurrentLevelManager() : nullptr;
  if (!game || !level || game->IsLevelLoading) return true;
  const auto state = static_cast<hh::GameState>(game->GameStateController->GetCurrentState());
  // The waits on screens use unscaled time, which runs on even if the game's time is slowed or
  // stopped; a match's own length is measured in scaled time.
  if (stateChanged) since_ = engine::Time::unscaledTime();
  const float waited = engine::Time::unscaledTime() - since_;
  // The game refuses a second try itself; the run stops rather than wait in that lobby.
  if (!level->setUpError.empty()) {
    std::fprintf(out_, "the match could not be set up: %s\n", level->setUpError.c_str());
    return false;
  }
  switch (state) {
    case hh::GameState::LOBBY:
      // At 1/60 s a frame this comes about 30 frames after the lobby's state change.
      if (waited >= LOBBY_SECONDS) game->StartCurrentLevel();
      break;
    case hh::GameState::CHOOSE_ROLE:
      level->isForcePlayerRole = false;  // the role offer declined
      game->GameStateController->ChangeState(hh::GameState::SHOW_ROLE);
      break;
    case hh::GameState::IN_GAME:
      // Entering IN_GAME from another state, such as REVIVE, goes on with the running match
      // instead of opening a second record.
      if (stateChanged && previousState == static_cast<int>(hh::GameState::PRE_START_GAME)) {
        PrintMatchStart(out_, *game, *level);
        BeginMatch(*level);
      }
      // inMatch_ is tested first because matches_ is empty until a match has begun.
      if (inMatch_ && engine::Time::time() - matches_.back().startTime > MATCH_CAP_SECONDS) {
        // Closing the record before quitting clears inMatch_, so neither this branch nor END_GAME
        // can end the same match again.
        EndMatch(true);
        std::fprintf(out_, "match abandoned: undecided after %.0f s\n", MATCH_CAP_SECONDS);
        game->QuitLevel();
      }
      break;
    case hh::GameState::END_GAME:
      if (stateChanged && inMatch_) EndMatch(false);
      if (waited >= END_SCREEN_SECONDS) game->LoadLevel();
      break;
    default: break;
  }
  return true;
}

void ScreenDriver::BeginMatch(const hh::LevelManager& level) {
  const hh::GameManager* game = hh::GameManager::Instance();
  MatchFacts facts;
  facts.level = game->CurrentLevel();
  facts.displayLevel = game->dataLevel.displayLevel;
  facts.role = level.playerRole;
  facts.levelTime = level.GameTime();
  facts.startTime = engine::Time::time();
  // The entry is stored while the match still runs; its seconds stay 0 until EndMatch fills them
  // in.
  matches_.push_back(facts);
  inMatch_ = true;
}

void ScreenDriver::EndMatch(bool abandoned) {
  // Needs a running match, which both callers check through inMatch_. Only abandoned matches are
  // counted here: the others reach matchesEnded() through the report, and counting them here too
  // would double them.
  MatchFacts& facts = matches_.back();
  facts.seconds = engine::Time::time() - facts.startTime;
  facts.abandoned = abandoned;
  abandoned_ += abandoned;
  inMatch_ = false;
}

int RunFrames(engine::Engine& engine, std::FILE* out, FrameSource& source, ScreenDriver* driver,
              const HeadlessLimits& limits) {
  StateReporter reporter(out);
  for (int64_t frame = 1; limits.frames <= 0 || frame <= limits.frames; ++frame) {
    // With neither a frame limit nor a driver to count matches nothing would end the loop, so no
    // frame is run.
    if (!driver && limits.frames <= 0) break;
    // Asked before the step, so the controls the source sets are in place for the frame it is
    // about to time.
    const std::optional<float> seconds = source.BeforeFrame(frame);
    if (!seconds) break;
    engine.Step(*seconds);
    const bool changed = reporter.Check(frame);
    if (!LevelLoaded(out)) return 1;
    if (!driver) continue;
    if (!driver->AfterFrame(changed, reporter.previous())) return 1;
    // A positive frame limit makes the match count irrelevant: 600 frames of 1/60 s are 10 s of
    // play, whatever has ended by then. Without one, the run goes on after the last match through
    // its end screen until the lobby is back.
    if (limits.frames <= 0 && driver->matchesEnded() >= limits.matches &&
        CurrentState() == static_cast<int>(hh::GameState::LOBBY)) {
      break;
    }
  }
  return 0;
}

}  // namespace autopilot

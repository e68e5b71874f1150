// One full game tick of a match in full swing: 40 characters of mixed roles on a shipped level,
// each running its behaviour machine and weapons, with the physics step and the agents. The
// counters split the tick by engine pass and system, and give game seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "platform/services.h"
#include "support/crowd.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCharacters = 40;
constexpr int kMatchLevel = 1;

class CrowdedMatch {
 public:
  CrowdedMatch() {
    dataDir_ = std::filesystem::temp_directory_path() / "hidehunt-match-bench";
    std::filesystem::create_directories(dataDir_);
    hh::BootOptions options;
    options.dataDir = dataDir_;
    options.contentDir = HH_SOURCE_CONTENT_DIR;
    options.seed = 7;
    options.startLevel = kMatchLevel;
    services_ = hh::Boot(engine, options);
  }
  ~CrowdedMatch() {
    services_.reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Into the match as a human, then fill the level up to kCharacters and play a few seconds.
  bool Start() {
    if (!services_ || !RunUntil([] { return Lobby(); })) return false;
    hh::LevelManager& level = *hh::GameManager::Instance()->CurrentLevelManager();
    level.isForcePlayerRole = true;
    level.playerRole = hh::Role::Human;
    hh::GameManager::Instance()->StartCurrentLevel();
    if (!RunUntil([] { return State() == hh::GameState::IN_GAME; })) return false;
    testing_support::FillCrowd(level, kCharacters);
    Frames(180);
    return State() == hh::GameState::IN_GAME;
  }
  void KeepUndying() { testing_support::KeepUndying(*hh::LevelManager::Instance()); }
  void MakeUndying() {
    for (int i = 0; i < 60; ++i) {  // let attacks already under way finish
      KeepUndying();
      engine.Step(kFrame);
    }
  }
  int Living() const {
    int alive = 0;
    for (const auto& c : hh::LevelManager::Instance()->characters) alive += c && c->IsAlive;
    return alive;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }

  engine::Engine engine;

 private:
  static hh::GameState State() {
    return static_cast<hh::GameState>(hh::GameManager::Instance()->GameStateController->GetCurrentState());
  }
  static bool Lobby() {
    hh::GameManager* game = hh::GameManager::Instance();
    return game && !game->IsLevelLoading && game->CurrentLevelManager();
  }
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 60 * 30 && !done(); ++i) engine.Step(kFrame);
    return done();
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Services> services_;
};

// Arg 0: the crowd fights and dies as it will. Arg 1: nobody can die, so the tick stays in its
// steady state (searches, weapon decisions, movement) without the one-off work of deaths.
void BM_MatchTick(benchmark::State& state) {
  CrowdedMatch match;
  if (!match.Start()) {
    state.SkipWithError("the match did not start");
    return;
  }
  if (state.range(0) == 1) match.MakeUndying();
  engine::FrameProfile& profile = match.engine.profile();
  profile.enabled = true;
  profile.Reset();
  const int livingAtStart = match.Living();
  const long allocationsBefore = bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  const bool undying = state.range(0) == 1;
  for (auto _ : state) {
    if (undying) match.KeepUndying();
    match.engine.Step(kFrame);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long allocations = bench::AllocationCount() - allocationsBefore;

  const double frames = profile.frames > 0 ? profile.frames : 1;
  const auto perFrame = [frames](double seconds) { return benchmark::Counter(seconds / frames * 1e6); };
  state.counters["characters_alive_at_start"] = livingAtStart;
  state.counters["characters_alive_at_end"] = match.Living();
  state.counters["allocs_per_tick"] = static_cast<double>(allocations) / frames;
  state.counters["us_fixed_components"] = perFrame(profile.fixedComponents);
  state.counters["us_update_components"] = perFrame(profile.updateComponents);
  state.counters["us_late_components"] = perFrame(profile.lateComponents);
  state.counters["us_routines_tweens"] = perFrame(profile.routinesAndTweens);
  state.counters["us_bookkeeping"] = perFrame(profile.bookkeeping);
  for (const engine::FrameProfile::Slot& system : profile.systems) {
    state.counters["us_" + system.name.substr(system.name.rfind(':') + 1)] = perFrame(system.seconds);
  }
  state.counters["game_s_per_wall_s"] = wall > 0 ? frames * kFrame / wall : 0;
}
BENCHMARK(BM_MatchTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

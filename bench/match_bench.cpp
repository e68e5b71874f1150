// One full game tick of a match in full swing: N characters of mixed roles on a shipped level
// (the level fills itself up to N as `--characters N` makes it), each running its behaviour
// machine and weapons, with the physics step and the agents. The counters split the tick by
// engine pass and system, count allocations of any kind (malloc, so the libraries' own too),
// and give game seconds per wall second.
//
//   hidehunt_bench --benchmark_filter='BM_MatchTick' --benchmark_repetitions=5
//
// By library, with callgrind (instruction counts hold whatever the machine's load):
//   valgrind --tool=callgrind --toggle-collect='*PlayTicks*' --callgrind-out-file=tick.out
//       hidehunt_bench --benchmark_filter='BM_MatchTick/40/1'
//   python3 bench/cost_by_library.py tick.out

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "platform/services.h"
#include "support/crowd.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMatchLevel = 1;
// Long enough for every character to have started its behaviour and drawn its first goals.
constexpr int kWarmUpFrames = 180;

class CrowdedMatch {
 public:
  explicit CrowdedMatch(int characters) {
    dataDir_ = std::filesystem::temp_directory_path() / "hidehunt-match-bench";
    std::filesystem::create_directories(dataDir_);
    hh::BootOptions options;
    options.dataDir = dataDir_;
    options.contentDir = HH_SOURCE_CONTENT_DIR;
    options.seed = 7;
    options.startLevel = kMatchLevel;
    options.characters = characters;
    services_ = hh::Boot(engine, options);
  }
  ~CrowdedMatch() {
    services_.reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Into the match as a human and a few seconds of play; with `undying`, nobody has died by then.
  bool Start(bool undying) {
    undying_ = undying;
    if (!services_ || !RunUntil([] { return Lobby(); })) return false;
    hh::LevelManager& level = *hh::GameManager::Instance()->CurrentLevelManager();
    level.isForcePlayerRole = true;
    level.playerRole = hh::Role::Human;
    hh::GameManager::Instance()->StartCurrentLevel();
    if (!RunUntil([] { return State() == hh::GameState::IN_GAME; })) return false;
    Frames(kWarmUpFrames);
    return State() == hh::GameState::IN_GAME;
  }
  int Living() const {
    int alive = 0;
    for (const auto& c : hh::LevelManager::Instance()->characters) alive += c && c->IsAlive;
    return alive;
  }
  int Characters() const { return static_cast<int>(hh::LevelManager::Instance()->characters.size()); }
  // One tick; an undying match says again before it that nobody can die (protection windows
  // that end hand a character its mortality back), from the moment the characters stand.
  void Tick() {
    if (hh::LevelManager* level = hh::LevelManager::Instance(); undying_ && level) testing_support::KeepUndying(*level);
    engine.Step(kFrame);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Tick();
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
    for (int i = 0; i < 60 * 30 && !done(); ++i) Tick();
    return done();
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Services> services_;
  bool undying_ = false;
};

// The timed ticks, in a function of their own so that a profiler can collect just them.
[[gnu::noinline]] void PlayTicks(benchmark::State& state, CrowdedMatch& match) {
  for (auto _ : state) match.Tick();
}

// Arg 0: the head count. Arg 1: 0, the crowd fights and dies as it will; 1, nobody can die, so
// the tick stays in its steady state (searches, weapon decisions, movement) with everyone alive
// and without the one-off work of deaths.
void BM_MatchTick(benchmark::State& state) {
  CrowdedMatch match(static_cast<int>(state.range(0)));
  if (!match.Start(state.range(1) == 1)) {
    state.SkipWithError("the match did not start");
    return;
  }
  engine::FrameProfile& profile = match.engine.profile();
  profile.enabled = true;
  profile.Reset();
  const int livingAtStart = match.Living();
  const long allocationsBefore = testing_support::ProcessAllocationCount();
  const auto start = std::chrono::steady_clock::now();
  PlayTicks(state, match);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long allocations = testing_support::ProcessAllocationCount() - allocationsBefore;

  const double frames = profile.frames > 0 ? profile.frames : 1;
  const auto perFrame = [frames](double seconds) { return benchmark::Counter(seconds / frames * 1e6); };
  state.counters["characters"] = match.Characters();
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
BENCHMARK(BM_MatchTick)
    ->Args({40, 0})
    ->Args({40, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace

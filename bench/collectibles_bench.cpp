// What the collectibles cost a match: the same crowded tick (40 characters that cannot die, on
// the first shipped level) without any collectible and with the level's full set laid out and
// hovering, every character's collector looking every frame; the collectors' own work, which
// allocates nothing; and a spawner's re-layout.

#include <benchmark/benchmark.h>

#include "core/alloc_counter.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_spawners.h"
#include "collectibles/collector.h"
#include "controls/player_controller.h"
#include "support/crowded_match.h"

namespace {

using testing_support::CrowdedMatch;

constexpr int kCharacters = 40;

// Away for good: no respawn, nothing left to find.
void PutAway(hh::LevelManager& level) {
  hh::CollectibleContainer* pool = hh::GameManager::Instance()->collectiblePool.get();
  for (const auto& item : level.collectibles) {
    if (item) pool->ReturnCollectible(*item);
  }
}

// Pickups build effects (processors, a stealth box's tweens): events, not the steady state. The
// set stays on the map, out of everyone's reach.
void OutOfReach(hh::LevelManager& level) {
  for (const auto& c : level.characters) {
    if (c) c->collector->Reset();
  }
  for (const auto& item : level.collectibles) {
    if (item) item->transform().SetPosition(item->transform().position() + engine::Vector3(0, 40, 0));
  }
}

// Arg 0: no collectibles. Arg 1: the level's full set, hovering, looked for every frame.
void BM_TickWithCollectibles(benchmark::State& state) {
  CrowdedMatch match("collectibles-bench");
  if (!match.Start(kCharacters)) return state.SkipWithError("the match did not start");
  hh::LevelManager& level = CrowdedMatch::Level();
  state.counters["collectibles"] = static_cast<double>(level.collectibles.size());
  if (state.range(0) == 0) PutAway(level);
  OutOfReach(level);
  // The UI toolkit rebuilds a shown canvas's draw list every frame (its own cost and its own
  // allocations, the same with or without pickups): the controls are put away for the measure.
  hh::PlayerController::Instance()->gameObject().SetActive(false);
  match.MakeUndying();
  const long before = testing_support::ProcessAllocationCount();
  for (auto _ : state) match.UndyingFrame();
  state.counters["allocs_per_tick"] =
      static_cast<double>(testing_support::ProcessAllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TickWithCollectibles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Every collector's look, once per iteration: the steady state of every frame of a match.
void BM_Collectors(benchmark::State& state) {
  CrowdedMatch match("collectors-bench");
  if (!match.Start(kCharacters)) return state.SkipWithError("the match did not start");
  hh::LevelManager& level = CrowdedMatch::Level();
  OutOfReach(level);
  const long before = testing_support::ProcessAllocationCount();
  for (auto _ : state) {
    for (const auto& c : level.characters) {
      if (c) c->collector->Collect();
    }
  }
  state.counters["allocs_per_iteration"] =
      static_cast<double>(testing_support::ProcessAllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Collectors)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Every spawner lays its items out again (what a level does once, at its set-up). The items go
// back to the pool and come out again, which switches them off and on.
void BM_SpawnersRelayout(benchmark::State& state) {
  CrowdedMatch match("spawners-bench");
  if (!match.Start(kCharacters)) return state.SkipWithError("the match did not start");
  hh::CollectibleSpawnerManager* spawners = CrowdedMatch::Level().collectibleSpawnerManager.Get();
  auto layOut = [&] {
    for (const auto& spawner : spawners->collectibleSpawners) {
      if (spawner) spawner->Spawn();
    }
  };
  layOut();  // the first layout sizes every buffer
  const long before = testing_support::ProcessAllocationCount();
  for (auto _ : state) layOut();
  state.counters["allocs_per_iteration"] =
      static_cast<double>(testing_support::ProcessAllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpawnersRelayout)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

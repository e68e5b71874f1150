// The CPU side of drawing a frame: culling and batching the first shipped level with geometry
// (its static boxes) with 40 running procedural characters, for the world camera and the weapon
// camera, as the renderer does each frame. No graphics API is involved, so it runs anywhere.
//
//   hidehunt_bench --benchmark_filter='RenderFrame' --benchmark_repetitions=5
//
// Counters per frame: instances (primitives submitted), instanced_draws (the draw calls those
// become: one per primitive kind and pass in use), culled (left out by the frustum),
// capacity_growths (times an output array had to grow in the timed loop; steady state is 0 — the
// test FrameBatcherAllocations counts heap allocations exactly).

#include <benchmark/benchmark.h>

#include "../tests/render/crowded_scene.h"
#include "engine/scene_view/frame_batch.h"

namespace {

size_t Capacity(const engine::FrameBatch& b) {
  size_t total = b.billboards.capacity() + b.particles.capacity() + b.lineTriangles.capacity();
  for (const auto& list : b.opaque) total += list.capacity();
  for (const auto& list : b.transparent) total += list.capacity();
  return total;
}

int InstancedDraws(const engine::FrameBatch& b) {
  int draws = 0;
  for (const auto& list : b.opaque) draws += list.empty() ? 0 : 1;
  for (const auto& list : b.transparent) draws += list.empty() ? 0 : 1;
  return draws;
}

void BM_RenderFrameBatching(benchmark::State& state) {
  engine::Engine engine;
  const render_fixture::CrowdedScene scene = render_fixture::BuildCrowdedScene(engine);
  engine.Step(1 / 60.0f);
  engine::FrameBatcher batcher;
  engine::FrameBatch world, weapon;
  batcher.Build(engine, *scene.world, world);
  batcher.Build(engine, *scene.weapon, weapon);
  size_t capacity = Capacity(world) + Capacity(weapon);
  int growths = 0;
  for (auto _ : state) {
    batcher.Build(engine, *scene.world, world);
    batcher.Build(engine, *scene.weapon, weapon);
    benchmark::DoNotOptimize(world.opaque[0].data());
    const size_t now = Capacity(world) + Capacity(weapon);
    growths += now != capacity ? 1 : 0;
    capacity = now;
  }
  state.counters["instances"] = static_cast<double>(world.MeshCount() + weapon.MeshCount());
  state.counters["instanced_draws"] = InstancedDraws(world) + InstancedDraws(weapon);
  state.counters["culled"] = world.culled + weapon.culled;
  state.counters["figures"] = scene.figures;
  state.counters["static_boxes"] = scene.staticBoxes;
  state.counters["capacity_growths"] = growths;
}
BENCHMARK(BM_RenderFrameBatching)->Unit(benchmark::kMicrosecond);

}  // namespace

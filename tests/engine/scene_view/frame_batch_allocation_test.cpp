#include <gtest/gtest.h>

#include "core/alloc_counter.h"
#include "engine/scene_view/frame_batch.h"
#include "render/crowded_scene.h"

namespace {

TEST(FrameBatcherAllocations, SteadyFramesOfACrowdedLevelAllocateNothing) {
  engine::Engine engine;
  const render_fixture::CrowdedScene scene = render_fixture::BuildCrowdedScene(engine);
  ASSERT_EQ(scene.figures, 40);
  engine::FrameBatcher batcher;
  engine::FrameBatch world, weapon;
  for (int warmUp = 0; warmUp < 3; ++warmUp) {
    engine.Step(1 / 60.0f);
    batcher.Build(engine, *scene.world, world);
    batcher.Build(engine, *scene.weapon, weapon);
  }
  ASSERT_GT(world.MeshCount(), 300u);  // the office and the figures are in view
  ASSERT_EQ(weapon.MeshCount(), 1u);   // the gun, and only the gun
  long allocations = 0;
  for (int frame = 0; frame < 10; ++frame) {
    engine.Step(1 / 60.0f);  // figures run, smoke rises: the batch changes every frame
    testing_support::AllocationScope scope;
    batcher.Build(engine, *scene.world, world);
    batcher.Build(engine, *scene.weapon, weapon);
    allocations += scope.Count();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace

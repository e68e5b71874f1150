#include <gtest/gtest.h>

#include <vector>

#include "core/alloc_counter.h"
#include "engine/core/engine.h"

namespace {

// Each routine waits its own number of frames between steps and writes its name on every step.
struct Walker : engine::Component {
  std::vector<int>* trail = nullptr;
  engine::Routine Walk(int name, int frames, int steps) {
    for (int s = 0; s < steps; ++s) {
      for (int f = 0; f < frames; ++f) co_await engine::NextFrame{};
      trail->push_back(name);
    }
  }
};

TEST(RoutineScheduler, FinishedRoutinesLeaveTheOthersInStartOrderAndCostNoAllocation) {
  engine::Engine engine;
  std::vector<int> trail;
  trail.reserve(256);
  Walker& walker = engine.CreateGameObject("Walker").AddComponent<Walker>();
  walker.trail = &trail;
  // Routines 0, 2 and 4 finish early; the survivors must still run 1, 3, 5 in that order.
  for (int name = 0; name < 6; ++name) walker.StartCoroutine(walker.Walk(name, 1, name % 2 == 0 ? 1 : 4));
  engine.Step(1 / 60.0f);  // everything has started; the first sweep sizes the scheduler's buffers

  testing_support::AllocationScope scope;
  for (int i = 0; i < 8; ++i) engine.Step(1 / 60.0f);
  EXPECT_EQ(scope.Count(), 0);
  EXPECT_EQ(trail, (std::vector<int>{0, 1, 2, 3, 4, 5, 1, 3, 5, 1, 3, 5, 1, 3, 5}));
}

}  // namespace

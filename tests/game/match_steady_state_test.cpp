#include <gtest/gtest.h>

#include "core/alloc_counter.h"
#include "game/match_fixture.h"
#include "support/crowd.h"

namespace {

using testing_support::AllocationScope;
using testing_support::MatchFixture;

// A crowded match in full swing where nobody can die: forty characters patrol, look about with
// their weapons, walk on the mesh and are pushed about by the physics step. Once the first
// seconds have sized every buffer, such frames allocate nothing.
TEST(MatchSteadyState, FramesOfACrowdedLiveMatchAllocateNothing) {
  MatchFixture match([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; });
  match.StartMatch(hh::Role::Human);
  testing_support::FillCrowd(match.level(), 40);
  auto undyingFrames = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      testing_support::KeepUndying(match.level());
      match.Frames(1);
    }
  };
  undyingFrames(4 * 60);
  ASSERT_EQ(match.state(), hh::GameState::IN_GAME);
  ASSERT_GE(match.level().characters.size(), 30u);

  AllocationScope scope;
  undyingFrames(4 * 60);
  EXPECT_EQ(scope.Count(), 0);
  EXPECT_EQ(match.state(), hh::GameState::IN_GAME);
}

}  // namespace

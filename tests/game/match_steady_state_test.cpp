#include <gtest/gtest.h>

#include "core/alloc_counter.h"
#include "collectibles/collectible.h"
#include "collectibles/collector.h"
#include "controls/player_controller.h"
#include "game/match_fixture.h"
#include "support/crowd.h"
#include "ui/framework/ui_canvas.h"

namespace {

using testing_support::AllocationScope;

void PutThePickupsAway(hh::LevelManager& level) {
  for (const auto& handle : level.collectibles) {
    if (hh::Collectible* item = handle.Get()) item->GetCollected(nullptr);
  }
  for (const auto& handle : level.characters) {
    if (hh::Character* c = handle.Get()) c->collector->Reset();
  }
}
using testing_support::MatchFixture;

// A crowded match in full swing where nobody can die: forty characters patrol, look about with
// their weapons, walk on the mesh and are pushed about by the physics step. Once the first
// seconds have sized every buffer, such frames allocate nothing.
TEST(MatchSteadyState, FramesOfACrowdedLiveMatchAllocateNothing) {
  MatchFixture match([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; });
  match.StartMatch(hh::Role::Human);
  // The match's own work is measured here; the UI toolkit rebuilds every shown canvas's draw
  // list each frame (its own allocations, outside the match), so the control canvas and the
  // match's screens (HUD, level strip, radar) are put away.
  hh::PlayerController::Instance()->gameObject().SetActive(false);
  for (hh::UICanvas* screen : hh::UICanvas::ShownScreens(match.engine)) screen->HideImmediately();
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
  // A pickup builds its effect (a processor, a stealth box's tweens): that is an event, not the
  // steady state. The collectors go on looking every frame, with nothing left to find.
  PutThePickupsAway(match.level());

  AllocationScope scope;
  undyingFrames(4 * 60);
  EXPECT_EQ(scope.Count(), 0);
  EXPECT_EQ(match.state(), hh::GameState::IN_GAME);
}

}  // namespace

// A stroke makes at most one swipe across and one up or down: more than the threshold in pixels,
// within the time limit.

#include <gtest/gtest.h>

#include "controls/swipe_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"

namespace {

// Counts what one manager reports. The handlers keep a pointer to this object, so it must stay
// where it is, and no swipe may be reported after it is gone.
struct Count {
  int left = 0, right = 0, up = 0, down = 0;
  void Listen(hh::SwipeManager& swipes) {
    swipes.OnSwipeLeft.Subscribe([this] { ++left; });
    swipes.OnSwipeRight.Subscribe([this] { ++right; });
    swipes.OnSwipeUp.Subscribe([this] { ++up; });
    swipes.OnSwipeDown.Subscribe([this] { ++down; });
  }
};

TEST(SwipeManagerTest, AStrokeMakesTheSwipesItIsLongEnoughForAndQuickEnoughFor) {
  struct Case {
    engine::Vector2 move;
    float seconds;
    int left, right, up, down;
  };
  // Exactly 50 pixels is too short and 51 is enough. A diagonal of 70 and -70 passes on both axes
  // and makes two swipes, while 200 pixels in 10.5 seconds is too slow for any.
  const Case cases[] = {
      {{50, 0}, 0.2f, 0, 0, 0, 0},   {{51, 0}, 0.2f, 0, 1, 0, 0},  {{-80, 0}, 0.2f, 1, 0, 0, 0},
      {{0, 90}, 0.2f, 0, 0, 1, 0},   {{70, -70}, 0.2f, 0, 1, 0, 1}, {{200, 0}, 10.5f, 0, 0, 0, 0},
  };
  engine::Engine engine;
  for (const Case& c : cases) {
    hh::SwipeManager& swipes = engine.CreateGameObject("Swipes").AddComponent<hh::SwipeManager>();
    Count n;
    n.Listen(swipes);
    // The start is neither at the origin nor at time zero, so only differences in place and time
    // can give the right answer.
    swipes.EvaluateStroke({500, 400}, 3, engine::Vector2(500, 400) + c.move, 3 + c.seconds);
    EXPECT_EQ(n.left, c.left) << c.move.x << "," << c.move.y << " in " << c.seconds;
    EXPECT_EQ(n.right, c.right) << c.move.x << "," << c.move.y << " in " << c.seconds;
    EXPECT_EQ(n.up, c.up) << c.move.x << "," << c.move.y << " in " << c.seconds;
    EXPECT_EQ(n.down, c.down) << c.move.x << "," << c.move.y << " in " << c.seconds;
  }
}

TEST(SwipeManagerTest, AFingersStrokeIsRead) {
  engine::Engine engine;
  engine::InstallInput(engine);
  engine::InputInjector hands(engine);
  hh::SwipeManager& swipes = engine.CreateGameObject("Swipes").AddComponent<hh::SwipeManager>();
  Count n;
  n.Listen(swipes);
  hands.TouchDown(1, {500, 400});
  // Touching, moving and lifting each get a frame of their own, so the manager sees them one after
  // another.
  engine.Step(1 / 60.0f);
  hands.TouchMove(1, {300, 400});
  engine.Step(1 / 60.0f);
  hands.TouchUp(1, {300, 400});
  engine.Step(1 / 60.0f);
  // 300 - 500 = -200 pixels, one swipe to the left for the whole stroke.
  EXPECT_EQ(n.left, 1);
  EXPECT_EQ(n.right + n.up + n.down, 0);
}

}  // namespace

/*
 * Checks that Yielders hands out shared wait objects, one per duration rounded to hundredths, and
 * that a coroutine can wait on them.
 */
#include <gtest/gtest.h>

#include "core/yielders.h"
#include "engine/core/engine.h"

using namespace hh;

namespace {

TEST(Yielders, DurationsThatRoundToTheSameHundredthShareOneWait) {
  // Addresses are compared, not values: equal keys must give the very same object, which is the
  // point of the cache.
  EXPECT_EQ(&Yielders::Get(0.123f), &Yielders::Get(0.12f));
  EXPECT_EQ(&Yielders::Get(0.125f), &Yielders::Get(0.12f));  // an exact tie goes to the even digit
  EXPECT_NE(&Yielders::Get(0.13f), &Yielders::Get(0.12f));
}

TEST(Yielders, WaitLastsTheRoundedDuration) {
  struct Case {
    float asked;
    float waits;
  };
  // 0.125, 0.375 and 0.625 are exact ties in binary; 0.135f lies just above its tie.
  for (const Case& c : {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{0.625f, 0.62f}, Case{0.135f, 0.14f},
                        Case{2.0f, 2.0f}, Case{0.004f, 0.0f}, Case{-0.125f, -0.12f}}) {
    // Exact ties go to the even digit: 0.125 waits 0.12, while 0.375 waits 0.38.
    EXPECT_FLOAT_EQ(Yielders::Get(c.asked).seconds, c.waits) << c.asked;
  }
}

TEST(Yielders, EndOfFrameWaitIsOneSharedObject) { EXPECT_EQ(&Yielders::EndOffFrame(), &Yielders::EndOffFrame()); }

TEST(Yielders, RoutineResumesAfterTheCachedWait) {
  engine::Engine engine;
  struct Timer : engine::Component {
    double doneAt = -1;
    engine::Routine Run() {
      co_await Yielders::Get(0.5f);
      doneAt = engine::Time::timeAsDouble();
    }
  };
  Timer& timer = engine.CreateGameObject("Timer").AddComponent<Timer>();
  timer.StartCoroutine(timer.Run());
  // Forty steps make about 0.67 s, enough to pass the 0.5 s wait.
  for (int i = 0; i < 40; ++i) engine.Step(1 / 60.0f);
  // A routine resumes only on a frame, so it may be up to one frame late.
  EXPECT_NEAR(timer.doneAt, 0.5, 1 / 60.0 + 1e-6);
}

}  // namespace

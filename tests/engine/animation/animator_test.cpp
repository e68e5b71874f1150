// The animation stand-in: parameters by name and hash, one clip at a time, and the attack frame
// raised once per attack at the controller's time, scaled by the animator's speed and AtkSpeed.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorControllers;
using engine::AttackClip;

constexpr float FRAME = 1.0f / 60.0f;

// Gives each test an engine with one animator on a known controller, and counts its attack frames.
// The timings are set here and not read from the data file, so the expected times below depend on
// nothing else.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    AnimatorController c;
    c.name = "test_swing";
    // Clip lengths are in seconds. In the attacks below, the second number works as a fraction of
    // the first: 0.6 × 0.5 puts the blow at 0.3 s.
    c.clips = {{"Idle", 2.0f}, {"Run", 0.5f}, {"Jump", 0.5f}, {"Die", 1.0f}};
    // Style 0 lands at 0.3 s, style 1 at 0.6 s (at speed 1).
    c.attacks = {AttackClip{0.6f, 0.5f}, AttackClip{1.2f, 0.5f}};
    // Must come before SetController, which looks the controller up by name.
    AnimatorControllers::Register(c);
    animator = &engine.CreateGameObject("Model").AddComponent<Animator>();
    animator->SetController("test_swing");
    animator->OnAttackFrame.Subscribe([this] {
      ++hits;
      hitTimes.push_back(engine::Time::time());
    });
  }
  // The controllers are shared by the whole process, so test_swing would otherwise stay registered
  // for later tests.
  ~AnimatorTest() override { AnimatorControllers::Reset(); }

  // Frames until the first attack frame (at most three seconds); -1 when none came.
  int FramesToHit() {
    // Remembers the count at the call, so a test can wait for a further hit after earlier ones.
    const int before = hits;
    for (int frame = 1; frame <= 180; ++frame) {
      engine.Step(FRAME);
      if (hits > before) return frame;
    }
    return -1;
  }

  engine::Engine engine;
  Animator* animator = nullptr;
  int hits = 0;
  std::vector<float> hitTimes;
};

// One case of the timing test. The expected seconds are the style's own time divided by AtkSpeed
// and by the animator's speed.
struct AttackTiming {
  const char* name;
  int style;
  float atkSpeed;  // 0: the parameter is never set
  float speed;
  float seconds;   // when the blow lands
};

class AttackFrameTest : public AnimatorTest, public ::testing::WithParamInterface<AttackTiming> {};

TEST_P(AttackFrameTest, BlowLandsAtTheAttackFrameScaledBySpeeds) {
  const AttackTiming& t = GetParam();
  animator->SetInteger("Skill", t.style);
  // Zero skips the call, which covers an animator whose AtkSpeed was never set; it must then play
  // at normal speed, not stand still.
  if (t.atkSpeed > 0) animator->SetFloat("AtkSpeed", t.atkSpeed);
  animator->speed = t.speed;
  animator->SetTrigger("Attack");
  // For a blow at 0.3 s the expected frame is 0.3 × 60 + 1 = 19. The tolerance is one frame either
  // way, with a little extra for float rounding, so 18 to 20 pass.
  const int frame = FramesToHit();
  // The clip starts in the frame the trigger is read; the blow is in the frame that crosses it.
  EXPECT_NEAR(frame * FRAME, t.seconds + FRAME, FRAME * 1.01f);
  EXPECT_EQ(hits, 1);
}

// Worked from the fixture's times: 0.3 / 1.25 = 0.24 for the upgraded speed, 0.3 / 0.5 = 0.6 at
// half animator speed, and 0.6 / 2 = 0.3 for the second style at double speed. Style 7 is past the
// two attacks and uses the last, at 0.6 s. The lambda turns each case's name into part of the test
// name, so names may hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AttackFrameTest,
                         ::testing::Values(AttackTiming{"DefaultSpeed", 0, 0, 1, 0.3f},
                                           AttackTiming{"SecondStyle", 1, 0, 1, 0.6f},
                                           AttackTiming{"DoubleAtkSpeed", 1, 2, 1, 0.3f},
                                           AttackTiming{"UpgradedAtkSpeed", 0, 1.25f, 1, 0.24f},
                                           AttackTiming{"HalfAnimatorSpeed", 0, 1, 0.5f, 0.6f},
                                           AttackTiming{"StyleBeyondTheListUsesTheLast", 7, 0, 1, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EachAttackRaisesItsFrameOnceAndThenReturnsToLocomotion) {
  animator->SetTrigger("Attack");
  // Sixty frames last a full second, longer than the 0.6 s attack, so the clip has ended and a
  // repeated blow would have shown up.
  for (int i = 0; i < 60; ++i) engine.Step(FRAME);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(animator->currentClip(), "Idle");
  animator->SetBool("Run", true);
  // Run is already on when this attack starts. The attack still plays, and the animator then goes
  // back to Run, not to Idle.
  animator->SetTrigger("Attack");
  for (int i = 0; i < 60; ++i) engine.Step(FRAME);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(animator->currentClip(), "Run");
}

TEST_F(AnimatorTest, FrozenAnimatorNeverLandsItsBlow) {
  animator->speed = 0;
  animator->SetTrigger("Attack");
  EXPECT_EQ(FramesToHit(), -1);
  // No new trigger is set: the attack asked for while frozen was kept, and lands once time moves
  // again.
  animator->speed = 1;
  EXPECT_GT(FramesToHit(), 0);
}

TEST_F(AnimatorTest, DeathInterruptsAnAttackBeforeItsBlowAndHolds) {
  animator->SetTrigger("Attack");
  // One frame lets the attack begin, well before its blow at 0.3 s, so death really interrupts a
  // running clip.
  engine.Step(FRAME);
  animator->SetTrigger("Die");
  // Two seconds is twice the length of Die. The clip has to stop at its end, with a normalized
  // time of 1, and neither loop nor fall back to Idle.
  for (int i = 0; i < 120; ++i) engine.Step(FRAME);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(animator->currentClip(), "Die");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, ParametersReadTheSameByNameAndByHash) {
  // Written by hash and read by name here, then the other way round below, so both must reach the
  // same stored value.
  animator->SetFloat(Animator::StringToHash("AtkSpeed"), 1.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("AtkSpeed"), 1.5f);
  animator->SetInteger("VictoryValue", 4);
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("VictoryValue")), 4);
  EXPECT_FALSE(animator->GetBool("Jumping")) << "never set reads false";
  EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("Jump"));
  // The second string is put together at run time, which shows that the hash depends on the
  // characters and not on where they are stored.
  EXPECT_EQ(Animator::StringToHash("Attack"), Animator::StringToHash(std::string("Att") + "ack"));
}

TEST_F(AnimatorTest, UnknownControllerIsReportedAndKeepsDefaultTimings) {
  engine::LogCapture log;
  animator->SetController("no_such_body");
  EXPECT_TRUE(log.Contains("no animator controller 'no_such_body'"));
  // The fixture had set test_swing before, so an unknown name must swap in the default timings.
  EXPECT_EQ(animator->controller().attacks.size(), AnimatorControllers::Default().attacks.size());
  animator->SetTrigger("Attack");
  EXPECT_GT(FramesToHit(), 0);
}

// --- The controllers file -------------------------------------------------------------------

class ControllerFileTest : public ::testing::Test {
 protected:
  // Points the content root at a temporary folder and forgets loaded controllers, so that the next
  // Find reads whatever file the test has written there.
  ControllerFileTest() {
    saved = engine::Content::Root();
    std::filesystem::create_directories(dir.path() / "data");
    engine::Content::SetRoot(dir.path());
    AnimatorControllers::Reset();
  }
  ~ControllerFileTest() override {
    // The root goes back before the reset, so that a later load reads the usual data folder and
    // not the temporary one.
    engine::Content::SetRoot(saved);
    AnimatorControllers::Reset();
  }
  void Write(const std::string& text) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Find reads it.
    std::ofstream(engine::Content::DataFile(AnimatorControllers::DATA_FILE)) << text;
  }
  std::filesystem::path saved;
  testing_support::TempDir dir;
};

TEST_F(ControllerFileTest, GoodControllersLoadAndBadOnesAreReportedOneByOne) {
  Write(R"({"good": {"clips": {"Run": 0.5}, "attacks": [{"length": 0.9, "attackFrame": 0.45}]},
            "negative": {"clips": {"Run": -1}},
            "frameOutside": {"attacks": [{"length": 1, "attackFrame": 1.5}]},
            "notAnObject": 3})");
  // Opened before the first Find, since that call loads the file and writes the reports.
  engine::LogCapture log;
  const AnimatorController* good = AnimatorControllers::Find("good");
  ASSERT_NE(good, nullptr);
  EXPECT_FLOAT_EQ(good->ClipLength("Run", 9), 0.5f);
  EXPECT_FLOAT_EQ(good->ClipLength("Victory", 9), 9) << "a clip it lacks takes the fallback";
  EXPECT_FLOAT_EQ(good->Attack(0).attackFrame, 0.45f);
  EXPECT_EQ(AnimatorControllers::Find("negative"), nullptr);
  EXPECT_EQ(AnimatorControllers::Find("frameOutside"), nullptr);
  EXPECT_EQ(AnimatorControllers::Find("notAnObject"), nullptr);
  // One report for each of the three bad entries; none of them keeps the good one from loading.
  EXPECT_EQ(log.Count("controller '"), 3);
}

TEST_F(ControllerFileTest, MissingOrBrokenFileLeavesOnlyTheDefaultAndSaysSo) {
  // The empty text stands for no file at all. It has to come first, because a file written by a
  // later round stays in the folder.
  for (const char* text : {"", "{not json", "[1, 2]"}) {
    AnimatorControllers::Reset();
    if (*text) Write(text);
    engine::LogCapture log;
    EXPECT_EQ(AnimatorControllers::Find("humanoid_ThirdPerson"), nullptr) << text;
    EXPECT_EQ(log.lines().size(), 1u) << text;
    // The failed load is remembered: a second Find neither reads the file again nor adds a line to
    // the log.
    EXPECT_EQ(AnimatorControllers::Find("humanoid_ThirdPerson"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "reported once";
  }
}

}  // namespace

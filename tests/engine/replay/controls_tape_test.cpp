// The tape of the player's controls: what is written reads back exactly, a damaged tape is
// refused with the file and the line, a tape cut short by a crash still reads, and the recorder
// and the player carry the controls of each frame from one engine to another.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/control_settings.h"
#include "engine/input/game_controls.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "engine/replay/controls_tape.h"
#include "engine/replay/tape_deck.h"
#include "engine/replay/text_file.h"
#include "support/temp_dir.h"

namespace {

using engine::TapeFrame;

// Written to a tape this float reads 0.016666668, the digits that the line checks and the damage
// edits below search for.
constexpr float FRAME = 1.0f / 60.0f;

// Builds a frame with a fixed 1920 by 1080 screen; look, aim and moveSource keep their defaults,
// so a test sets them only where it needs them.
TapeFrame Frame(float seconds, engine::Vector2 move = engine::Vector2(0), uint64_t buttons = 0) {
  TapeFrame frame;
  frame.seconds = seconds;
  frame.screenWidth = 1920;
  frame.screenHeight = 1080;
  frame.move = move;
  frame.buttons = buttons;
  return frame;
}

// Five frames that use every field: a changed length and screen, a move held over frames, a
// look and an aim on one frame each, buttons pressed and let go.
std::vector<TapeFrame> SampleFrames() {
  // The button bits follow the list given to the writer: 0b01 is Attack alone, 0b11 is Attack with
  // Jump. The indices below count from 0 while the tape counts from 1, so frames[1] is the line
  // that starts with 2.
  std::vector<TapeFrame> frames = {Frame(FRAME), Frame(FRAME, {0, 1}, 0b01), Frame(FRAME, {0, 1}, 0b11),
                                   Frame(0.0341f, {0.7071068f, -0.7071068f}), Frame(FRAME)};
  frames[1].look = {-3.84f, 0.25f};
  frames[2].aim = {1.5e-3f, -7};
  frames[2].moveSource = 2;
  frames[3].screenWidth = 1280;
  frames[3].screenHeight = 720;
  return frames;
}

using replay_testing::ReadText;
using replay_testing::WriteText;

// Changes the first match only. When the text to change is missing the test fails here and the
// text comes back as it was, so a damage case that no longer fits the tape's format cannot go
// unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Each test gets its own directory and the path of a tape that does not exist until the test
// writes it.
class ControlsTapeTest : public ::testing::Test {
 protected:
  // With close false the writer goes out of scope without Close, which leaves the tape as a crash
  // would: every frame is there but the end line is missing. A failed ASSERT returns from this
  // helper only, and the calling test runs on.
  void WriteSample(bool close = true) {
    engine::TapeWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(file, {{"seed", "42"}, {"style", "play"}}, {"Attack", "Jump"}, error)) << error;
    writer.Note("before", "the first frame");
    for (const TapeFrame& frame : SampleFrames()) writer.Frame(frame);
    writer.Note("result", "match 1: level 2 role Human result win");
    if (close) writer.Close();
  }

  // Has to stay above file, whose initializer uses it.
  testing_support::TempDir dir;
  std::filesystem::path file = dir / "match.tape";
};

TEST_F(ControlsTapeTest, WhatIsWrittenReadsBackExactly) {
  WriteSample();
  std::string error;
  const std::optional<engine::Tape> tape = engine::ReadTape(file, error);
  ASSERT_TRUE(tape) << error;
  EXPECT_TRUE(tape->complete);
  EXPECT_EQ(tape->frames, SampleFrames());
  EXPECT_EQ(tape->buttons, (std::vector<std::string>{"Attack", "Jump"}));
  ASSERT_NE(tape->Find("seed"), nullptr);
  EXPECT_EQ(*tape->Find("seed"), "42");
  EXPECT_EQ(tape->Find("level"), nullptr);
  ASSERT_EQ(tape->notes.size(), 2u);
  // A note is placed by the number of frames written before it: 0 for the one ahead of the first
  // frame, 5 for the one after the last.
  EXPECT_EQ(tape->notes[0].afterFrame, 0);
  EXPECT_EQ(tape->notes[1].afterFrame, 5);
  EXPECT_EQ(tape->notes[1].value, "match 1: level 2 role Human result win");
}

TEST_F(ControlsTapeTest, AFrameLineSaysOnlyWhatChanged) {
  WriteSample();
  const std::string text = ReadText(file);
  // The line breaks on both sides make each search match a whole line, so a field too many fails
  // as well as one missing. The first frame has nothing before it to lean on and states its length
  // and screen.
  EXPECT_NE(text.find("\n1 t 0.016666668 s 1920 1080\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n2 m 0 1 l -3.84 0.25 b 1\n"), std::string::npos) << text;
  // The move held from frame 2 is left out, and so is the look, although it went back to zero: a
  // look counts for its own frame and is not carried on. The buttons are the bit mask in decimal,
  // 0b11 as 3.
  EXPECT_NE(text.find("\n3 v 2 a 0.0015 -7 b 3\n"), std::string::npos) << text;
  // Frame 4 changed the length, the screen and the move, so frame 5 has to state all three again.
  // Its buttons were already 0 in frame 4 and are not repeated.
  EXPECT_NE(text.find("\n5 t 0.016666668 s 1920 1080 m 0 0\n"), std::string::npos) << text;
}

TEST_F(ControlsTapeTest, ATapeCutShortReadsUpToItsLastWholeLine) {
  WriteSample(false);
  std::string text = ReadText(file);
  WriteText(file, text + "6 m 0.5");  // a line the crash cut off mid-way
  std::string error;
  const std::optional<engine::Tape> tape = engine::ReadTape(file, error);
  ASSERT_TRUE(tape) << error;
  EXPECT_FALSE(tape->complete);
  EXPECT_EQ(tape->frames.size(), 5u);
}

// One way to spoil a good tape: apply turns the intact text into the damaged one, message is a
// part of the error expected, and what labels a failure.
struct Damage {
  const char* what;
  std::function<std::string(std::string)> apply;
  const char* message;
};

TEST_F(ControlsTapeTest, ADamagedTapeIsRefusedNamingTheFileAndWhatIsWrong) {
  // Most edits also upset the hash, yet each case expects its own message, so the reader has to
  // report the particular fault ahead of the hash. Only -3.85, still a valid look, is left for the
  // hash to catch. A mask of 7 sets a third bit where the tape lists two buttons.
  const Damage cases[] = {
      {"not a tape", [](std::string) { return std::string("player controls\n"); }, "not a tape of the player's controls"},
      {"empty", [](std::string) { return std::string(); }, "empty"},
      {"a later format", [](std::string t) { return Replace(t, "hidehunt-tape 1", "hidehunt-tape 2"); },
       "line 1: a tape of format 2; this game reads format 1"},
      {"no end of header", [](std::string t) { return t.substr(0, t.find("frames\n")); }, "has no end"},
      {"a header key that is no key", [](std::string t) { return Replace(t, "seed 42", "Seed 42"); }, "no header entry"},
      {"a frame skipped", [](std::string t) { return Replace(t, "\n3 ", "\n4 "); }, "line 9: frame 4 where frame 3 belongs"},
      {"a frame twice", [](std::string t) { return Replace(t, "\n3 ", "\n2 "); }, "frame 2 where frame 3 belongs"},
      {"an unknown field", [](std::string t) { return Replace(t, "\n3 v 2", "\n3 q 2"); }, "no field of a frame"},
      {"a field twice", [](std::string t) { return Replace(t, "\n3 v 2", "\n3 v 2 v 1"); }, "comes twice"},
      {"a field without its values", [](std::string t) { return Replace(t, " b 3\n", " b\n"); }, "lacks its values"},
      {"a move off the stick", [](std::string t) { return Replace(t, "\n2 m 0 1", "\n2 m 0 1.5"); }, "outside the stick"},
      {"a look that is no number", [](std::string t) { return Replace(t, "l -3.84", "l nan"); }, "not two numbers"},
      {"a button beyond the list", [](std::string t) { return Replace(t, " b 3\n", " b 7\n"); }, "beyond the tape's list"},
      {"a first frame without its length", [](std::string t) { return Replace(t, "\n1 t 0.016666668 s", "\n1 s"); },
       "frame 1 does not say how long it is"},
      {"a number changed", [](std::string t) { return Replace(t, "l -3.84", "l -3.85"); }, "its hash does not match"},
      {"an end that miscounts", [](std::string t) { return Replace(t, "\nend 5 ", "\nend 6 "); }, "the end counts 6 frames"},
      {"lines after the end", [](std::string t) { return t + "6\n"; }, "lines after the end"},
  };
  WriteSample();
  const std::string intact = ReadText(file);
  for (const Damage& damage : cases) {
    // Each case starts from the intact text again, so damages do not add up.
    WriteText(file, damage.apply(intact));
    std::string error;
    EXPECT_FALSE(engine::ReadTape(file, error)) << damage.what;
    // A match at position 0 means that the error begins with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << damage.what << ": " << error;
    EXPECT_NE(error.find(damage.message), std::string::npos) << damage.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << damage.what;
  }
}

TEST_F(ControlsTapeTest, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(engine::ReadTape(dir / "none.tape", error));
  EXPECT_EQ(error, (dir / "none.tape").string() + ": cannot be read");
}

TEST_F(ControlsTapeTest, TheWriterRefusesWhatATapeCannotHold) {
  engine::TapeWriter writer;
  std::string error;
  // The word frames ends the header, so it cannot be a key. A line break in a value would split
  // its line, and a space would split a button's name.
  EXPECT_FALSE(writer.Open(file, {{"frames", "1"}}, {}, error));
  EXPECT_FALSE(writer.Open(file, {{"seed", "1\n2"}}, {}, error));
  EXPECT_FALSE(writer.Open(file, {}, {"Two words"}, error));
  EXPECT_FALSE(writer.Open(dir / "no-such-dir" / "x.tape", {}, {}, error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

// Hands on the controls of one engine, a recorder on it; the tape played into a second engine
// gives the second engine's controls the same frames.
TEST_F(ControlsTapeTest, ARecordedEngineAndAPlayedOneSeeTheSameControls) {
  std::vector<TapeFrame> recorded;
  {
    engine::Engine source;
    engine::InputSystem& input = engine::InstallInput(source);
    auto writer = std::make_unique<engine::TapeWriter>();
    std::string error;
    // The button names come from the engine's own controls, and their order gives each bit of a
    // frame its meaning.
    ASSERT_TRUE(writer->Open(file, {}, engine::TapeButtons(input.controls()), error)) << error;
    engine::ControlsRecorder* recorder = engine::ControlsRecorder::Install(source, std::move(writer));
    ASSERT_NE(recorder, nullptr);
    engine::GameControls& hands = input.controls();
    const std::function<void()> steps[] = {
        [&] { hands.SetInjectedMove(engine::Vector2(0, 1)); },
        [&] { hands.AddInjectedLook({12.5f, -2}), hands.PressInjected(engine::control::ATTACK); },
        [&] { hands.PressInjected(engine::control::JUMP); },
        [&] { hands.ReleaseInjected(engine::control::ATTACK), hands.SetInjectedMove(engine::Vector2(0.3f, 0)); },
        [&] { hands.ReleaseInjected(engine::control::JUMP), hands.SetInjectedMove(std::nullopt); },
    };
    // The controls are injected before the step, so that the step records them in its own frame:
    // five steps give five frames.
    for (const auto& step : steps) {
      step();
      source.Step(FRAME);
    }
    // Ends the tape while the source engine still stands; the block's end tears that engine down
    // before the tape is read.
    recorder->tape().Close();
  }
  std::string error;
  const std::optional<engine::Tape> tape = engine::ReadTape(file, error);
  ASSERT_TRUE(tape) << error;
  ASSERT_EQ(tape->frames.size(), 5u);
  EXPECT_EQ(tape->frames[0].move, engine::Vector2(0, 1));
  EXPECT_EQ(tape->frames[1].look, engine::Vector2(12.5f, -2));
  EXPECT_EQ(tape->frames[4].buttons, 0u);

  engine::Prefs::OpenInMemory();
  engine::Engine played;
  engine::InputSystem& input = engine::InstallInput(played);
  input.controls().settings().SetInvertY(true);  // the player's own setting must not bend the tape
  engine::ControlsPlayer player(played, *tape);
  for (size_t i = 0; i < tape->frames.size(); ++i) {
    // Feed sets up the controls of frame i and returns the frame's length, so the second engine
    // steps by the recorded time.
    played.Step(player.Feed(i));
    // Captured with the tape's own button list, so the bits mean the same on both sides. Were the
    // inverted setting applied, the look of frame 2 would come back with y 2 instead of -2.
    EXPECT_EQ(engine::CaptureFrame(input, played.time().unscaledDeltaTime, tape->buttons), tape->frames[i]) << "frame " << i + 1;
  }
  EXPECT_EQ(player.aimDropped(), 0);
  // The fixture has no TearDown that closes the store, so the test does it.
  engine::Prefs::Close();
}

}  // namespace

// The game's command line, run as a player runs it: the hidehunt program built beside these
// tests. A batch prints the same whether one process plays it or many; a recorded match plays
// again to the same lines; a damaged or foreign tape and a bad command line are refused with one
// line and exit status 2.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "autopilot/batch_stats.h"
#include "engine/replay/controls_tape.h"
#include "engine/replay/text_file.h"
#include "support/temp_dir.h"

// POSIX has the program declare this itself. It is handed to posix_spawn so that the child runs in
// the test's own environment.
extern char** environ;

namespace {

// The status is the exit code, 128 plus the signal number for a child killed by a signal, or -1
// when the program could not be started, so a test that expects 0 or 2 also fails on a crash or a
// failed start.
struct Outcome {
  int status = -1;
  std::string out, err;
};

using replay_testing::ReadText;
using replay_testing::WriteText;

// The program sits in the build folder, one above the tests' own.
std::filesystem::path Program() {
  // /proc/self/exe is Linux's link to the running test binary. The first parent_path drops the
  // binary's name, the second the tests' folder: build/tests/app_test leads to build/hidehunt. If
  // the link cannot be read, the path is empty and the result is a bare relative "hidehunt".
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "hidehunt";
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a build without the game reports these
    // tests as skipped instead of failed.
    if (!std::filesystem::exists(Program())) GTEST_SKIP() << Program() << " is not built";
  }

  Outcome Hidehunt(std::vector<std::string> args) {
    // The program's path goes first because it serves both as argv[0] and as the file to run. The
    // runs of one test share the same data folder under its scratch directory.
    args.insert(args.begin(), {Program().string(), "--content", HH_SOURCE_CONTENT_DIR, "--data-dir", (dir / "data").string()});
    const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output goes to files and not to pipes, so a child that prints a lot cannot block while this
    // process sits in waitpid. O_TRUNC matters when a test runs the program twice: the second run
    // must not leave the tail of a longer first output.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // The pointers reach into the strings of args, so args must not change from here until the
    // spawn. The list has to end in a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Outcome run;
    pid_t pid = 0;
    // posix_spawn returns an error number rather than -1, so only 0 means there is a child to wait
    // for.
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A child ended by SIGSEGV, signal 11, gives 139, as a shell would report it.
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
  }

  // A recorded match (with the summary the batch adds after it).
  Outcome Record(const std::filesystem::path& tape, const char* style = "play") {
    return Hidehunt({"--headless", "--autoplay", style, "--matches", "1", "--seed", "3", "--record", tape.string()});
  }

  // gtest builds a new fixture for each test, so tapes, tables and saved data do not pass from one
  // test to the next.
  testing_support::TempDir dir;
};

// The +1 keeps the newline that ends the last match line, which the replay prints too. With no
// summary in the text, find gives npos, the sum wraps to 0 and the result is empty, so a
// comparison with a real replay fails.
std::string WithoutSummary(const std::string& out) { return out.substr(0, out.find("\nsummary: ") + 1); }

TEST_F(CommandLineTest, ABatchPrintsTheSameForOneJobAndForMany) {
  const std::filesystem::path oneCsv = dir / "one.csv", manyCsv = dir / "many.csv";
  const Outcome one = Hidehunt({"--headless", "--autoplay", "--matches", "6", "--seed", "5", "--stats", oneCsv.string()});
  const Outcome many =
      Hidehunt({"--headless", "--autoplay", "--matches", "6", "--seed", "5", "--jobs", "8", "--stats", manyCsv.string()});
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(one.out, many.out);
  // The tables are compared as whole texts, so rows written in a different order by the eight jobs
  // would fail here as well.
  EXPECT_EQ(ReadText(oneCsv), ReadText(manyCsv));
  for (int match = 1; match <= 6; ++match) {
    // The newline in front ties the text to the start of a line, so a "match 1: level " in the
    // middle of another line does not count.
    EXPECT_NE(one.out.find("\nmatch " + std::to_string(match) + ": level "), std::string::npos) << match;
  }
  EXPECT_NE(one.out.find("\nby role "), std::string::npos);
  const std::string csv = ReadText(oneCsv);
  // rfind with position 0 tests only the start of the text. The first row must follow the header
  // directly, with match 1 and seed 5.
  EXPECT_EQ(csv.rfind(std::string(autopilot::STATS_CSV_HEADER) + "\n1,5,", 0), 0u) << csv;
  // One header line and six match rows make seven newlines, the last row's included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7);
}

// The replay runs the autopilot beside the tape on controls of its own, so the match it plays
// comes from the tape alone: the same lines mean the autopilot reached the game only through
// the controls.
TEST_F(CommandLineTest, ARecordedMatchReplaysToTheSameLines) {
  const std::filesystem::path tape = dir / "match.tape";
  const Outcome recorded = Record(tape);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const Outcome replayed = Hidehunt({"--headless", "--replay", tape.string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, WithoutSummary(recorded.out));
  EXPECT_NE(replayed.out.find("\nmatch 1: level "), std::string::npos) << replayed.out;
  EXPECT_EQ(replayed.err, "");
}

TEST_F(CommandLineTest, TheIdlePlayerNeverTouchesTheControls) {
  const std::filesystem::path tape = dir / "idle.tape";
  const Outcome recorded = Record(tape, "idle");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  std::string error;
  const std::optional<engine::Tape> read = engine::ReadTape(tape, error);
  ASSERT_TRUE(read) << error;
  // Without enough frames the loop below would prove nothing, since an empty tape passes it.
  ASSERT_GT(read->frames.size(), 60u);
  for (const engine::TapeFrame& frame : read->frames) {
    ASSERT_EQ(frame.move, engine::Vector2(0));
    ASSERT_EQ(frame.look, engine::Vector2(0));
    ASSERT_EQ(frame.buttons, 0u);
  }
  EXPECT_EQ(Hidehunt({"--headless", "--replay", tape.string()}).out, WithoutSummary(recorded.out));
}

// No button at all, not the attack nor a booster: only the stick and the look.
TEST_F(CommandLineTest, TheWanderingPlayerWalksAndPressesNothing) {
  const std::filesystem::path tape = dir / "wander.tape";
  const Outcome recorded = Record(tape, "wander");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  std::string error;
  const std::optional<engine::Tape> read = engine::ReadTape(tape, error);
  ASSERT_TRUE(read) << error;
  // One frame with the stick moved is enough. Without this check a player that stood idle would
  // pass too.
  bool walked = false;
  for (const engine::TapeFrame& frame : read->frames) {
    ASSERT_EQ(frame.buttons, 0u);
    walked = walked || frame.move != engine::Vector2(0);
  }
  EXPECT_TRUE(walked);
  EXPECT_EQ(Hidehunt({"--headless", "--replay", tape.string()}).out, WithoutSummary(recorded.out));
}

TEST_F(CommandLineTest, ADamagedTapeIsRefusedInOneLine) {
  const std::filesystem::path tape = dir / "match.tape";
  ASSERT_EQ(Record(tape).status, 0);
  std::string text = ReadText(tape);
  // The newline and the space pin the match to the line of frame 100, not to a 100 inside some
  // other number.
  const size_t frame = text.find("\n100 ");
  ASSERT_NE(frame, std::string::npos);
  text.insert(frame + 1, "9");  // frame 9100 where frame 100 belongs
  WriteText(tape, text);
  const Outcome replayed = Hidehunt({"--headless", "--replay", tape.string()});
  EXPECT_EQ(replayed.status, 2);
  EXPECT_EQ(replayed.out, "");
  // The refusal has to start with the program's name and the tape's path and go on to the damaged
  // line.
  EXPECT_EQ(replayed.err.rfind("hidehunt: " + tape.string() + ": line ", 0), 0u) << replayed.err;
  EXPECT_EQ(std::count(replayed.err.begin(), replayed.err.end(), '\n'), 1) << replayed.err;
}

TEST_F(CommandLineTest, ATapeOfAnotherVersionIsRefused) {
  const std::filesystem::path tape = dir / "old.tape";
  // The tape is written through the game's own writer with an older game number, so the refusal
  // checked below is the one about the version and not one about the format.
  engine::TapeWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(tape, {{"game", "0.0.1"}, {"match", "1"}, {"seed", "1"}}, {}, error)) << error;
  writer.Frame({.seconds = 1.0f / 60, .screenWidth = 1920, .screenHeight = 1080});
  // The tape is closed before the child starts, because another process reads it from disk.
  writer.Close();
  const Outcome replayed = Hidehunt({"--headless", "--replay", tape.string()});
  EXPECT_EQ(replayed.status, 2);
  EXPECT_NE(replayed.err.find(tape.string() + ": recorded by hidehunt 0.0.1; this is hidehunt "), std::string::npos)
      << replayed.err;
}

TEST_F(CommandLineTest, BadCommandLinesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each row breaks one rule. Zero jobs falls outside the range, while two jobs is within it and
  // fails for want of a batch; a run limited by --frames is no batch either, and three matches are
  // too many for one tape.
  const Case cases[] = {
      {{"--headless", "--autoplay", "dance"}, "--autoplay plays in the style play, idle or wander, not 'dance'"},
      {{"--headless", "--autoplay", "--jobs", "0"}, "--jobs needs a number of processes from 1 to 256"},
      {{"--headless", "--jobs", "2"}, "--jobs needs a batch of matches"},
      {{"--headless", "--autoplay", "--frames", "10", "--stats", "x.csv"}, "--stats needs a batch of matches"},
      {{"--headless", "--autoplay", "--matches", "3", "--record", "x.tape"}, "--record keeps one match headless"},
      {{"--record", "x.tape"}, "--record keeps one match headless"},
      {{"--headless", "--replay", "x.tape", "--seed", "4"}, "--seed cannot be used with --replay"},
  };
  for (const Case& c : cases) {
    const Outcome run = Hidehunt(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace

#pragma once
// The game without a window, frame by frame at a fixed 1/60 s (or at a tape's frame lengths):
// what the headless runs print, and the taps a person makes on the screens around a match.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/match_report.h"
#include "core/types.h"

namespace engine {
class Engine;
}
namespace hh {
class LevelManager;
}

namespace autopilot {

inline constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;

// The current game state, or -1 before the game manager has one.
int CurrentState();

// What the driver saw of a match as it began and ended, to the game's own clock.
struct MatchFacts {
  int level = 0;         // the scene
  int displayLevel = 0;  // the player's level number
  hh::Role role = hh::Role::Human;
  float levelTime = 0;  // the match clock the player was given, in seconds
  float startTime = 0;
  float seconds = 0;  // from the start of the match to its end screen (or its abandonment)
  bool abandoned = false;
};

// Taps through the screens a person would: play in the lobby, decline the role offer, go on
// from the end screen. The report writes a line a match to `out`.
class ScreenDriver {
 public:
  explicit ScreenDriver(std::FILE* out);

  // After each frame; false when the run must stop with a failure.
  bool AfterFrame(bool stateChanged, int previousState);

  int matchesEnded() const { return reported_ + abandoned_; }
  // Each match that has begun, the last one possibly still running.
  const std::vector<MatchFacts>& matches() const { return matches_; }
  void PrintSummary() const { report_.PrintSummary(); }

 private:
  void BeginMatch(const hh::LevelManager& level);
  void EndMatch(bool abandoned);

  std::FILE* out_;
  MatchReport report_;
  float since_ = 0;
  int reported_ = 0;
  int abandoned_ = 0;
  std::vector<MatchFacts> matches_;
  bool inMatch_ = false;
};

// Where the controls come from each frame, and how long the frame is.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Before frame `frame` (counting from 1): the frame's length, or nothing when there are no
  // more frames to play.
  virtual std::optional<float> BeforeFrame(int64_t frame) = 0;
};

// Fixed 1/60 s frames for ever; the autopilot (if any) acts inside the frames.
class FixedFrames final : public FrameSource {
 public:
  std::optional<float> BeforeFrame(int64_t) override { return HEADLESS_FRAME_SECONDS; }
};

struct HeadlessLimits {
  int64_t frames = 0;  // 0: until `matches` have ended and the lobby is back
  int matches = 1;
};

// Runs frames from `source` into `engine`, printing each change of game state to `out`, and
// with a driver, the start line of each match. Non-zero when a level could not be loaded or a
// match could not be set up; the run ends there. Ends early, with 0, when the source runs dry.
int RunFrames(engine::Engine& engine, std::FILE* out, FrameSource& source, ScreenDriver* driver,
              const HeadlessLimits& limits);

}  // namespace autopilot

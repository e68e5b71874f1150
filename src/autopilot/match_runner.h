#pragma once
// One match of a headless batch: a fresh game (its own data dir, its own seed) booted as the
// program boots, played from the lobby to the lobby after its match, with everything it printed
// kept. A match depends on nothing but its plan, so a batch plays the same matches however many
// processes share it out, and a match's tape plays it again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "autopilot/autopilot_style.h"
#include "autopilot/batch_stats.h"
#include "engine/replay/controls_tape.h"

namespace engine {
class Engine;
}
namespace platform {
class Services;
}
namespace hh {
struct BootOptions;
}

namespace autopilot {

// What every match of a run shares.
struct GameSetup {
  std::filesystem::path contentDir;
  std::optional<int> level;  // a scene to play instead of the level order's
  int characters = 0;
  bool offline = false;
  std::string remoteConfigUrl;
  bool verbose = false;
};

struct MatchPlan {
  GameSetup setup;
  int index = 1;          // its number in the batch
  uint64_t seed = 1;      // the game's own seed (MatchSeed of the batch's)
  int displayLevel = 1;   // the player's level number
  Style style = Style::Play;
  std::filesystem::path dataDir;  // emptied, then the match's alone
  std::filesystem::path tape;     // its controls are recorded here as it plays; empty for none
};

struct MatchOutcome {
  int index = 0;
  int status = 0;  // 1 when the game could not boot, or a level could not be loaded or set up
  std::string transcript;
  std::optional<MatchRecord> record;  // when a match began
};

// Match 1 plays the batch's own seed; the others are spread from it by a large odd step, so the
// matches of different batches do not share seeds.
uint64_t MatchSeed(uint64_t batchSeed, int index);
// Match i is played by a player at level i: a batch walks the level order as a winner would.
inline int MatchDisplayLevel(int index) { return index; }

hh::BootOptions BootOptionsFor(const GameSetup& setup, const std::filesystem::path& dataDir, uint64_t seed);
// Boots `engine` as the program does: the game, then the start-up services; null when the main
// scene cannot be built (the log says why).
std::unique_ptr<platform::Services> BootGame(engine::Engine& engine, const hh::BootOptions& options, bool autoplay);

MatchOutcome PlayMatch(const MatchPlan& plan);

// Plays the match on the tape in `file` again, headless, in `dataDir` (emptied first), and
// checks that it reached the result lines recorded with it. Nothing, with `error` naming the
// file, when the tape cannot be played here (damaged, or from another version or content):
// exit status 2. `diverged` says whether a played tape ended elsewhere than recorded; a tape cut
// short (by a crash) is played as far as it goes, and has no result to compare.
struct ReplayOutcome {
  MatchOutcome match;
  bool diverged = false;
  bool cutShort = false;
  std::string note;  // what the player should know besides the transcript
};
std::optional<ReplayOutcome> ReplayTape(const std::filesystem::path& file, const std::filesystem::path& contentDir,
                                        const std::filesystem::path& dataDir, std::string& error);

// A hash of every file under the content dir (names and bytes), so a tape knows the content
// it was recorded with.
std::string ContentFingerprint(const std::filesystem::path& contentDir);

}  // namespace autopilot

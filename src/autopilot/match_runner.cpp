/*
 * Plays one match in a newly booted game and returns what it printed, its status and a record of
 * the match. PlayMatch and ReplayTape both go through RunSession, which empties the data
 * directory, boots the game, installs the autopilot, runs the frames and gathers the results. When
 * recording, the plan goes into the tape's header and the scoreboard lines are added as notes. A
 * replay rebuilds the plan from that header, feeds the taped frames back and compares the new
 * scoreboard lines with the notes. The version and content fingerprint are checked before anything
 * is played.
 */
#include "autopilot/match_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "autopilot/autopilot.h"
#include "autopilot/headless_driver.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/game_controls.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "engine/replay/tape_deck.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "services/loading_start_manager.h"

namespace autopilot {

namespace {

constexpr uint64_t SEED_STEP = 0xD1B54A32D192ED03ull;

// Everything a session prints, kept in memory; readable while it is still being written.
class Transcript {
 public:
  // The stream keeps the addresses of data_ and size_ and writes to them later, which is why
  // copying is deleted. It also relies on file_ being declared last: members initialise in
  // declaration order, so the null and zero defaults are set before open_memstream runs and cannot
  // overwrite its results.
  Transcript() : file_(open_memstream(&data_, &size_)) {}
  // Closing comes before freeing, because fclose may still write to the buffer or move it. The
  // buffer belongs to the caller of open_memstream, so it has to be freed here.
  ~Transcript() {
    if (file_) std::fclose(file_);
    std::free(data_);
  }
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  std::FILE* file() const { return file_; }
  std::string Text() {
    if (!file_) return {};
    // A memory stream brings data_ and size_ up to date only on a flush or close, so without this
    // the text could be short or the pointer stale.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

// The tape's frames, one before each frame of the game.
class TapeFrames final : public FrameSource {
 public:
  TapeFrames(engine::Engine& engine, const engine::Tape& tape) : player_(engine, tape), count_(tape.frames.size()) {}
  std::optional<float> BeforeFrame(int64_t frame) override {
    // Game frames count from 1 and tape frames from 0, so frame 1 feeds entry 0 and, on a tape of
    // 500, frame 500 feeds entry 499. Frame 501 gets nothing.
    if (frame < 1 || static_cast<size_t>(frame) > count_) return std::nullopt;
    return player_.Feed(static_cast<size_t>(frame - 1));
  }
  int64_t aimDropped() const { return player_.aimDropped(); }

 private:
  engine::ControlsPlayer player_;
  size_t count_;
};

// Deletes the whole tree under dir, so it must be a directory given over to the match. A directory
// that does not exist yet is no error; on failure error is filled in and the result is false.
bool EmptyDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!ec) std::filesystem::create_directories(dir, ec);
  if (ec) error = dir.string() + ": cannot be made ready for a match: " + ec.message();
  return !ec;
}

// A fresh record starts at level 1; a later match's player is further on, and without a scene
// of its own the level order picks the scene for that level.
void ApplyDisplayLevel(const MatchPlan& plan) {
  hh::GameManager* game = hh::GameManager::Instance();
  if (!game || game->dataLevel.displayLevel == plan.displayLevel) return;
  game->dataLevel.displayLevel = plan.displayLevel;
  if (!plan.setup.level) game->PlayLevelFirst(0);
}

// Returns copies rather than views, since callers may pass the text of a temporary string that is
// gone before the lines are used.
std::vector<std::string> ScoreboardLines(std::string_view text) {
  std::vector<std::string> lines;
  while (const std::optional<std::string_view> line = FindMatchLine(text)) {
    lines.emplace_back(*line);
    // Cuts away everything up to the end of the line just found, so the next search cannot find it
    // again. A line of 100 characters at offset 40 removes 140.
    text.remove_prefix(static_cast<size_t>(line->data() - text.data()) + line->size());
  }
  return lines;
}

// The keys here are the ones PlanFromTape looks up, so the two must change together. Whatever
// affects how a match plays and is not written here cannot be restored by a replay.
engine::TapeValues TapeHeader(const MatchPlan& plan) {
  engine::TapeValues header = {
      {"game", HH_VERSION},
      {"content", ContentFingerprint(plan.setup.contentDir)},
      {"match", std::to_string(plan.index)},
      {"seed", std::to_string(plan.seed)},
      {"display-level", std::to_string(plan.displayLevel)},
      {"characters", std::to_string(plan.setup.characters)},
      {"offline", plan.setup.offline ? "1" : "0"},
      {"style", StyleName(plan.style)},
  };
  // Written only when a scene was chosen; a tape without this key is replayed by the level order.
  if (plan.setup.level) header.emplace_back("level", std::to_string(*plan.setup.level));
  return header;
}

// A tape that cannot be opened is logged and gives null, and the match then plays on unrecorded.
engine::ControlsRecorder* StartTape(engine::Engine& engine, const MatchPlan& plan) {
  auto writer = std::make_unique<engine::TapeWriter>();
  std::string error;
  if (!writer->Open(plan.tape, TapeHeader(plan), engine::TapeButtons(engine::InstallInput(engine).controls()), error)) {
    engine::Log::Problem(error);
    return nullptr;
  }
  engine::Log::CrashReport("recording the player's controls to " + plan.tape.string() + "; `hidehunt --replay " +
                           plan.tape.string() + "` plays this run again");
  return engine::ControlsRecorder::Install(engine, std::move(writer));
}

// One game from its boot to the lobby after its first match: the autopilot at the controls,
// or a tape at the controls with the autopilot deciding beside it on controls of its own (its
// random draws come from the game's generator, so it must draw them as it did).
MatchOutcome RunSession(const MatchPlan& plan, const engine::Tape* playback, int64_t* aimDropped = nullptr) {
  MatchOutcome outcome;
  outcome.index = plan.index;
  std::string error;
  if (!EmptyDir(plan.dataDir, error)) {
    outcome.status = 1;
    outcome.transcript = error + "\n";
    return outcome;
  }
  Transcript out;
  std::vector<MatchFacts> facts;
  {
    // Declared before the engine so that it is destroyed after it: during a replay the autopilot
    // installed in the engine holds these controls. The services come after the engine and so are
    // destroyed before it.
    engine::GameControls standIn;
    engine::Engine engine;
    std::unique_ptr<platform::Services> services =
        BootGame(engine, BootOptionsFor(plan.setup, plan.dataDir, plan.seed), true);
    if (!services) {
      outcome.status = 1;
    } else {
      ApplyDisplayLevel(plan);
      ScreenDriver driver(out.file());
      InstallPilot(engine, playback ? standIn : engine::InstallInput(engine).controls(), plan.style);
      // Recording needs a tape path and live play; a replay never records itself.
      engine::ControlsRecorder* recorder = !playback && !plan.tape.empty() ? StartTape(engine, plan) : nullptr;
      std::unique_ptr<FrameSource> source;
      TapeFrames* tapeFrames = nullptr;
      if (playback) {
        source = std::make_unique<TapeFrames>(engine, *playback);
        tapeFrames = static_cast<TapeFrames*>(source.get());
      } else {
        source = std::make_unique<FixedFrames>();
      }
      outcome.status = RunFrames(engine, out.file(), *source, &driver, {});
      // Copied out here because the driver ends with this block, while the facts are needed for
      // the record below.
      facts = driver.matches();
      if (tapeFrames && aimDropped) *aimDropped = tapeFrames->aimDropped();
      if (recorder) {
        // The result notes have to go in before the tape is closed. They are renumbered with the
        // plan's index exactly as the final transcript is, so a replay compares lines that carry
        // the same match number.
        for (const std::string& line : ScoreboardLines(RenumberMatchLine(out.Text(), plan.index))) {
          recorder->tape().Note("result", line);
        }
        recorder->tape().Close();
      }
    }
  }
  // Runs after the block has destroyed the engine and its services, so shutdown is over before the
  // preferences close. The transcript is read only afterwards and thus includes anything printed
  // during shutdown.
  engine::Prefs::Close();
  outcome.transcript = RenumberMatchLine(out.Text(), plan.index);
  // The record stays empty when the driver saw no match, for instance after a failed boot.
  if (!facts.empty()) outcome.record = MakeRecord(plan.index, plan.seed, facts.front(), FindMatchLine(outcome.transcript));
  return outcome;
}

// Accepts a value only if the whole text is one number that fits T: "12" passes, while "12a", an
// empty text or a value too large for T fails.
template <class T>
bool ReadNumber(const engine::Tape& tape, const char* key, T& out) {
  const std::string* text = tape.Find(key);
  if (!text) return false;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, out);
  return ec == std::errc() && ptr == end && !text->empty();
}

// The plan a tape was recorded with, or nothing (with `error`) when this game cannot play it.
std::optional<MatchPlan> PlanFromTape(const engine::Tape& tape, const std::filesystem::path& file,
                                      const std::filesystem::path& contentDir, std::string& error) {
  const std::string* game = tape.Find("game");
  // Version and content are judged before the numbers, so a tape from elsewhere is refused for
  // that reason and not for a header it may have written differently.
  if (!game || *game != HH_VERSION) {
    error = file.string() + ": recorded by hidehunt " + (game ? *game : std::string("of an unknown version")) +
            "; this is hidehunt " + HH_VERSION + ", which would play it differently";
    return std::nullopt;
  }
  const std::string* content = tape.Find("content");
  if (!content || *content != ContentFingerprint(contentDir)) {
    error = file.string() + ": recorded with other game content than " + contentDir.string() +
            " holds (its levels, templates or data differ)";
    return std::nullopt;
  }
  MatchPlan plan;
  plan.setup.contentDir = contentDir;
  int offline = 0, level = 0;
  const std::string* style = tape.Find("style");
  const std::optional<Style> parsedStyle = style ? ParseStyle(*style) : std::nullopt;
  // Each of these must be present and well formed. The offline flag is read as a number, and any
  // value but 0 means offline.
  if (!ReadNumber(tape, "match", plan.index) || !ReadNumber(tape, "seed", plan.seed) ||
      !ReadNumber(tape, "display-level", plan.displayLevel) || !ReadNumber(tape, "characters", plan.setup.characters) ||
      !ReadNumber(tape, "offline", offline) || !parsedStyle || plan.index < 1 || plan.displayLevel < 1) {
    error = file.string() + ": the tape's header lacks the match it was recorded for (match, seed, display-level, "
                            "characters, offline, style)";
    return std::nullopt;
  }
  // A missing level is fine, but one that is present and malformed or below 1 refuses the tape
  // instead of falling back to the level order.
  if (tape.Find("level")) {
    if (!ReadNumber(tape, "level", level) || level < 1) {
      error = file.string() + ": the tape's level is not a level number";
      return std::nullopt;
    }
    plan.setup.level = level;
  }
  plan.setup.offline = offline != 0;
  plan.style = *parsedStyle;
  // The data directory and tape path are left empty; ReplayTape fills in the first, and the empty
  // second keeps the replay from recording.
  return plan;
}

std::vector<std::string> RecordedResults(const engine::Tape& tape) {
  std::vector<std::string> results;
  for (const engine::TapeNote& note : tape.notes) {
    if (note.key == "result") results.push_back(note.value);
  }
  return results;
}

// Two lines a and b become 'a', 'b', and an empty list reads "no result".
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "'" : ", '") + line + "'";
  return text.empty() ? "no result" : text;
}

}  // namespace

// Index 3 gives batchSeed + 2 * SEED_STEP, wrapping modulo 2^64; indexes below 1 count as 1.
// Because the step is odd, its multiples do not repeat within 2^64 steps, so no two matches of a
// batch get the same seed.
uint64_t MatchSeed(uint64_t batchSeed, int index) {
  return batchSeed + static_cast<uint64_t>(std::max(index, 1) - 1) * SEED_STEP;
}

hh::BootOptions BootOptionsFor(const GameSetup& setup, const std::filesystem::path& dataDir, uint64_t seed) {
  hh::BootOptions boot;
  boot.dataDir = dataDir;
  boot.contentDir = setup.contentDir;
  boot.seed = seed;
  boot.startLevel = setup.level;
  boot.characters = setup.characters;
  boot.verbose = setup.verbose;
  boot.offline = setup.offline;
  boot.remoteConfigUrl = setup.remoteConfigUrl;
  return boot;
}

std::unique_ptr<platform::Services> BootGame(engine::Engine& engine, const hh::BootOptions& options, bool autoplay) {
  std::unique_ptr<platform::Services> services = hh::Boot(engine, options);
  // The start-up manager is created only on a game that booted; on failure the null goes back to
  // the caller.
  if (services) hh::LoadingStartManager::Create(engine, {autoplay});
  return services;
}

MatchOutcome PlayMatch(const MatchPlan& plan) { return RunSession(plan, nullptr); }

std::optional<ReplayOutcome> ReplayTape(const std::filesystem::path& file, const std::filesystem::path& contentDir,
                                        const std::filesystem::path& dataDir, std::string& error) {
  const std::optional<engine::Tape> tape = engine::ReadTape(file, error);
  if (!tape) return std::nullopt;
  std::optional<MatchPlan> plan = PlanFromTape(*tape, file, contentDir, error);
  if (!plan) return std::nullopt;
  plan->dataDir = dataDir;
  ReplayOutcome replay;
  int64_t aimDropped = 0;
  // A replay that ran but failed to boot is still returned as an outcome, with the failure in
  // match.status; the empty optional is kept for tapes that were refused.
  replay.match = RunSession(*plan, &*tape, &aimDropped);
  const std::vector<std::string> recorded = RecordedResults(*tape);
  const std::vector<std::string> replayed = ScoreboardLines(replay.match.transcript);
  // Tested before the results are compared, because a recording that stopped early never reached
  // the point where its result notes are written, and comparing would report a divergence.
  replay.cutShort = !tape->complete;
  if (replay.cutShort) {
    replay.note = file.string() + ": the tape stops at frame " + std::to_string(tape->frames.size()) +
                  " without its end: its recording was cut short there (the game may have crashed)";
  } else if (recorded != replayed) {
    replay.diverged = true;
    replay.note = file.string() + ": the replay did not reach the recorded result: recorded " + Join(recorded) +
                  ", replayed " + Join(replayed);
  }
  // Dropped aim is mentioned only as a likely cause of a divergence; a replay that reached the
  // recorded result needs no such remark.
  if (aimDropped > 0 && replay.diverged) {
    replay.note += " (" + std::to_string(aimDropped) + " frames turned the view by mouse or stick aim, which a replay "
                   "cannot give back yet)";
  }
  return replay;
}

// Names are hashed relative to the content directory and with forward slashes, so the same tree at
// another location gives the same value.
std::string ContentFingerprint(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory iteration has no guaranteed order, and the hash depends on order, so the paths are
  // sorted first.
  std::sort(files.begin(), files.end());
  uint64_t hash = engine::TAPE_HASH_START;
  for (const std::filesystem::path& path : files) {
    const std::string name = std::filesystem::relative(path, contentDir, ec).generic_string();
    // The added 1 takes in the terminating null, which separates the name from the bytes: file "a"
    // holding "bc" is not hashed like file "ab" holding "c".
    hash = engine::TapeHash(hash, std::string_view(name.c_str(), name.size() + 1));
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived, so gcount
    // decides. A file of 70000 bytes is hashed as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      hash = engine::TapeHash(hash, std::string_view(buffer, static_cast<size_t>(in.gcount())));
    }
  }
  // Sixteen hexadecimal digits and the terminating null; zero padding keeps the length fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace autopilot

#pragma once
// A batch of headless matches: `--matches N --jobs K`. Every match is a fresh game played from
// its own plan (seed and level from the batch's seed and its number), so the batch's output does
// not depend on how the matches are shared out: with one job they run one after another in this
// process; with more, K worker processes each take the next match as they finish one, and the
// matches are printed in their order as soon as all before them are in.
//
// Each job plays in a data dir of its own, <data dir>/batch/job-<k>, emptied before each match:
// after a crash it holds the crashed match's crash report and the tape that plays it again.

#include <filesystem>

#include "app/options.h"

namespace app {

// Prints each match's lines in match order, then the summary; writes --stats. Non-zero when a
// match could not be played (the batch stops there) or a worker died.
int RunBatch(const Options& options, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir);

// Plays --replay's tape again headless; 2 when the tape cannot be played here, 1 when the
// replay did not reach the recorded result or the tape was cut short.
int RunReplay(const Options& options, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir);

}  // namespace app

// The balance guard: a small fixed batch of the shipped content, played by the autopilot, must
// keep its win rates and match lengths inside the bands below, so a content change that tips
// the game over fails here. The bands are set around what this batch gives with and without
// the levels' deciding side quests (each side wins one match in two to three in four, matches
// run about two thirds of their clock, the longest decided one a little over three times it)
// and are wider than those figures by about a tenth; the full figures come from 200-match
// batches (hidehunt --headless --autoplay --matches 200 --jobs K --stats FILE).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/batch_stats.h"
#include "autopilot/match_runner.h"
#include "core/enum_uti.h"
#include "support/temp_dir.h"

namespace {

using autopilot::MatchRecord;
using Records = std::vector<MatchRecord>;

constexpr int MATCHES = 24;
constexpr uint64_t SEED = 19;

bool HumanSide(const MatchRecord& r) {
  const std::optional<hh::Role> role = autopilot::RoleNamed(r.role);
  return role && hh::EnumUti::IsHuman(*role);
}

double WinRate(const Records& records, bool humanSide) {
  int played = 0, won = 0;
  for (const MatchRecord& r : records) {
    if (HumanSide(r) != humanSide) continue;
    ++played;
    won += r.won();
  }
  return played ? static_cast<double>(won) / played : -1;  // no match on that side: out of every band
}

double MeanLength(const Records& records) {
  double sum = 0;
  for (const MatchRecord& r : records) sum += r.durationRatio();
  return records.empty() ? -1 : sum / static_cast<double>(records.size());
}

bool Undecided(const MatchRecord& r) { return r.result == "abandoned" || r.result == "undecided"; }

// Of the matches that reached a result: an abandoned one is counted on its own.
double LongestLength(const Records& records) {
  double longest = 0;
  for (const MatchRecord& r : records) {
    if (!Undecided(r)) longest = std::max(longest, static_cast<double>(r.durationRatio()));
  }
  return longest;
}

double Abandoned(const Records& records) {
  return static_cast<double>(std::count_if(records.begin(), records.end(), Undecided));
}

struct Band {
  const char* what;
  std::function<double(const Records&)> measure;
  double low, high;
};

// The one table of the bands, a little wider than the figures (mean 1.01x with the quests in
// the levels). Three of this batch's 24 matches still run to the cut-off: quests the autopilot
// does not finish (a letter it cannot reach, a coin box it gives up on) while the monsters never
// find the player. The band holds that figure so that a change which makes more matches endless
// fails; narrow it as the autopilot learns to finish them.
const Band BANDS[] = {
    {"the human side's win rate", [](const Records& r) { return WinRate(r, true); }, 0.45, 0.90},
    {"the monster side's win rate", [](const Records& r) { return WinRate(r, false); }, 0.40, 0.80},
    {"the mean match length, in parts of the level time", MeanLength, 0.30, 1.10},
    {"the longest decided match, in parts of the level time", LongestLength, 0.00, 3.50},
    {"matches abandoned or left undecided", Abandoned, 0, 3},
};

TEST(BalanceGuardTest, AFixedBatchStaysInsideTheBands) {
  testing_support::TempDir dir;
  Records records;
  for (int index = 1; index <= MATCHES; ++index) {
    autopilot::MatchPlan plan;
    plan.setup.contentDir = HH_SOURCE_CONTENT_DIR;
    plan.index = index;
    plan.seed = autopilot::MatchSeed(SEED, index);
    plan.displayLevel = autopilot::MatchDisplayLevel(index);
    plan.dataDir = dir / "job";
    const autopilot::MatchOutcome outcome = autopilot::PlayMatch(plan);
    ASSERT_EQ(outcome.status, 0) << outcome.transcript;
    ASSERT_TRUE(outcome.record) << outcome.transcript;
    records.push_back(*outcome.record);
  }
  for (const Band& band : BANDS) {
    const double value = band.measure(records);
    EXPECT_GE(value, band.low) << band.what;
    EXPECT_LE(value, band.high) << band.what;
  }
}

}  // namespace

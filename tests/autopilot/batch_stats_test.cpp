// A batch's numbers: the scoreboard line is read field by field (and a line that is not one is
// left alone), a worker's match is renumbered to its place in the batch, and the summary's tables
// group and count the matches as the balance work reads them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/batch_stats.h"
#include "autopilot/headless_driver.h"

namespace {

using autopilot::MatchRecord;

TEST(BatchStatsTest, AScoreboardLineIsReadFieldByField) {
  MatchRecord record;
  ASSERT_TRUE(autopilot::ReadMatchLine(
      "match 3: level 12 role Kira quest Find objective done result win duration 24.0s gold 7 boosters 2 kills KiraClaws=3", record));
  EXPECT_EQ(record.level, 12);
  EXPECT_EQ(record.role, "Kira");
  EXPECT_EQ(record.quest, "Find");
  EXPECT_EQ(record.result, "win");
  EXPECT_EQ(record.gold, 7);
  EXPECT_EQ(record.boosters, 2);
}

TEST(BatchStatsTest, LinesThatAreNoScoreboardLineAreLeftAlone) {
  const char* lines[] = {
      "match on level 1 (display level 1): player Human; 4 characters",
      "match abandoned: undecided after 600 s",
      "frame 12: state LOBBY",
      "match 3: level 1 role Kira",                                                         // fields missing
      "match 3: level one role Kira quest 0 result win duration 2.0s gold 0 boosters 0",  // a word for a number
  };
  for (const char* line : lines) {
    MatchRecord record;
    record.role = "unchanged";
    EXPECT_FALSE(autopilot::ReadMatchLine(line, record)) << line;
    EXPECT_EQ(record.role, "unchanged") << line;
  }
}

TEST(BatchStatsTest, AWorkersFirstMatchTakesItsNumberInTheBatch) {
  const std::string text =
      "frame 1: state LOBBY\nmatch on level 3 (display level 7): player Human\n"
      "match 1: level 3 role Human quest Kill objective open result lose duration 9.0s gold 0 boosters 0 kills none\nframe 9: state LOBBY\n";
  const std::string renumbered = autopilot::RenumberMatchLine(text, 17);
  EXPECT_NE(renumbered.find("\nmatch 17: level 3 role Human"), std::string::npos) << renumbered;
  EXPECT_NE(renumbered.find("match on level 3"), std::string::npos);
  EXPECT_EQ(autopilot::FindMatchLine(renumbered)->substr(0, 10), "match 17: ");
}

TEST(BatchStatsTest, AnAbandonedMatchKeepsWhatTheDriverSaw) {
  autopilot::MatchFacts facts;
  facts.level = 5;
  facts.displayLevel = 9;
  facts.role = hh::Role::Rixa;
  facts.levelTime = 90;
  facts.seconds = 600;
  facts.abandoned = true;
  const MatchRecord record = autopilot::MakeRecord(9, 77, facts, std::nullopt);
  EXPECT_EQ(record.result, "abandoned");
  EXPECT_EQ(record.role, "Rixa");
  EXPECT_EQ(record.quest, "-");
  EXPECT_FLOAT_EQ(record.durationRatio(), 600.0f / 90);
  EXPECT_EQ(autopilot::CsvLine(record), "9,77,5,9,Rixa,-,abandoned,600.000,90.000,6.6667,0,0");
}

MatchRecord Record(int index, const char* role, int level, const char* result, float seconds, float levelTime, int gold) {
  MatchRecord r;
  r.index = index;
  r.role = role;
  r.level = level;
  r.quest = "0";
  r.result = result;
  r.seconds = seconds;
  r.levelTime = levelTime;
  r.gold = gold;
  return r;
}

std::string Summary(const std::vector<MatchRecord>& records) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  autopilot::PrintBatchSummary(out, records);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

// Roles in the game's order (Human before Kira, whatever came first), levels by number (2 before
// 10); the lengths are parts of each match's own clock; an abandoned match is counted in the
// tables, but not among the matches that ended.
TEST(BatchStatsTest, TheSummaryTablesGroupByRoleLevelAndQuest) {
  const std::vector<MatchRecord> records = {
      Record(1, "Kira", 10, "win", 45, 90, 10),  Record(2, "Human", 2, "lose", 30, 60, 0),
      Record(3, "Human", 10, "win", 60, 60, 4),  Record(4, "Human", 2, "abandoned", 600, 60, 0),
  };
  EXPECT_EQ(Summary(records),
            "summary: 3 matches, mean duration 45.0s, mean gold 4.7, Human win rate 0.50 (1/2), Kira win rate 1.00 (1/1); "
            "1 abandoned\n"
            "by role        matches  win rate  mean length  longest    gold\n"
            "  Human              3      0.33        3.83x   10.00x       4\n"
            "  Kira               1      1.00        0.50x    0.50x      10\n"
            "by level       matches  win rate  mean length  longest    gold\n"
            "  2                  2      0.00        5.25x   10.00x       0\n"
            "  10                 2      1.00        0.75x    1.00x      14\n"
            "by quest       matches  win rate  mean length  longest    gold\n"
            "  0                  4      0.50        3.00x   10.00x      14\n");
}

TEST(BatchStatsTest, AnEmptyBatchSaysSoInOneLine) {
  EXPECT_EQ(Summary({}), "summary: 0 matches, mean duration 0.0s, mean gold 0.0\n");
}

}  // namespace

#pragma once
// The numbers of a batch of headless matches: one record a match, the summary with its tables
// by the player's role, by level and by side quest, and the records as CSV for plotting.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace autopilot {

struct MatchFacts;

struct MatchRecord {
  int index = 0;  // the match's number in its batch, from 1
  uint64_t seed = 0;
  int level = 0;  // the scene
  int displayLevel = 0;
  std::string role;
  std::string quest;   // as the match line names it; "-" when the match had no line
  std::string result;  // "win", "lose", "undecided" or "abandoned"
  float seconds = 0;
  float levelTime = 0;  // the match clock the player was given
  int gold = 0;
  int boosters = 0;

  bool won() const { return result == "win"; }
  // The match's length in parts of its clock (0 for a match without a clock).
  float durationRatio() const { return levelTime > 0 ? seconds / levelTime : 0; }
};

// The role a record names, if it names one.
std::optional<hh::Role> RoleNamed(std::string_view name);

// The fields a scoreboard line gives ("match 3: level 1 role Kira quest Kill objective open result win duration
// 24.0s gold 2 boosters 0 kills ..."), over `record`; false when `line` is not such a line.
// Fields it does not know are passed over, so the line may grow.
bool ReadMatchLine(std::string_view line, MatchRecord& record);

// The record of a match from its scoreboard line (if it has one) and what the driver saw.
MatchRecord MakeRecord(int index, uint64_t seed, const MatchFacts& facts, std::optional<std::string_view> line);

// The first line of `text` that is a scoreboard line, if any.
std::optional<std::string_view> FindMatchLine(std::string_view text);

// "match 1: " at the start of a line of `text` becomes "match <index>: ".
std::string RenumberMatchLine(std::string text, int index);

// The summary line, then the tables: for each role, level and quest the matches, the win rate,
// the mean and the longest duration in parts of the level time, and the gold earned.
void PrintBatchSummary(std::FILE* out, const std::vector<MatchRecord>& records);

inline constexpr const char* STATS_CSV_HEADER =
    "match,seed,level,display_level,role,quest,result,duration_s,level_time_s,duration_ratio,gold,boosters";
std::string CsvLine(const MatchRecord& record);
// Writes the header and a line per record; false, with `error`, when the file cannot be written.
bool WriteStatsCsv(const std::string& file, const std::vector<MatchRecord>& records, std::string& error);

}  // namespace autopilot

/*
 * Turns the text and facts of headless matches into records, then into a printed summary and a CSV
 * file. FindMatchLine picks the scoreboard line out of a match's output, and MakeRecord starts
 * from what the driver saw and lets ReadMatchLine overwrite the fields that line carries.
 * PrintBatchSummary and WriteStatsCsv both work from the finished list of records and keep no
 * state between calls.
 */
#include "autopilot/batch_stats.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>

#include "autopilot/headless_driver.h"

namespace autopilot {

namespace {

constexpr std::string_view LINE_START = "match ";

// Succeeds if the entire text is one number: "24" passes, while "24.0s", " 24" and "" fail as
// integers. A false result can still leave `out` changed ("24.0s" stores 24 before the leftover is
// noticed), so callers pass a scratch value.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < line.size()) {
    // Without a further space find gives npos, which min cuts down to the line's end, so the last
    // word is kept. Runs of spaces yield no empty words.
    const size_t space = std::min(line.find(' ', start), line.size());
    if (space > start) words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// "match <n>: " and not "match on level ..." or "match abandoned: ...".
bool IsScoreboardLine(std::string_view line) {
  if (line.rfind(LINE_START, 0) != 0) return false;
  // The text between "match " and the first colon must be an integer. The prefix holds no colon,
  // so the colon lies at or after its end and the length below cannot wrap round.
  const size_t colon = line.find(':');
  int number = 0;
  return colon != std::string_view::npos && ParseWhole(line.substr(LINE_START.size(), colon - LINE_START.size()), number);
}

struct Tally {
  int matches = 0;
  int won = 0;
  // Sums the ratio of each match, so the table's mean weighs matches equally whatever their
  // clocks: ratios 0.5 and 1.0 give 0.75.
  double ratioSum = 0;
  float longest = 0;
  long gold = 0;

  void Add(const MatchRecord& record) {
    ++matches;
    won += record.won();
    ratioSum += record.durationRatio();
    longest = std::max(longest, record.durationRatio());
    gold += record.gold;
  }
};

// Numbers in their order, then words in theirs.
bool KeyBefore(const std::string& a, const std::string& b) {
  // Orders "2" before "10", and "10" before "Kill". Keys that parse to the same number, such as
  // "7" and "07", are equivalent and would share one group in the map.
  int x = 0, y = 0;
  const bool ax = ParseWhole(a, x), by = ParseWhole(b, y);
  if (ax && by) return x < y;
  if (ax != by) return ax;
  return a < b;
}

// The roles in the order of their numbers, the way the game lists them.
int RoleOrder(const std::string& name) {
  const std::optional<hh::Role> role = RoleNamed(name);
  // A name that is no role ranks one past the last role, so it sorts after the known ones.
  return role ? static_cast<int>(*role) : static_cast<int>(hh::Role::GiantToilet) + 1;
}

void PrintTable(std::FILE* out, const char* title, const std::vector<MatchRecord>& records,
                const std::function<std::string(const MatchRecord&)>& keyOf,
                const std::function<bool(const std::string&, const std::string&)>& before) {
  // Two keys fall into one group when `before` puts neither ahead of the other. A group comes into
  // being together with its first Add, so tally.matches is at least 1 in the divisions below.
  std::map<std::string, Tally, std::function<bool(const std::string&, const std::string&)>> groups(before);
  for (const MatchRecord& record : records) groups[keyOf(record)].Add(record);
  std::fprintf(out, "%-14s %7s %9s %12s %8s %7s\n", title, "matches", "win rate", "mean length", "longest", "gold");
  for (const auto& [key, tally] : groups) {
    std::fprintf(out, "  %-12s %7d %9.2f %11.2fx %7.2fx %7ld\n", key.c_str(), tally.matches,
                 static_cast<double>(tally.won) / tally.matches, tally.ratioSum / tally.matches,
                 static_cast<double>(tally.longest), tally.gold);
  }
}

// The line the scoreboard itself ends a run with, over the matches that came to an end.
void PrintSummaryLine(std::FILE* out, const std::vector<MatchRecord>& records) {
  int ended = 0, abandoned = 0;
  float seconds = 0;
  long gold = 0;
  std::map<int, std::pair<int, int>> byRole;  // role number -> (won, played)
  std::map<int, std::string> roleNames;
  for (const MatchRecord& record : records) {
    // Abandoned matches stay out of the means and role rates here, but the tables count them: one
    // win, one loss and one abandoned give 0.50 in this line and 0.33 in the table.
    if (record.result == "abandoned") {
      ++abandoned;
      continue;
    }
    ++ended;
    seconds += record.seconds;
    gold += record.gold;
    const int role = RoleOrder(record.role);
    roleNames[role] = record.role;
    byRole[role].first += record.won();
    ++byRole[role].second;
  }
  std::fprintf(out, "summary: %d matches, mean duration %.1fs, mean gold %.1f", ended, ended ? seconds / ended : 0.0f,
               ended ? static_cast<float>(gold) / ended : 0.0f);
  for (const auto& [role, tally] : byRole) {
    std::fprintf(out, ", %s win rate %.2f (%d/%d)", roleNames[role].c_str(),
                 static_cast<float>(tally.first) / static_cast<float>(tally.second), tally.first, tally.second);
  }
  if (abandoned) std::fprintf(out, "; %d abandoned", abandoned);
  std::fprintf(out, "\n");
}

}  // namespace

std::optional<hh::Role> RoleNamed(std::string_view name) {
  // Relies on the roles being numbered without gaps from 0 and on GiantToilet being the last; a
  // role added after it would not be found.
  for (int role = 0; role <= static_cast<int>(hh::Role::GiantToilet); ++role) {
    if (name == hh::RoleName(static_cast<hh::Role>(role))) return static_cast<hh::Role>(role);
  }
  return std::nullopt;
}

bool ReadMatchLine(std::string_view line, MatchRecord& record) {
  if (!IsScoreboardLine(line)) return false;
  const std::vector<std::string_view> words = Words(line.substr(line.find(':') + 1));
  // Fields are read into a copy, so a line rejected halfway leaves the caller's record as it was.
  MatchRecord read = record;
  int found = 0;
  // A known key takes the next word as its value and moves on two words; an unknown word moves on
  // one. In "quest Kill objective open result win", "objective" and "open" are passed over singly
  // and "result" is still met as a key. Writing the bound as i + 1 also copes with an empty list.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string_view key = words[i], value = words[i + 1];
    bool ok = true;
    if (key == "level") ok = ParseWhole(value, read.level);
    else if (key == "role") read.role = value;
    else if (key == "quest") read.quest = value;
    else if (key == "result") read.result = value;
    else if (key == "gold") ok = ParseWhole(value, read.gold);
    else if (key == "boosters") ok = ParseWhole(value, read.boosters);
    else continue;
    if (!ok) return false;
    ++found;
    ++i;
  }
  // Six is the number of keys recognised above, so a line cut short is refused.
  if (found < 6) return false;
  record = read;
  return true;
}

MatchRecord MakeRecord(int index, uint64_t seed, const MatchFacts& facts, std::optional<std::string_view> line) {
  MatchRecord record;
  record.index = index;
  record.seed = seed;
  record.level = facts.level;
  record.displayLevel = facts.displayLevel;
  record.role = hh::RoleName(facts.role);
  record.quest = "-";
  record.result = facts.abandoned ? "abandoned" : "undecided";
  record.seconds = facts.seconds;
  record.levelTime = facts.levelTime;
  // The line overrides level, role, quest, result, gold and boosters; the times and display level
  // stay the driver's. An abandoned match skips the line, which keeps its result "abandoned". If
  // the line is missing or refused, the result stays "undecided" and the quest "-".
  if (line && !facts.abandoned) ReadMatchLine(*line, record);
  return record;
}

// The view returned points into `text`, without the newline, so the text must outlive it.
std::optional<std::string_view> FindMatchLine(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (IsScoreboardLine(line)) return line;
    start = end + 1;
  }
  return std::nullopt;
}

std::string RenumberMatchLine(std::string text, int index) {
  const std::string first = "match 1: ";
  size_t at = text.rfind(first, 0) == 0 ? 0 : text.find("\n" + first);
  if (at == std::string::npos) return text;
  // A match further down was found by the newline before it, which has to stay. For index 12,
  // "a\nmatch 1: level 2" becomes "a\nmatch 12: level 2".
  if (text[at] == '\n') ++at;
  text.replace(at, first.size(), "match " + std::to_string(index) + ": ");
  return text;
}

void PrintBatchSummary(std::FILE* out, const std::vector<MatchRecord>& records) {
  PrintSummaryLine(out, records);
  if (records.empty()) return;
  // Ties are broken by name because unknown roles all share one rank; without that they would
  // merge into a single row.
  auto roleBefore = [](const std::string& a, const std::string& b) { return RoleOrder(a) < RoleOrder(b) || (RoleOrder(a) == RoleOrder(b) && a < b); };
  PrintTable(out, "by role", records, [](const MatchRecord& r) { return r.role; }, roleBefore);
  PrintTable(out, "by level", records, [](const MatchRecord& r) { return std::to_string(r.level); }, KeyBefore);
  PrintTable(out, "by quest", records, [](const MatchRecord& r) { return r.quest; }, KeyBefore);
  std::fflush(out);
}

std::string CsvLine(const MatchRecord& r) {
  char numbers[160];
  // The order of values here and below must follow the columns of STATS_CSV_HEADER. A match of 24
  // s on a 60 s clock with 2 gold and no boosters ends in "24.000,60.000,0.4000,2,0".
  std::snprintf(numbers, sizeof numbers, "%.3f,%.3f,%.4f,%d,%d", r.seconds, r.levelTime, r.durationRatio(), r.gold, r.boosters);
  return std::to_string(r.index) + "," + std::to_string(r.seed) + "," + std::to_string(r.level) + "," +
         std::to_string(r.displayLevel) + "," + r.role + "," + r.quest + "," + r.result + "," + numbers;
}

bool WriteStatsCsv(const std::string& file, const std::vector<MatchRecord>& records, std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  out << STATS_CSV_HEADER << "\n";
  for (const MatchRecord& record : records) out << CsvLine(record) << "\n";
  // Closing first flushes the buffer, so a write that fails at the very end also shows in the
  // check below, as does a file that never opened.
  out.close();
  if (!out) {
    error = file + ": the match records cannot be written";
    return false;
  }
  return true;
}

}  // namespace autopilot

// The bottom layers reach nothing above them: the engine and the platform stand for what a
// game engine and a phone supply and never see the game; the game's core framework is the
// bottom of the game code and sees only the engine. A file that includes past its layer fails
// here, with its line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCES = fs::path(HH_SOURCE_CONTENT_DIR).parent_path() / "src";

// Every `#include "folder/..."` of the files under `layer` whose folder is not in `allowed`.
std::vector<std::string> IncludesPast(const std::string& layer, const std::set<std::string>& allowed) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^/"]+)/)");
  std::vector<std::string> past;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCES / layer)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, include) && !allowed.count(match[1])) {
        past.push_back(fs::relative(entry.path(), SOURCES).string() + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return past;
}

TEST(Layering, EachBottomLayerIncludesOnlyItselfAndWhatLiesBelow) {
  const struct {
    const char* layer;
    std::set<std::string> allowed;
  } layers[] = {
      {"engine", {"engine"}},
      {"platform", {"platform", "engine"}},
      {"core", {"core", "engine"}},
  };
  for (const auto& l : layers) {
    ASSERT_TRUE(fs::is_directory(SOURCES / l.layer)) << SOURCES / l.layer;
    for (const std::string& line : IncludesPast(l.layer, l.allowed)) ADD_FAILURE() << line;
  }
}

}  // namespace

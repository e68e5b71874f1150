// Every level the game ships must be playable: it loads, its navigation mesh bakes, its spawn
// points stand on the mesh, every character finds a place 25 units from the others, and all it
// names exists. The level order may name only shipped levels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/level_validation.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path CONTENT = HH_SOURCE_CONTENT_DIR;

std::string Describe(const engine::LevelCheckReport& report) {
  std::string text = report.Summary() + "\n";
  for (const std::string& e : report.errors) text += "  " + e + "\n";
  return text;
}

class ShippedLevel : public testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, IsPlayable) {
  const engine::LevelCheckReport report = engine::CheckLevel(CONTENT, GetParam());
  EXPECT_TRUE(report.ok()) << Describe(report);
  EXPECT_GE(report.characters, 2) << "a match needs the player and someone to play against";
  if (report.listedSpawns < 0) {
    EXPECT_EQ(report.positionsFoundMin, report.characters) << Describe(report);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevel, testing::ValuesIn(engine::ListLevelKeys(CONTENT)),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ShippedLevels, AreEnoughForFixedLevelsAndGroupsAndTheOrderNamesOnlyThem) {
  EXPECT_GE(engine::ListLevelKeys(CONTENT).size(), 12u);
  for (const std::string& problem : engine::CheckLevelLoop(CONTENT)) ADD_FAILURE() << problem;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The committed levels are the generator's output: regenerating gives the same bytes, so a hand
// edit or a generator change without its output shows here.
TEST(ShippedLevels, AreWhatTheGeneratorMakes) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const testing_support::TempDir out;
  std::filesystem::copy_file(CONTENT / "levels" / "Main.json", out / "Main.json");
  const std::string generator = (CONTENT.parent_path() / "tools" / "levelgen" / "levelgen.py").string();
  const std::string command = "python3 '" + generator + "' --out '" + out.path().string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const std::string& key : engine::ListLevelKeys(CONTENT)) {
    EXPECT_EQ(ReadAll(out / (key + ".json")), ReadAll(CONTENT / "levels" / (key + ".json"))) << key << " differs";
  }
  EXPECT_EQ(ReadAll(out / "Main.json"), ReadAll(CONTENT / "levels" / "Main.json"));
}

}  // namespace

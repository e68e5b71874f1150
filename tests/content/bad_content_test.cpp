// Bad content and bad arguments, as a careless editor or a hostile user would give them: every
// one is refused with one message per fault that names the file, the object and the field and
// says what was expected; none crashes, hangs or leaves a save that breaks the next start.
//
// The inputs are the small files of tests/fixtures/bad_content (or, for depth, generated), read
// the way the game reads them: a level through the scene loader (and the validator, where the
// two must agree), a data table through its reader, a level in a running game, the command line
// through the real executable.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "characters/role_data.h"
#include "engine/assets/content.h"
#include "engine/assets/level_validation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "game/game_fixture.h"
#include "game/level_manager.h"
#include "support/temp_dir.h"
#include "weapons/weapon_data.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;
using testing_support::TempDir;

const fs::path FIXTURES = fs::path(HH_TEST_FIXTURES) / "bad_content";
const fs::path GAME_CONTENT = fs::path(HH_TEST_FIXTURES) / "game";

enum class Reader {
  Scene,         // content/levels/<file>: built by the loader
  WeaponRecord,  // content/data/weapons/<file>
  RoleTable,     // content/data/RoleData.json
  Game,          // the game boots on the test content with <file> as its Level1 (or --level <level>)
  CommandLine,   // hidehunt <arguments>
};

struct BadInput {
  const char* name = "";
  Reader reader = Reader::Scene;
  std::string file{};                       // under tests/fixtures/bad_content; generated files under levels/ too
  std::vector<std::string> expected{};      // one fragment per fault, each in its own message
  bool validatorAgrees = false;             // the validator reports the same words
  std::function<std::string()> generate{};  // the file's text, when it is too big to keep as a fixture
  std::string arguments{};                  // CommandLine: {data} {file} {content} are filled in
  int exitStatus = 0;                       // CommandLine
  std::string thenArguments{};              // CommandLine: a second start of the same data dir
  std::string thenExpected{};
  int startLevel = 1;                       // Game
};

// Objects inside each other through "children", `depth` of them.
std::string NestedChildren(int depth) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

std::string DeepLayer() {
  return "{\"objects\": [{\"name\": \"A\", \"layer\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}";
}

// How many of `lines` hold `fragment`.
long CountWith(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Where a test finds the game: next to the test binary's folder, as the build lays them out.
fs::path GameExecutable() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "hidehunt";
}

struct GameRun {
  int status = -1;
  std::string output;
};

GameRun RunGame(const std::string& arguments) {
  GameRun run;
  const std::string command = GameExecutable().string() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, read);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

const std::vector<BadInput> BAD_INPUTS = {
    // --- Types ---
    {.name = "ANameThatIsANumber", .reader = Reader::Scene, .file = "name_not_a_string.json",
     .expected = {"name_not_a_string.json: object 'Walls/GameObject', field 'name': expected a string, got 5"}},
    {.name = "AWeaponKindThatIsANumber", .reader = Reader::WeaponRecord, .file = "KindIsANumber.json",
     .expected = {"KindIsANumber.json: field 'kind': expected a string, got 3"}},
    // --- The validator's rules, kept by the game ---
    {.name = "TwoObjectsOfOneName", .reader = Reader::Scene, .file = "duplicate_names.json",
     .expected = {"duplicate_names.json: object 'Spots/Door', field 'name': another object at the same place has this name"},
     .validatorAgrees = true},
    {.name = "TwoLevelManagers", .reader = Reader::Scene, .file = "two_level_managers.json",
     .expected = {"two_level_managers.json: object 'Upstairs', field 'LevelManager': the level has more than one"},
     .validatorAgrees = true},
    // --- Depth ---
    {.name = "ChildrenSeventeenDeep", .reader = Reader::Scene, .file = "children_17_deep.json",
     .expected = {"field 'children': objects nested deeper than 16 levels; no level needs that many"},
     .validatorAgrees = true, .generate = [] { return NestedChildren(17); }},
    {.name = "ChildrenTenThousandDeep", .reader = Reader::Scene, .file = "children_10000_deep.json",
     .expected = {"children_10000_deep.json: lists and objects nested deeper than 64 levels"},
     .generate = [] { return NestedChildren(10000); }},
    {.name = "ALayerAHundredThousandListsDeep", .reader = Reader::Scene, .file = "deep_layer.json",
     .expected = {"deep_layer.json: lists and objects nested deeper than 64 levels"}, .generate = DeepLayer},
    // --- Ranges ---
    {.name = "AmountsPast32Bits", .reader = Reader::Scene, .file = "amount_past_32_bits.json",
     .expected = {"object 'LevelManager', field 'amount': expected a whole number from 0 to 200, got 4294967299",
                  "object 'LevelManager', field 'amount': expected a whole number from 0 to 200, got 2147483647"}},
    {.name = "AmountsPastAMatch", .reader = Reader::Scene, .file = "amounts_past_a_match.json",
     .expected = {"field 'characterProperty': the amounts add up to 300 characters; a match holds at most 200"}},
    {.name = "NegativeAndZeroSizes", .reader = Reader::Scene, .file = "negative_sizes.json",
     .expected = {"field 'levelTime': expected a number above 0 and at most 3600, got -5",
                  "field 'mapSize': expected a number above 0 and at most 10000, got 0",
                  "field 'minDistance': expected a number from 0 to 1000000, got -3"}},
    {.name = "APositionBeyondThePhysics", .reader = Reader::Scene, .file = "far_position.json",
     .expected = {"object 'Spawn', field 'position': expected [x, y, z] with each number from -100000 to 100000, "
                  "got [1e+30, 0, 0]"}},
    {.name = "FloatsPastAFloat", .reader = Reader::Scene, .file = "float_past_float.json",
     .expected = {"object 'Wall', field 'center': expected [x, y, z] with each number from -100000 to 100000, "
                  "got [0, 1e+300, 0]",
                  "object 'Light', field 'startWidth': expected a number from 0 to 1000000, got 1e+300"}},
    {.name = "ANumberPastADouble", .reader = Reader::Scene, .file = "number_past_double.json",
     .expected = {"number_past_double.json: not valid JSON (number overflow parsing '1e400')"}},
    {.name = "ARoleNumberPast32Bits", .reader = Reader::Scene, .file = "role_past_32_bits.json",
     .expected = {"field 'role': expected a whole number from -2147483648 to 2147483647, got 4294967296"}},
    {.name = "WeaponFiguresOutOfRange", .reader = Reader::WeaponRecord, .file = "OutOfRange.json",
     .expected = {"OutOfRange.json: field 'Damage': expected a number from 0 to 1000000, got -1",
                  "OutOfRange.json: field 'CooldownInterval': expected a number from 0 to 1000000, got -0.5",
                  "OutOfRange.json: field 'FOVAngle': expected a number from 0 to 360, got 720",
                  "OutOfRange.json: field 'RayCount': expected a whole number from 1 to 1000, got 2147483647"}},
    {.name = "ASpeedPastAFloat", .reader = Reader::RoleTable, .file = "RoleData.json",
     .expected = {"RoleData.json: role Human: field 'speed': expected a number from 0 to 100, got 1e+300"}},
    // --- A level that fails to load, a match that cannot be set up ---
    {.name = "ALevelWithABadFieldFailsToLoad", .reader = Reader::Game, .file = "negative_sizes.json",
     .expected = {"Level1.json: object 'LevelManager', field 'levelTime': expected a number above 0"}},
    {.name = "AMissingLevelFailsToLoad", .reader = Reader::Game,
     .expected = {"Level7.json: file is missing or cannot be read"}, .startLevel = 7},
    {.name = "AStartOffTheNavigationMesh", .reader = Reader::Game, .file = "off_mesh_start.json",
     .expected = {"characterPositions[0] (90000.000000, -90000.000000, 90000.000000) is not within 30 units of the "
                  "navigation mesh"}},
    // --- The command line ---
    {.name = "ADataDirThatIsAFile", .reader = Reader::CommandLine,
     .expected = {"hidehunt: the data dir cannot be used: ", ": exists and is not a folder"},
     .arguments = "--headless --frames 1 --data-dir {file}", .exitStatus = 2},
    {.name = "AnEmptyDataDir", .reader = Reader::CommandLine, .expected = {"hidehunt: --data-dir needs a value"},
     .arguments = "--headless --frames 1 --data-dir ''", .exitStatus = 2},
    {.name = "AScreenshotWithoutAWindow", .reader = Reader::CommandLine,
     .expected = {"--screenshot needs a window; it cannot be used with --headless"},
     .arguments = "--headless --screenshot {data}/shot.png --frames 2", .exitStatus = 2},
    {.name = "TooManyCharacters", .reader = Reader::CommandLine, .expected = {"--characters needs a number from 1 to 200"},
     .arguments = "--headless --autoplay --characters 201", .exitStatus = 2},
    {.name = "ALevelThatDoesNotExistIsNeverSaved", .reader = Reader::CommandLine,
     .expected = {"the level could not be loaded: ", "Level99999.json: file is missing"},
     .arguments = "--headless --autoplay --matches 3 --level 99999 --content {content} --data-dir {data}",
     .exitStatus = 1, .thenArguments = "--headless --frames 30 --content {content} --data-dir {data}",
     .thenExpected = "state LOBBY"},
    {.name = "AMatchThatCannotBeSetUpEndsTheRun", .reader = Reader::CommandLine, .file = "off_mesh_start.json",
     .expected = {"the match could not be set up: ", "Level1.json: characterPositions[0]"},
     .arguments = "--headless --autoplay --matches 3 --content {content} --data-dir {data}", .exitStatus = 1},
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadContent : public testing::TestWithParam<BadInput> {
 protected:
  // A content root holding the case's file where its reader looks for it.
  fs::path ContentWith(const BadInput& c) {
    const fs::path root = dir_ / "content";
    const bool game = c.reader == Reader::Game || c.reader == Reader::CommandLine;
    if (game) fs::copy(GAME_CONTENT, root, fs::copy_options::recursive);
    const fs::path folder = c.reader == Reader::WeaponRecord ? "data/weapons" : c.reader == Reader::RoleTable ? "data" : "levels";
    fs::create_directories(root / folder);
    if (c.file.empty()) return root;
    const fs::path target = root / folder / (game ? fs::path("Level1.json") : fs::path(c.file));
    if (c.generate) {
      std::ofstream(target) << c.generate();
    } else {
      fs::copy_file(FIXTURES / folder / c.file, target, fs::copy_options::overwrite_existing);
    }
    return root;
  }

  // Every message the case's reader gives, one a line.
  std::vector<std::string> Messages(const BadInput& c, const fs::path& root) {
    engine::LogCapture log;
    std::vector<std::string> messages;
    switch (c.reader) {
      case Reader::Scene: return SceneErrors(root, fs::path(c.file).stem().string());
      case Reader::WeaponRecord: {
        engine::Content::SetRoot(root);
        EXPECT_EQ(hh::WeaponDataLibrary::Find(fs::path(c.file).stem().string()), nullptr);
        break;
      }
      case Reader::RoleTable: hh::RoleData::LoadTable(root / "data" / c.file); break;
      case Reader::Game: return PlayGame(c, root);
      case Reader::CommandLine: break;
    }
    messages.insert(messages.end(), log.lines().begin(), log.lines().end());
    return messages;
  }

  // The loader's errors of a level, one each. The scene is built as a load builds it, so nothing
  // of a half-read level wakes.
  std::vector<std::string> SceneErrors(const fs::path& root, const std::string& key) {
    engine::Content::SetRoot(root);
    engine::Engine engine;
    std::string error;
    engine.scenes().SetSceneBuilder([&](engine::Scene& scene, const std::string& k, std::string& e) {
      const bool ok = engine::BuildSceneFromContent(engine, scene, k, e);
      error = e;
      return ok;
    });
    bool loaded = false;
    engine.scenes().LoadSceneAsync(key, [&](engine::Scene* scene) { loaded = scene != nullptr; });
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(loaded) << key;
    // Each error begins with the file; they are joined by "; ".
    std::vector<std::string> errors;
    const std::string file = engine::Content::LevelFile(key).string() + ": ";
    for (size_t at = error.find(file); at != std::string::npos;) {
      const size_t next = error.find("; " + file, at + 1);
      errors.push_back(error.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next == std::string::npos ? next : next + 2;
    }
    return errors;
  }

  // The game's last word on the level: why it did not load, or why its match cannot start. Either
  // is said once, and final: the game is not left loading, and play does not try again.
  std::vector<std::string> PlayGame(const BadInput& c, const fs::path& root) {
    engine::LogCapture log;
    GameFixture game([&](hh::BootOptions& o) {
      o.contentDir = root;
      o.startLevel = c.startLevel;
    });
    EXPECT_TRUE(game.booted);
    if (!game.booted) return {};
    game.Frames(30);
    std::string last;
    if (hh::LevelManager* level = game.game().CurrentLevelManager()) {
      for (int i = 0; i < 3; ++i) {
        game.game().StartCurrentLevel();
        game.Frames(10);
      }
      EXPECT_EQ(game.state(), hh::GameState::LOBBY) << "the match started";
      last = level->setUpError;
    } else {
      EXPECT_FALSE(game.game().IsLevelLoading) << "still loading: the failure must be final";
      last = game.game().levelLoadError;
    }
    EXPECT_EQ(log.Count("The level could not be loaded") + log.Count("The match cannot start"), 1);
    return {last};
  }

  TempDir dir_;
};

TEST_P(BadContent, IsRefusedWithOneMessagePerFaultNamingFileObjectAndField) {
  const BadInput& c = GetParam();
  const fs::path root = ContentWith(c);
  if (c.reader == Reader::CommandLine) {
    if (!fs::exists(GameExecutable())) GTEST_SKIP() << "the game is not built beside the tests";
    std::string arguments = c.arguments, thenArguments = c.thenArguments;
    for (std::string* a : {&arguments, &thenArguments}) {
      Replace(*a, "{data}", (dir_ / "data").string());
      Replace(*a, "{content}", root.string());
      Replace(*a, "{file}", (FIXTURES / "data" / "RoleData.json").string());
    }
    const GameRun run = RunGame(arguments);
    EXPECT_EQ(run.status, c.exitStatus) << run.output;
    for (const std::string& fragment : c.expected) EXPECT_NE(run.output.find(fragment), std::string::npos) << run.output;
    if (!thenArguments.empty()) {
      const GameRun then = RunGame(thenArguments);
      EXPECT_EQ(then.status, 0) << then.output;
      EXPECT_NE(then.output.find(c.thenExpected), std::string::npos) << then.output;
    }
    return;
  }
  const std::vector<std::string> messages = Messages(c, root);
  for (const std::string& fragment : c.expected) {
    EXPECT_EQ(CountWith(messages, fragment), 1) << "'" << fragment << "' in:\n" << Joined(messages);
  }
  if (c.reader == Reader::Scene) {
    EXPECT_EQ(messages.size(), c.expected.size()) << Joined(messages);  // one message per fault
  }
  if (c.validatorAgrees) {
    const engine::LevelCheckReport report = engine::CheckLevel(root, fs::path(c.file).stem().string());
    for (const std::string& fragment : c.expected) {
      EXPECT_EQ(CountWith(report.errors, fragment), 1) << "the validator says:\n" << Joined(report.errors);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, testing::ValuesIn(BAD_INPUTS),
                         [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace

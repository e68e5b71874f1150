// Checks the game's levels: every level under <content>/levels parses and loads, its navigation
// mesh bakes, its spawn points stand on the mesh, the random placer finds a place 25 units apart
// for every character, and everything it names exists; then the level order in Main.json.
//
//   hidehunt_validate [--content DIR] [--seeds N] [--time-bake] [LevelN ...]
//
// Prints one line per level and every problem found; exits 1 when there is any.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/level_validation.h"

namespace {

struct Arguments {
  std::filesystem::path content = HH_SOURCE_CONTENT_DIR;
  engine::LevelCheckOptions options;
  std::vector<std::string> keys;
  bool ok = true;
};

void Usage() {
  std::puts("usage: hidehunt_validate [--content DIR] [--seeds N] [--time-bake] [LevelN ...]");
}

Arguments Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      args.content = argv[++i];
    } else if (arg == "--seeds" && i + 1 < argc) {
      const int count = std::atoi(argv[++i]);
      if (count < 1) args.ok = false;
      args.options.seeds.clear();
      for (int s = 1; s <= count; ++s) args.options.seeds.push_back(static_cast<uint64_t>(s));
    } else if (arg == "--time-bake") {
      args.options.timeBake = true;
    } else if (arg.rfind("Level", 0) == 0) {
      args.keys.emplace_back(arg);
    } else {
      args.ok = false;
    }
  }
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args = Parse(argc, argv);
  if (!args.ok) {
    Usage();
    return 2;
  }
  if (args.keys.empty()) args.keys = engine::ListLevelKeys(args.content);
  if (args.keys.empty()) {
    std::fprintf(stderr, "%s: no level files (levels/LevelN.json)\n", args.content.string().c_str());
    return 1;
  }
  int problems = 0;
  for (const std::string& key : args.keys) {
    const engine::LevelCheckReport report = engine::CheckLevel(args.content, key, args.options);
    std::printf("%s\n", report.Summary().c_str());
    for (const std::string& e : report.errors) std::printf("  error: %s\n", e.c_str());
    if (!report.pendingTypes.empty()) {
      std::string types;
      for (const std::string& t : report.pendingTypes) types += (types.empty() ? "" : ", ") + t;
      std::printf("  not built yet (skipped by the loader): %s\n", types.c_str());
    }
    problems += static_cast<int>(report.errors.size());
  }
  for (const std::string& e : engine::CheckLevelLoop(args.content)) {
    std::printf("error: %s\n", e.c_str());
    ++problems;
  }
  std::printf("%zu levels, %d problems\n", args.keys.size(), problems);
  return problems ? 1 : 0;
}

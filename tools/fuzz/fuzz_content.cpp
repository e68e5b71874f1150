// Feeds mutated copies of the shipped content to the game's own readers: level scenes and the
// main scene through the scene loader, templates through the template builder, and every data
// table through its reader. A reader may refuse an input (that is its job); it must never crash,
// hang or let an exception out.
//
//   hidehunt_fuzz [--content DIR] [--runs N] [--seed S] [--timeout SECONDS] [--scratch DIR]
//
// The inputs are written into a scratch copy of the content before they are read, as the game
// reads files, so after a crash that copy holds the input that caused it (its path is printed
// first): `hidehunt --content <scratch>` replays it in the game. Exits 1 on an escaped exception
// or an input that took longer than the timeout, with that input kept beside the scratch copy.
//
// Built with -DHH_LIBFUZZER=ON by clang, the same readers are a libFuzzer target: the first byte
// of an input picks the file it replaces.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/role_data.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "fuzz/mutator.h"
#include "game/data_level.h"
#include "weapons/weapon_data.h"
#include "weapons/weapon_user_group.h"

namespace {

namespace fs = std::filesystem;

// Which reader a file of the content goes through.
enum class Kind { Scene, Template, RoleTable, AnimationTable, WeaponRecord, WeaponGroup, RectangleFOVTable, SavedLevel };

struct Sample {
  fs::path relative;  // under the content root; the saved level record has none of its own
  Kind kind;
  std::string text;
};

std::optional<Kind> KindOf(const fs::path& relative, const std::string& text) {
  const std::string folder = relative.parent_path().generic_string();
  if (folder == "levels") return Kind::Scene;
  if (folder == "templates") return Kind::Template;
  if (relative == "data/RoleData.json") return Kind::RoleTable;
  if (relative.filename() == "animation_controllers.json") return Kind::AnimationTable;
  if (folder != "data/weapons") return std::nullopt;  // a table with no reader here yet
  if (relative.stem() == "RectangleFOVData") return Kind::RectangleFOVTable;
  return text.find("\"WeaponUserGroup\"") != std::string::npos ? Kind::WeaponGroup : Kind::WeaponRecord;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<Sample> Corpus(const fs::path& content) {
  std::vector<Sample> samples;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const fs::path relative = fs::relative(entry.path(), content);
    std::string text = ReadText(entry.path());
    if (const std::optional<Kind> kind = KindOf(relative, text)) samples.push_back({relative, *kind, std::move(text)});
  }
  // Directory order differs between machines; the seed must not.
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.relative < b.relative; });
  samples.push_back({"", Kind::SavedLevel, hh::DataLevel{}.ToJson().dump()});
  return samples;
}

// The game's readers over a scratch copy of the content.
class Harness {
 public:
  Harness(const fs::path& content, fs::path scratch) : scratch_(std::move(scratch)) {
    fs::remove_all(scratch_);
    fs::copy(content, scratch_, fs::copy_options::recursive);
    engine::Content::SetRoot(scratch_);
    engine::InstallPhysics(engine_);
    engine::InstallNavigation(engine_);
    engine::RegisterContentTemplates(engine_);
  }

  const fs::path& scratch() const { return scratch_; }

  // Writes `text` where `sample`'s file is and reads it as the game would. Only an exception a
  // reader lets out leaves this.
  void Read(const Sample& sample, const std::string& text) {
    if (sample.kind == Kind::SavedLevel) return ReadSavedLevel(text);
    const fs::path file = scratch_ / sample.relative;
    WriteText(file, text);
    std::string error;
    switch (sample.kind) {
      case Kind::Scene: ReadScene(sample.relative.stem().string()); break;
      case Kind::Template: ReadTemplate(file); break;
      case Kind::RoleTable: hh::RoleData::LoadTable(file); break;
      case Kind::AnimationTable:
        engine::AnimatorControllers::Reset();
        engine::AnimatorControllers::Find("Default");
        break;
      case Kind::RectangleFOVTable: hh::ReadRectangleFOVTable(file); break;
      case Kind::WeaponRecord:
        if (const auto json = engine::ReadJsonFile(file, error)) hh::WeaponDataFromJson(*json, "Fuzzed", error, file.string());
        break;
      case Kind::WeaponGroup:
        if (const auto json = engine::ReadJsonFile(file, error)) {
          hh::WeaponUserGroup group;
          hh::WeaponUserGroup::FromJson(*json, engine_.templates(), group, error);
        }
        break;
      case Kind::SavedLevel: break;
    }
  }

  // Puts the shipped file back, so the next input changes one file only.
  void Restore(const Sample& sample) {
    if (!sample.relative.empty()) WriteText(scratch_ / sample.relative, sample.text);
  }

 private:
  // Builds the scene as a load does, then refuses it: the objects go without ever waking, so
  // the readers run and nothing bakes or simulates a mutated level.
  void ReadScene(const std::string& key) {
    engine_.scenes().SetSceneBuilder([this](engine::Scene& scene, const std::string& k, std::string& error) {
      engine::BuildSceneFromContent(engine_, scene, k, error);
      return false;
    });
    engine_.scenes().LoadSceneAsync(key, nullptr);
    engine_.Step(1.0f / 60.0f);
  }

  void ReadTemplate(const fs::path& file) {
    std::string error;
    const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
    if (!json) return;
    engine_.scenes().SetSceneBuilder([this, &json, &file](engine::Scene&, const std::string&, std::string& error) {
      engine::GameObject& root = engine_.CreateGameObject(file.stem().string());
      engine::BuildTemplateObject(engine_, root, *json, file.string(), error);
      return false;
    });
    engine_.scenes().LoadSceneAsync("Template", nullptr);
    engine_.Step(1.0f / 60.0f);
  }

  void ReadSavedLevel(const std::string& text) {
    std::string error;
    hh::DataLevel record;
    if (const auto json = engine::ParseJson(text, "DataLevel", error)) hh::DataLevel::FromJson(*json, record);
  }

  fs::path scratch_;
  engine::Engine engine_;
};

}  // namespace

#ifdef HH_LIBFUZZER

namespace {
std::vector<Sample>& Samples() {
  static std::vector<Sample> samples = Corpus(HH_SOURCE_CONTENT_DIR);
  return samples;
}
Harness& TheHarness() {
  static Harness harness(HH_SOURCE_CONTENT_DIR, fs::temp_directory_path() / ("hidehunt-libfuzzer-" + std::to_string(getpid())));
  return harness;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
  (void)quiet;
  const Sample& sample = Samples()[data[0] % Samples().size()];
  try {
    TheHarness().Read(sample, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hidehunt_fuzz: %s let out an exception: %s\n", sample.relative.string().c_str(), e.what());
    std::abort();
  }
  TheHarness().Restore(sample);
  return 0;
}

#else

namespace {

// --- The seeded run -----------------------------------------------------------------------------

// Every string of the corpus's documents, for mutations that swap one for another.
std::vector<std::string> Words(const std::vector<Sample>& samples) {
  std::vector<std::string> words;
  for (const Sample& sample : samples) {
    const engine::Json document = engine::Json::parse(sample.text, nullptr, false);
    std::vector<const engine::Json*> pending = {&document};
    while (!pending.empty()) {
      const engine::Json* node = pending.back();
      pending.pop_back();
      if (node->is_string()) words.push_back(node->get<std::string>());
      if (node->is_object()) {
        for (const auto& item : node->items()) words.push_back(item.key());
      }
      if (node->is_structured()) {
        for (const engine::Json& child : *node) pending.push_back(&child);
      }
    }
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

struct Arguments {
  fs::path content = HH_SOURCE_CONTENT_DIR;
  fs::path scratch = fs::temp_directory_path() / ("hidehunt-fuzz-" + std::to_string(getpid()));
  long runs = 2000;
  uint64_t seed = 1;
  unsigned timeout = 20;
};

std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--content" && hasValue) args.content = argv[++i];
    else if (arg == "--scratch" && hasValue) args.scratch = argv[++i];
    else if (arg == "--runs" && hasValue) args.runs = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--seed" && hasValue) args.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--timeout" && hasValue) args.timeout = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else return std::nullopt;
  }
  if (args.runs < 1 || args.timeout < 1) return std::nullopt;
  return args;
}

void OnTimeout(int) {
  static const char message[] = "hidehunt_fuzz: an input took longer than the timeout (a hang); it is in the scratch copy\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(1);
}

// Keeps an input that let an exception out, beside the scratch copy.
fs::path Keep(const fs::path& scratch, long run, const std::string& text) {
  const fs::path kept = scratch.parent_path() / (scratch.filename().string() + "-finding-" + std::to_string(run) + ".json");
  WriteText(kept, text);
  return kept;
}

int RunSeeded(const Arguments& args) {
  const std::vector<Sample> samples = Corpus(args.content);
  if (samples.size() < 2) {
    std::fprintf(stderr, "hidehunt_fuzz: no content under %s\n", args.content.string().c_str());
    return 1;
  }
  Harness harness(args.content, args.scratch);
  fuzz::Mutator mutator(args.seed, Words(samples));
  std::printf("hidehunt_fuzz: %ld inputs from %zu files, seed %llu; each input is read from %s\n", args.runs,
              samples.size(), static_cast<unsigned long long>(args.seed), harness.scratch().string().c_str());
  std::fflush(stdout);
  signal(SIGALRM, OnTimeout);
  int problems = 0;
  const engine::Log::Sink previous = engine::Log::SetSink([&problems](engine::LogLevel level, std::string_view) {
    problems += level == engine::LogLevel::Error;
  });
  for (long run = 0; run < args.runs; ++run) {
    const Sample& sample = samples[mutator.Below(samples.size())];
    const std::string input = mutator.Mutate(sample.text);
    alarm(args.timeout);
    try {
      harness.Read(sample, input);
    } catch (const std::exception& e) {
      engine::Log::SetSink(previous);
      std::fprintf(stderr, "hidehunt_fuzz: input %ld (%s) let out an exception: %s; kept as %s\n", run,
                   sample.relative.string().c_str(), e.what(), Keep(args.scratch, run, input).string().c_str());
      return 1;
    }
    alarm(0);
    harness.Restore(sample);
  }
  engine::Log::SetSink(previous);
  std::printf("hidehunt_fuzz: %ld inputs read: no crash, no escaped exception, no hang (%d problem lines logged)\n",
              args.runs, problems);
  fs::remove_all(args.scratch);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = Parse(argc, argv);
  if (!args) {
    std::fputs("usage: hidehunt_fuzz [--content DIR] [--runs N] [--seed S] [--timeout SECONDS] [--scratch DIR]\n", stderr);
    return 2;
  }
  return RunSeeded(*args);
}

#endif

// hidehunt: the command line, then the desktop window or the headless loop.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "autopilot/match_runner.h"
#include "app/batch.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/assets/data_dir.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "platform/services.h"
#include "presentation/view_rig.h"
#include "render/content_locator.h"
#include "render/desktop.h"
#include "services/ad_overlay.h"
#include "ui/hud/match_hud.h"
#include "ui/hud/match_prompts.h"

namespace {

constexpr float AUTOPLAY_PROMPT_SECONDS = 1.5f;  // how long the autopilot looks at a prompt

// A content dir given in the options wins; otherwise the search starts from the executable's own
// directory.
std::filesystem::path ContentDir(const app::Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  return render::LocateContent(render::ExecutableDir());
}

// The game in its window; where there is no display, the headless game with the autopilot.
int RunWindowed(engine::Engine& engine, const app::Options& options) {
  render::DesktopOptions desktop;
  desktop.screenshot = options.screenshot;
  desktop.frames = options.frames;
  desktop.fullscreen = options.fullscreen;
  desktop.autoplay = options.autoplay;
  hh::ViewRig::Create(engine);
  hh::MatchHud::Create(engine);
  hh::MatchPrompts& prompts = hh::MatchPrompts::Create(engine);
  hh::AdOverlay::Create(engine, options.autoplay);
  std::unique_ptr<autopilot::Autopilot> pilot;
  if (options.autoplay) {
    pilot = autopilot::MakePilot(engine::InstallInput(engine).controls(), options.style);
    prompts.autoConfirmSeconds = AUTOPLAY_PROMPT_SECONDS;
    // Captures `pilot` by reference, which holds because RunDesktop returns before pilot goes out
    // of scope.
    if (pilot) desktop.beforeFrame = [&pilot] { pilot->Tick(); };
  }
  const int status = render::RunDesktop(engine, desktop);
  // The fallback is only for a missing display. When a screenshot was asked for, even that status
  // is returned as it is, since RunHeadless takes no screenshot.
  if (status != render::DESKTOP_NO_DISPLAY || !options.screenshot.empty()) return status;
  std::fputs("hidehunt: no display; playing headless with the autopilot instead\n", stderr);
  // A copy, as the caller's options are const; the frame limit, match count and style carry over
  // unchanged.
  app::Options headless = options;
  headless.autoplay = true;
  return app::RunHeadless(engine, headless);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "hidehunt: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  // Help and version are answered before the data dir is resolved, so they work even where Resolve
  // would fail.
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("hidehunt %s\n", HH_VERSION);
    return 0;
  }

  std::optional<std::filesystem::path> dataDir = engine::DataDir::Resolve(options->dataDir, error);
  if (!dataDir) {
    std::fprintf(stderr, "hidehunt: %s\n", error.c_str());
    return 2;
  }
  // Checked before the other modes, so a replay wins over headless and autoplay, and no engine is
  // booted here for it.
  if (!options->replay.empty()) {
    if (!options->headless) std::fputs("hidehunt: a replay plays headless for now\n", stderr);
    return app::RunReplay(*options, *dataDir, ContentDir(*options));
  }
  // A frame limit rules out the batch: headless autoplay with 600 frames falls through to
  // RunHeadless in this process, while with 0 frames even a single match goes to RunBatch.
  if (options->headless && options->autoplay && options->frames <= 0) {
    return app::RunBatch(*options, *dataDir, ContentDir(*options));
  }
  autopilot::GameSetup setup;
  setup.contentDir = ContentDir(*options);
  setup.level = options->level;
  setup.characters = options->characters;
  setup.offline = options->offline;
  setup.remoteConfigUrl = options->remoteConfigUrl;
  setup.verbose = options->verbose;

  int status = 0;
  {
    // The block ends the engine and its services before Prefs::Close runs. `services` is declared
    // later and so goes first, while the engine still exists.
    engine::Engine engine;
    auto services = autopilot::BootGame(engine, autopilot::BootOptionsFor(setup, *dataDir, options->seed), options->autoplay);
    if (!services) return 1;
    status = options->headless ? app::RunHeadless(engine, *options) : RunWindowed(engine, *options);
  }
  engine::Prefs::Close();
  return status;
}

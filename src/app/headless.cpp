/*
 * Runs the engine in fixed frames, printing to stdout, with a screen driver and the pilot attached
 * when autoplay is on.
 */
#include "app/headless.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "autopilot/headless_driver.h"
#include "engine/input/input_system.h"

namespace app {

int RunHeadless(engine::Engine& engine, const Options& options) {
  std::unique_ptr<autopilot::ScreenDriver> driver =
      options.autoplay ? std::make_unique<autopilot::ScreenDriver>(stdout) : nullptr;
  if (driver) autopilot::InstallPilot(engine, engine::InstallInput(engine).controls(), options.style);
  autopilot::FixedFrames frames;
  const int status = autopilot::RunFrames(engine, stdout, frames, driver.get(), {options.frames, std::max(options.matches, 1)});
  // Without autoplay there is no driver, and a failed run returns its status without a summary.
  if (status == 0 && driver) driver->PrintSummary();
  return status;
}

}  // namespace app

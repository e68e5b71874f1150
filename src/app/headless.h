#pragma once
// The game without a window: fixed 1/60 s frames as fast as the CPU allows.

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Runs `options.frames` frames, printing each change of game state to standard output.
int RunHeadless(engine::Engine& engine, const Options& options);

}  // namespace app

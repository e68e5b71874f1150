#pragma once
// The game without a window in one process: fixed 1/60 s frames as fast as the CPU allows, on
// the data dir the run was given. With --autoplay the lobby's play button is tapped, a role
// choice is declined, the end screens lead on to the next level's lobby, and the autopilot (in
// its style) plays the player's character, match after match.

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Runs `options.frames` frames, or with --autoplay until `options.matches` matches have ended
// (one when none is asked for). Prints each change of game state, and at the start of each
// match the roles and counts. Non-zero when a level could not be loaded or a match could not be
// set up; the run ends there.
int RunHeadless(engine::Engine& engine, const Options& options);

}  // namespace app

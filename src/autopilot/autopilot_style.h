#pragma once
// How the autopilot plays the player's character: to win (the usual), idle (it stands where it
// spawned and never presses anything), or wandering (it walks at random and never attacks). The
// idle player is nobody at the controls at all; the other two are the autopilot's own ways.

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Engine;
class GameControls;
}

namespace autopilot {

class Autopilot;

enum class Style { Play, Idle, Wander };

const char* StyleName(Style style);
std::optional<Style> ParseStyle(std::string_view name);

// The hands for `style` on `controls`: null for the idle player.
std::unique_ptr<Autopilot> MakePilot(engine::GameControls& controls, Style style);

// Puts the pilot for `style` on `controls` for the rest of the run, deciding once a frame among
// the engine's components (as the autopilot does headless). Nothing for the idle player.
void InstallPilot(engine::Engine& engine, engine::GameControls& controls, Style style);

}  // namespace autopilot

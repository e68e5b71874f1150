#pragma once
// A first in-match HUD, built in code from the UI toolkit: the level strip at the top (humans
// and monsters still alive either side of the match clock) and the player's health at the
// bottom left; the crosshairs belong to the control canvas. Every frame it reads the match from
// the game and level managers, when there are any, and shows itself only while a match is on.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

// What the HUD shows, read from the game in one go.
struct MatchHudReading {
  bool inMatch = false;
  int humans = 0;
  int monsters = 0;
  float secondsLeft = 0;
  bool hasPlayer = false;
  float health = 0;
  float maxHealth = 0;
  bool playerIsHuman = true;
};

// The match as the managers report it: in a match while the game is in its pre-start or
// in-game state (or, with no game manager, while the level has a player).
MatchHudReading ReadMatch();

// "m:ss", rounded up to the whole second, so the clock reads 0:00 only when time is up.
std::string ClockText(float seconds);
// The whole part of the health, never below 0 ("12" for 12.7).
std::string HealthText(float health);

class MatchHud : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 10;

  // A HUD canvas of its own in `engine`'s scene, kept across level loads.
  static MatchHud& Create(engine::Engine& engine);

  void Update() override;
  void Show(const MatchHudReading& reading);

  engine::Handle<engine::ui::Canvas> canvas;
  engine::Handle<engine::ui::Text> humansText;
  engine::Handle<engine::ui::Text> monstersText;
  engine::Handle<engine::ui::Text> clockText;
  engine::Handle<engine::ui::Image> healthFill;
  engine::Handle<engine::ui::Text> healthText;
  engine::Handle<engine::GameObject> healthBar;

 private:
  void Build();
};

}  // namespace hh

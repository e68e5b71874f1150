#pragma once
// The desktop's stand-in advert: while an ad has the full screen, a dark overlay over the whole
// window with the ad's kind and placement, a count-down, and a close button once it has played.
// A rewarded video closed early earns nothing, so its button only appears at the end. The game
// is paused (time scale 0) while the advert is up, as a phone's game is while an ad covers it,
// and resumes at the time scale it had.
//
// Creating the overlay puts the platform's services into desktop mode: ads wait for the close
// button (or Enter, or Escape) instead of closing by themselves, web links open in the desktop's
// browser and notifications also show on the desktop.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/time_freeze.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace hh {

class AdOverlay : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 1000;  // above every screen of the game

  // `closesByItself` (the autopilot at the window): ads close when they have played, as headless.
  static AdOverlay& Create(engine::Engine& engine, bool closesByItself = false);

  void LateUpdate() override;
  void OnDestroy() override;

  // The player pressed the close button.
  static void CloseAd();

  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::ui::Text> title;
  engine::Handle<engine::ui::Text> countdown;
  engine::Handle<engine::GameObject> closeButton;

 private:
  void Build();
  void ShowPanel(bool shown);

  TimeFreeze freeze_;
};

}  // namespace hh

#pragma once
// Until the lobby and result screens arrive, the few prompts a person needs to get through a run
// at the desktop: PLAY in the lobby, KEEP MY ROLE when a role is offered, CONTINUE after the
// result (each also on Enter, or the pad's A button through the Jump control), and RESUME while
// the match is paused. While a match is on, the mouse is captured for mouse look and the mouse
// buttons fire; a pause (Escape) or the window losing focus gives the mouse back.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace hh {

class MatchPrompts : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 20;

  // A canvas of its own, kept across level loads.
  static MatchPrompts& Create(engine::Engine& engine);

  void Update() override;

  // When not negative, a prompt that has shown this long confirms itself (the autopilot's runs).
  float autoConfirmSeconds = -1;

  // What the three prompts do.
  static void Play();
  static void KeepRole();
  static void Continue();
  static void Resume();

  engine::Handle<engine::GameObject> playPrompt;
  engine::Handle<engine::GameObject> rolePrompt;
  engine::Handle<engine::GameObject> continuePrompt;
  engine::Handle<engine::GameObject> pausePrompt;

 private:
  void Build();
  void UpdateMouseCapture(int state);

  bool mouseGivenBack_ = false;
  int lastState_ = -1;
  float stateSince_ = 0;
};

}  // namespace hh

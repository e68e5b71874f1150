#pragma once
// Keyboard and pad control of the screens. While a screen that takes the focus is open, the
// arrow keys (and the pad's d-pad or left stick) move a highlighted frame to the nearest button
// in that direction, Tab and Shift+Tab step through the buttons in reading order, Enter or Space
// (the pad's A) presses the one in the frame, and Esc (the pad's B or Start) goes back: the
// front-most screen's OnBackPressed. With nothing in the frame yet, Enter presses the screen's default
// button, so Enter in the lobby plays. Moving the mouse hides the frame until the next key.
//
// Only the buttons of the front-most screens count: those of every open screen down to and
// including the first modal one. A match's HUD takes no focus, so in a match the arrows, Space
// and Esc are the game's; the pause key (Esc, Start) with no such screen open runs
// onBackWithoutScreen (the match opens its pause screen there).

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine {
class Engine;
namespace ui {
class Image;
class Selectable;
}  // namespace ui
}  // namespace engine

namespace hh {

class UICanvas;

enum class NavigationMove { None, Up, Down, Left, Right, Next, Previous, Press, Back };

class FocusNavigator : public engine::Component {
 public:
  static constexpr float STICK_THRESHOLD = 0.6f;
  static constexpr float STICK_REPEAT_SECONDS = 0.28f;
  static constexpr float FRAME_MARGIN = 6;  // pixels around the focused button

  static FocusNavigator* Instance() { return instance_.Get(); }
  // The navigator and its frame, on a canvas of their own kept across level loads.
  static FocusNavigator& Create(engine::Engine& engine);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // What this frame's keys and pad ask for (one move a frame).
  NavigationMove ReadMove();
  void Apply(NavigationMove move);

  engine::ui::Selectable* focused() const;
  void SetFocus(engine::ui::Selectable* selectable);
  bool IsFrameShown() const { return frameShown_; }
  // The buttons the keys reach now, front-most screen first, each screen in reading order (a
  // list the navigator keeps: valid until the next call).
  const std::vector<engine::ui::Selectable*>& Focusables() const;

  std::function<void()> onBackWithoutScreen;

  // The candidate nearest to `from` in `direction` (screen space, y up); -1 when none lies
  // that way. Distance across the direction counts double, so the frame keeps to its row.
  static int Nearest(const engine::ui::UiRect& from, engine::Vector2 direction,
                     const std::vector<engine::ui::UiRect>& candidates);

 private:
  UICanvas* FrontScreen() const;
  static engine::ui::Selectable* DefaultOf(UICanvas& screen, const std::vector<engine::ui::Selectable*>& focusables);
  void Step(NavigationMove move, const std::vector<engine::ui::Selectable*>& focusables);
  void Press(engine::ui::Selectable& selectable);
  void PlaceFrame();

  static inline engine::Handle<FocusNavigator> instance_;
  engine::Handle<engine::ui::Selectable> focused_;
  engine::Handle<engine::ui::Image> frame_;
  bool frameShown_ = false;
  engine::Vector2 lastMouse_{0};
  float stickRepeatAt_ = 0;
  bool stickHeld_ = false;
  bool pauseKey_ = false;  // this frame's back came from the pause key
  // Lists refilled every frame, kept so that asking allocates nothing.
  mutable std::vector<UICanvas*> shown_;
  mutable std::vector<engine::ui::Selectable*> focusables_, own_;
};

}  // namespace hh

#pragma once
// The show and hide protocol every screen and popup follows. A screen is a root canvas with this
// component; the game states open and close it through the UI controller, never by itself.
//
// Opening marks it shown, brings it to the front of the screens' band (when isAutoSetSortingLayer),
// activates it and runs ActionOpen. Closing marks it hidden and runs ActionClose at once; the
// screen then fades out (it takes no pointer or key from that moment) and is deactivated, or
// destroyed when isDisableWhenClosed is off and isDestroyWhenClosed is on. Asking for the state
// a screen is already in only brings a shown screen to the front.
//
// Animations run on real time, so a screen opened over a paused game (time scale 0) still moves:
// opening fades the screen in and pops its panel from a little smaller; closing fades it out.
//
// For the keyboard and the pad, an open screen that takesFocus lends its buttons to the focus
// navigator; a modal one hides the buttons of the screens below it. Back (Esc, the pad's B)
// calls OnBackPressed on the front-most such screen.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Engine;
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace hh {

class UICanvas : public engine::Component {
 public:
  static constexpr float OPEN_SECONDS = 0.18f;
  static constexpr float CLOSE_SECONDS = 0.12f;
  static constexpr float PANEL_START_SCALE = 0.9f;

  bool isDestroyWhenClosed = false;
  bool isDisableWhenClosed = true;
  bool isAutoSetSortingLayer = true;
  std::function<void()> ActionOpen;
  std::function<void()> ActionClose;

  // Keyboard and pad.
  bool takesFocus = true;
  bool modal = true;
  // What Enter presses, and where the focus starts, while nothing has the focus yet.
  engine::Handle<engine::GameObject> defaultSelection;
  // The part that pops when the screen opens (a popup's card); none: only the fade.
  engine::Handle<engine::GameObject> animatedPanel;

  void Awake() override;
  void OnDestroy() override;

  bool IsShow() const { return isShow_; }
  engine::ui::RectTransform& Rect();
  engine::ui::Canvas* canvas() const;

  virtual void Show(bool isShown, bool isHideMain = true);
  virtual void OnBackPressed() { Show(false, true); }
  // Hidden at once, without ActionClose or animation: how a screen starts after it is built.
  void HideImmediately();
  // Still fading out after a close.
  bool IsClosing() const { return closing_; }

  // Every screen of `engine` that is shown, front-most first, into `out` (which keeps its
  // capacity: asking every frame allocates nothing).
  static void ShownScreens(const engine::Engine& engine, std::vector<UICanvas*>& out);
  static std::vector<UICanvas*> ShownScreens(const engine::Engine& engine);

 protected:
  // Screens override these to refresh themselves; the base does nothing.
  virtual void OnOpened() {}
  virtual void OnClosed() {}

 private:
  void Open();
  void Close();
  void FinishClose();
  void BringToFront();
  void Animate(float from, float to, float seconds, std::function<void()> done);
  engine::ui::CanvasGroup& Group();

  bool isShow_ = false;
  bool closing_ = false;
  engine::TweenId fade_;
  engine::TweenId pop_;
  engine::Handle<engine::ui::RectTransform> rect_;
};

// A popup: a screen over a dimmed background that closes it when tapped (btnBG).
class UICanvasPopup : public UICanvas {
 public:
  engine::Handle<engine::ui::Button> btnBG;

  // Makes the full-screen background button under everything built after it.
  void BuildBackground(bool closesOnTap = true);
};

// A root canvas at `sortingOrder` with the screen component T on it, kept across level loads and
// hidden until it is shown.
template <class T>
T& CreateScreen(engine::Engine& engine, const char* name, int sortingOrder);

engine::GameObject& CreateScreenRoot(engine::Engine& engine, const char* name, int sortingOrder);

template <class T>
T& CreateScreen(engine::Engine& engine, const char* name, int sortingOrder) {
  T& screen = CreateScreenRoot(engine, name, sortingOrder).template AddComponent<T>();
  screen.Build();
  screen.HideImmediately();
  return screen;
}

}  // namespace hh

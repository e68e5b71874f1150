/*
 * Lets the keyboard and game pad drive the UI by turning input into one move per frame and
 * applying it to the screens shown. Update reads the move and Apply sends it to the front screen
 * as a back step, a press or a change of focus. The controls that can be reached are collected
 * afresh for each move, so focus never relies on an old list. LateUpdate then draws the frame
 * around the focused control. Mouse movement hides the frame but keeps the focus.
 */
#include "ui/framework/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "ui/framework/ui_canvas.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Key;
using engine::Vector2;
using engine::ui::Selectable;
using engine::ui::UiRect;

// The pad's buttons, as the game controller reports them.
constexpr int PAD_A = 0, PAD_B = 1, PAD_START = 6, PAD_UP = 11, PAD_DOWN = 12, PAD_LEFT = 13, PAD_RIGHT = 14;
constexpr int PAD_LEFT_X = 0, PAD_LEFT_Y = 1;

bool Down(Key key) { return engine::Input::GetKeyDown(key); }
bool PadDown(int button) { return engine::Input::GetGamepadButtonDown(button); }

UiRect RectOf(const Selectable& selectable) { return engine::ui::RectOf(selectable.gameObject()).ScreenRect(); }

bool IsBackground(const Selectable& selectable, const UICanvas& screen) {
  const auto* popup = dynamic_cast<const UICanvasPopup*>(&screen);
  // A popup's background button is left out of key navigation; Back serves to leave the screen
  // instead.
  return popup && popup->btnBG.Get() == &selectable;
}

// Reading order: top to bottom, then left to right (rows within a few units count as one).
void SortReadingOrder(std::vector<Selectable*>& list) {
  std::stable_sort(list.begin(), list.end(), [](Selectable* a, Selectable* b) {
    const Vector2 ca = RectOf(*a).center(), cb = RectOf(*b).center();
    // Screen y grows upwards, so the larger y comes first.
    if (std::abs(ca.y - cb.y) > 8) return ca.y > cb.y;
    return ca.x < cb.x;
  });
}

}  // namespace

FocusNavigator& FocusNavigator::Create(engine::Engine& engine) {
  pictures::Register(engine::ui::InstallUi(engine).pictureLibrary());
  engine::GameObject& root = engine::ui::CreateCanvas(engine, "FocusFrame", ui_layers::FOCUS_FRAME);
  engine.DontDestroyOnLoad(root);
  auto& canvas = *root.GetComponent<engine::ui::Canvas>();
  canvas.scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;  // the frame is placed in pixels
  canvas.scaleFactor = 1;
  FocusNavigator& navigator = root.AddComponent<FocusNavigator>();
  engine::GameObject& frame = engine::ui::CreateElement(root, "Frame");
  // Anchored at the bottom-left corner, so PlaceFrame can write screen pixels straight into the
  // position.
  engine::ui::RectOf(frame).Place({0, 0}, {0, 0}, {10, 10}, {0, 0});
  auto& image = frame.AddComponent<engine::ui::Image>();
  image.sprite = pictures::FOCUS_FRAME;
  image.type = engine::ui::ImageType::Sliced;
  image.color = theme::FOCUS;
  // The frame lies over the focused control and must not take the mouse clicks meant for it.
  image.raycastTarget = false;
  frame.SetActive(false);
  navigator.frame_ = &image;
  return navigator;
}

void FocusNavigator::Awake() { instance_ = this; }

void FocusNavigator::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

Selectable* FocusNavigator::focused() const { return focused_.Get(); }

void FocusNavigator::SetFocus(Selectable* selectable) {
  focused_ = selectable;
  frameShown_ = selectable != nullptr;
}

void FocusNavigator::Update() {
  const Vector2 mouse = engine::Input::mousePosition();
  if (mouse != lastMouse_) frameShown_ = false;  // the mouse is in charge until the next key
  lastMouse_ = mouse;
  Apply(ReadMove());
}

NavigationMove FocusNavigator::ReadMove() {
  const bool shift = engine::Input::GetKey(Key::LeftShift) || engine::Input::GetKey(Key::RightShift);
  // Esc and the pad's Start are the pause key too (the Pause control, however it is bound).
  pauseKey_ = Down(Key::Escape) || PadDown(PAD_START) || engine::Input::controls().GetButtonDown(engine::control::PAUSE);
  // Tested first, so Back wins when several keys go down in the same frame. Apply later uses
  // pauseKey_ to tell the pause key from the pad's B.
  if (pauseKey_ || PadDown(PAD_B)) return NavigationMove::Back;
  if (Down(Key::Return) || Down(Key::KeypadEnter) || Down(Key::Space) || PadDown(PAD_A)) return NavigationMove::Press;
  if (Down(Key::Tab)) return shift ? NavigationMove::Previous : NavigationMove::Next;
  if (Down(Key::UpArrow) || PadDown(PAD_UP)) return NavigationMove::Up;
  if (Down(Key::DownArrow) || PadDown(PAD_DOWN)) return NavigationMove::Down;
  if (Down(Key::LeftArrow) || PadDown(PAD_LEFT)) return NavigationMove::Left;
  if (Down(Key::RightArrow) || PadDown(PAD_RIGHT)) return NavigationMove::Right;
  // The stick repeats while held over.
  const Vector2 stick(engine::Input::GetGamepadAxis(PAD_LEFT_X), -engine::Input::GetGamepadAxis(PAD_LEFT_Y));
  const float strength = std::max(std::abs(stick.x), std::abs(stick.y));
  // Letting the stick return to the middle clears the hold, so the next push acts at once without
  // waiting for the repeat time.
  if (strength < STICK_THRESHOLD) {
    stickHeld_ = false;
    return NavigationMove::None;
  }
  const float now = engine::Time::unscaledTime();
  if (stickHeld_ && now < stickRepeatAt_) return NavigationMove::None;
  stickHeld_ = true;
  // Unscaled time keeps the repeat going while the game is paused.
  stickRepeatAt_ = now + STICK_REPEAT_SECONDS;
  // The stronger axis decides: (0.9, 0.4) moves right, and an exact tie moves vertically.
  if (std::abs(stick.x) > std::abs(stick.y)) return stick.x > 0 ? NavigationMove::Right : NavigationMove::Left;
  return stick.y > 0 ? NavigationMove::Up : NavigationMove::Down;
}

UICanvas* FocusNavigator::FrontScreen() const {
  UICanvas::ShownScreens(gameObject().engine(), shown_);
  for (UICanvas* screen : shown_) {
    if (screen->takesFocus) return screen;
  }
  return nullptr;
}

// Collects the controls that keys can reach, screen by screen, with each screen's own controls in
// reading order. The result is a reused member buffer, so the returned reference holds new
// contents after the next call.
const std::vector<Selectable*>& FocusNavigator::Focusables() const {
  focusables_.clear();
  UICanvas::ShownScreens(gameObject().engine(), shown_);
  for (UICanvas* screen : shown_) {
    if (!screen->takesFocus) continue;
    own_.clear();
    screen->gameObject().GetComponentsInChildren(own_);
    // Drops controls that are disabled or inactive, along with scrollbars and the popup's
    // background.
    std::erase_if(own_, [screen](Selectable* s) {
      return !s->interactable() || !s->isActiveAndEnabled() || dynamic_cast<engine::ui::Scrollbar*>(s) ||
             IsBackground(*s, *screen);
    });
    SortReadingOrder(own_);
    focusables_.insert(focusables_.end(), own_.begin(), own_.end());
    // A modal screen ends the list, so focus cannot move to the screens after it. Screens that
    // take no focus were skipped above and do not end it.
    if (screen->modal) break;
  }
  return focusables_;
}

// Prefers the screen's chosen control, but only if it is reachable now. Otherwise the first in
// reading order is used, or null when there is none.
Selectable* FocusNavigator::DefaultOf(UICanvas& screen, const std::vector<Selectable*>& focusables) {
  if (engine::GameObject* preferred = screen.defaultSelection.Get()) {
    for (Selectable* s : focusables) {
      if (&s->gameObject() == preferred) return s;
    }
  }
  return focusables.empty() ? nullptr : focusables.front();
}

void FocusNavigator::Apply(NavigationMove move) {
  if (move == NavigationMove::None) return;
  UICanvas* front = FrontScreen();
  if (!front) {
    // Only the pause key: in a match the pad's B is a skill.
    if (move == NavigationMove::Back && pauseKey_ && onBackWithoutScreen) onBackWithoutScreen();
    return;
  }
  if (move == NavigationMove::Back) {
    front->OnBackPressed();
    return;
  }
  const std::vector<Selectable*>& focusables = Focusables();
  Selectable* current = focused_.Get();
  // The focused control may have been disabled or covered by a modal screen since the last move,
  // so it is looked up again each time.
  const bool reachable = current && std::find(focusables.begin(), focusables.end(), current) != focusables.end();
  if (move == NavigationMove::Press) {
    Selectable* target = reachable ? current : DefaultOf(*front, focusables);
    if (!target) return;
    // Sets the focus without showing the frame, so a press right after mouse use does not bring it
    // up.
    focused_ = target;
    Press(*target);
    return;
  }
  if (!reachable) {
    // With the focus lost, the first direction key only lands on the default control and does not
    // step past it.
    SetFocus(DefaultOf(*front, focusables));
    return;
  }
  if (!frameShown_) {  // the first key after the mouse shows where the focus is
    frameShown_ = true;
    return;
  }
  Step(move, focusables);
}

// Expects the focused control to be in the list, as Apply has checked; this also means the list is
// not empty and the modulo below is valid.
void FocusNavigator::Step(NavigationMove move, const std::vector<Selectable*>& focusables) {
  Selectable* current = focused_.Get();
  const auto at = std::find(focusables.begin(), focusables.end(), current);
  const int index = static_cast<int>(at - focusables.begin());
  const int count = static_cast<int>(focusables.size());
  if (move == NavigationMove::Next || move == NavigationMove::Previous) {
    // Wraps at both ends: with 4 controls, Previous from index 0 gives (0 + 3) % 4 = 3. Adding
    // count - 1 avoids a negative remainder.
    const int next = (index + (move == NavigationMove::Next ? 1 : count - 1)) % count;
    SetFocus(focusables[static_cast<size_t>(next)]);
    return;
  }
  const Vector2 direction = move == NavigationMove::Up     ? Vector2(0, 1)
                            : move == NavigationMove::Down ? Vector2(0, -1)
                            : move == NavigationMove::Left ? Vector2(-1, 0)
                                                           : Vector2(1, 0);
  std::vector<UiRect> rects;
  // The current control keeps an entry, so an index into rects is also an index into focusables.
  for (Selectable* s : focusables) rects.push_back(s == current ? UiRect{-1e9f, -1e9f, 0, 0} : RectOf(*s));
  const int nearest = Nearest(RectOf(*current), direction, rects);
  if (nearest >= 0) SetFocus(focusables[static_cast<size_t>(nearest)]);
}

int FocusNavigator::Nearest(const UiRect& from, Vector2 direction, const std::vector<UiRect>& candidates) {
  const Vector2 origin = from.center();
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Vector2 offset = candidates[i].center() - origin;
    const float along = offset.x * direction.x + offset.y * direction.y;
    // Skips what lies behind or level with the origin; a candidate must be more than 1 unit ahead.
    if (along <= 1) continue;
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Sideways distance counts double, so a control straight ahead can beat a closer one off to
    // the side. Moving right, an offset of (180, 0) scores 180 and (100, 50) scores 100 + 2 * 50 =
    // 200, so the first wins. On equal scores the earlier candidate stays.
    const float score = along + 2 * across;
    if (best < 0 || score < bestScore) best = static_cast<int>(i), bestScore = score;
  }
  return best;
}

void FocusNavigator::Press(Selectable& selectable) {
  // Other kinds of selectable take the focus but do nothing when pressed.
  if (auto* button = dynamic_cast<engine::ui::Button*>(&selectable)) {
    button->Press();
  } else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(&selectable)) {
    toggle->SetIsOn(!toggle->isOn());
  }
}

// Runs after Update, so the frame follows a focus change in the same frame.
void FocusNavigator::LateUpdate() { PlaceFrame(); }

void FocusNavigator::PlaceFrame() {
  engine::ui::Image* frame = frame_.Get();
  if (!frame) return;
  Selectable* current = focused_.Get();
  // The focused control can vanish or the last screen close without a key press, so this is
  // checked every frame.
  const bool show = frameShown_ && current && current->isActiveAndEnabled() && FrontScreen();
  if (frame->gameObject().activeSelf() != show) frame->gameObject().SetActive(show);
  // With no frame to draw the canvas is off, so the UI has nothing of ours to lay out.
  if (engine::ui::Canvas* canvas = gameObject().GetComponent<engine::ui::Canvas>(); canvas && canvas->enabled() != show) {
    canvas->SetEnabled(show);
  }
  if (!show) return;
  const UiRect r = RectOf(*current);
  engine::ui::RectTransform& rect = engine::ui::RectOf(frame->gameObject());
  rect.anchoredPosition = {r.x - FRAME_MARGIN, r.y - FRAME_MARGIN};
  // The corner has moved out by one margin, so the size grows by two to leave the same gap on each
  // side.
  rect.sizeDelta = {r.width + 2 * FRAME_MARGIN, r.height + 2 * FRAME_MARGIN};
}

}  // namespace hh

/*
 * Runs the life of a screen: it registers on Awake, then moves between shown, closing and hidden
 * as Show is called. The shown flag changes at once, while the fade follows and FinishClose
 * deactivates or destroys the object at its end. Listeners run in the middle of opening and
 * closing and may destroy or reverse the screen, so the code holds a handle to itself and checks
 * it again after each of them. The shared registry of screens is what BringToFront uses to pick
 * sorting orders and what ShownScreens filters and sorts.
 */
#include "ui/framework/ui_canvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

// Every screen that exists, in the order they were made; the list is short (a few dozen).
std::vector<engine::Handle<UICanvas>>& Registry() {
  // Holds handles rather than pointers, so an entry whose screen is gone reads as null; readers
  // must test each one.
  static std::vector<engine::Handle<UICanvas>> screens;
  return screens;
}

int OrderOf(const UICanvas& screen) {
  const engine::ui::Canvas* canvas = screen.canvas();
  return canvas ? canvas->sortingOrder : 0;
}

}  // namespace

engine::GameObject& CreateScreenRoot(engine::Engine& engine, const char* name, int sortingOrder) {
  pictures::Register(engine::ui::InstallUi(engine).pictureLibrary());
  engine::GameObject& root = engine::ui::CreateCanvas(engine, name, sortingOrder);
  root.AddComponent<engine::ui::CanvasGroup>();
  engine.DontDestroyOnLoad(root);
  return root;
}

void UICanvas::Awake() {
  rect_ = &engine::ui::RectOf(gameObject());
  Registry().emplace_back(this);
}

void UICanvas::OnDestroy() {
  auto& screens = Registry();
  const engine::ObjectId self = GetInstanceId();
  // Drops this screen's entry and sweeps out any others that have already gone dead.
  std::erase_if(screens, [self](const engine::Handle<UICanvas>& h) { return !h || h.Id() == self; });
}

engine::ui::RectTransform& UICanvas::Rect() {
  // Fetched again when the handle is empty, so Rect() also works before Awake has run.
  if (!rect_) rect_ = &engine::ui::RectOf(gameObject());
  return *rect_;
}

engine::ui::Canvas* UICanvas::canvas() const { return gameObject().GetComponent<engine::ui::Canvas>(); }

engine::ui::CanvasGroup& UICanvas::Group() {
  engine::ui::CanvasGroup* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
  return group ? *group : gameObject().AddComponent<engine::ui::CanvasGroup>();
}

void UICanvas::Show(bool isShown, bool /*isHideMain*/) {
  if (isShown == isShow_) {
    if (isShow_ && isAutoSetSortingLayer) BringToFront();
    return;
  }
  if (isShown) {
    Open();
  } else {
    Close();
  }
}

void UICanvas::HideImmediately() {
  isShow_ = false;
  closing_ = false;
  gameObject().SetActive(false);
}

void UICanvas::Open() {
  // Clears the flag but remembers it, because the fade below depends on it: a screen reopened at
  // alpha 0.4 goes from 0.4 to 1, while one opened from hidden starts at 0.
  const bool wasClosing = std::exchange(closing_, false);
  isShow_ = true;
  if (isAutoSetSortingLayer) BringToFront();
  gameObject().SetActive(true);
  engine::ui::CanvasGroup& group = Group();
  group.interactable = true;
  group.blocksRaycasts = true;
  Animate(wasClosing ? group.alpha : 0.0f, 1.0f, OPEN_SECONDS, nullptr);
  if (engine::GameObject* panel = animatedPanel.Get()) {
    engine::TweenManager& tweens = gameObject().engine().tweens();
    // An earlier pop may still be running after a quick close and reopen; two tweens would fight
    // over the same scale.
    tweens.Kill(pop_);
    panel->transform().SetLocalScale(engine::Vector3(PANEL_START_SCALE, PANEL_START_SCALE, 1));
    pop_ = tweens.Scale(panel->transform(), engine::Vector3(1), OPEN_SECONDS).SetEase(engine::Ease::OutBack).SetUpdate(true).id();
  }
  // OnOpened may destroy this screen or close it again, so members are read afterwards only if the
  // handle still holds, and ActionOpen runs only if the screen is still shown.
  engine::Handle<UICanvas> self(this);
  OnOpened();
  if (self && isShow_ && ActionOpen) ActionOpen();
}

void UICanvas::Close() {
  // Both flags change before any listener runs, so a listener that asks IsShow() gets false, and
  // one that calls Show(true) really reopens the screen.
  isShow_ = false;
  closing_ = true;
  engine::ui::CanvasGroup& group = Group();
  group.interactable = false;
  group.blocksRaycasts = false;
  engine::Handle<UICanvas> self(this);
  OnClosed();
  if (self && !isShow_ && ActionClose) ActionClose();
  if (!self || isShow_) return;  // a listener destroyed or reopened it
  // The fade starts from the current alpha, so closing a half-opened screen does not jump to full.
  // The completion holds a handle and checks the flag again, since the screen may be gone or shown
  // by then.
  Animate(group.alpha, 0.0f, CLOSE_SECONDS, [self] {
    if (UICanvas* screen = self.Get(); screen && !screen->isShow_) screen->FinishClose();
  });
}

void UICanvas::FinishClose() {
  closing_ = false;
  // With both flags on, disabling wins and the object is kept; destroying needs
  // isDisableWhenClosed to be off.
  if (!isDisableWhenClosed && isDestroyWhenClosed) {
    gameObject().engine().Destroy(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

void UICanvas::Animate(float from, float to, float seconds, std::function<void()> done) {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // One fade at a time: killing the old one keeps a fade-out from pulling alpha down during a
  // reopening, and keeps its completion from hiding the screen.
  tweens.Kill(fade_);
  engine::Handle<engine::ui::CanvasGroup> group(&Group());
  group->alpha = from;
  engine::Tween& tween = tweens.Float(GetInstanceId(), from, to, seconds, [group](float alpha) {
    if (engine::ui::CanvasGroup* g = group.Get()) g->alpha = alpha;
  });
  tween.SetEase(engine::Ease::OutQuad).SetUpdate(true);
  if (done) tween.OnComplete(std::move(done));
  fade_ = tween.id();
}

void UICanvas::BringToFront() {
  engine::ui::Canvas* own = canvas();
  if (!own) return;
  std::vector<UICanvas*> band;
  for (const auto& handle : Registry()) {
    UICanvas* other = handle.Get();
    // Only other shown screens that share the band count; one that is fading out has already given
    // up its place.
    if (!other || other == this || !other->isAutoSetSortingLayer || !other->isShow_) continue;
    if (&other->gameObject().engine() == &gameObject().engine()) band.push_back(other);
  }
  // Starts one below the band, so the first screen gets 100. With others at 100 and 103 this one
  // gets 104.
  int top = ui_layers::SCREENS_FIRST - 1;
  for (UICanvas* other : band) top = std::max(top, OrderOf(*other));
  // Strictly less, so the highest order handed out is 799 and the fixed layers above the band stay
  // on top.
  if (top < ui_layers::SCREENS_LAST) {
    own->sortingOrder = top + 1;
    return;
  }
  // The band is used up: the open screens keep their order, packed from its start.
  std::stable_sort(band.begin(), band.end(), [](UICanvas* a, UICanvas* b) { return OrderOf(*a) < OrderOf(*b); });
  // With others at 100, 450 and 799, they become 100, 101 and 102, and this screen takes 103.
  int order = ui_layers::SCREENS_FIRST;
  for (UICanvas* other : band) other->canvas()->sortingOrder = order++;
  own->sortingOrder = order;
}

std::vector<UICanvas*> UICanvas::ShownScreens(const engine::Engine& engine) {
  std::vector<UICanvas*> shown;
  ShownScreens(engine, shown);
  return shown;
}

void UICanvas::ShownScreens(const engine::Engine& engine, std::vector<UICanvas*>& shown) {
  shown.clear();
  for (const auto& handle : Registry()) {
    UICanvas* screen = handle.Get();
    if (screen && screen->isShow_ && &screen->gameObject().engine() == &engine) shown.push_back(screen);
  }
  std::stable_sort(shown.begin(), shown.end(), [](UICanvas* a, UICanvas* b) {
    const engine::ui::Canvas* ca = a->canvas();
    const engine::ui::Canvas* cb = b->canvas();
    // Higher sorting order comes first; on a tie, the canvas enabled later counts as nearer the
    // front.
    if (OrderOf(*a) != OrderOf(*b)) return OrderOf(*a) > OrderOf(*b);
    return ca && cb && ca->enableSequence() > cb->enableSequence();
  });
}

void UICanvasPopup::BuildBackground(bool closesOnTap) {
  engine::GameObject& background = engine::ui::CreateElement(gameObject(), "BG");
  engine::ui::RectOf(background).Stretch();
  auto& image = background.AddComponent<engine::ui::Image>();
  image.color = theme::SCRIM;
  auto& button = background.AddComponent<engine::ui::Button>();
  // White tints leave the dimming unchanged while the pointer is over it or pressing it.
  button.colors.highlightedColor = engine::ui::Color::White();
  button.colors.pressedColor = engine::ui::Color::White();
  btnBG = &button;
  // Without closing on tap the button is still made and btnBG still set; it just has no listener
  // from here.
  if (!closesOnTap) return;
  engine::Handle<UICanvasPopup> self(this);
  // Goes through the virtual OnBackPressed, so a popup that overrides it treats a tap outside like
  // the Back key.
  button.onClick.Subscribe([self] {
    if (UICanvasPopup* popup = self.Get()) popup->OnBackPressed();
  });
}

}  // namespace hh

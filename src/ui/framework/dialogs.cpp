/*
 * Implements the shared message dialog and the waiting overlay, each reachable through a static
 * handle set in Awake and cleared in OnDestroy. Callers pass text to the dialog, which stays until
 * it is dismissed. The overlay is given text, a deadline and an action, and its Update turns the
 * spinner until Hide is called or the deadline passes. Both remain on the fixed layers they are
 * created with.
 */
#include "ui/framework/dialogs.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {
constexpr float SPIN_DEGREES_PER_SECOND = 300;
}

Dialog& Dialog::Create(engine::Engine& engine) {
  Dialog& dialog = CreateScreen<Dialog>(engine, "Dialog", ui_layers::DIALOG);
  dialog.isAutoSetSortingLayer = false;
  return dialog;
}

void Dialog::ShowMessage(const std::string& message) {
  engine::Log::Info("Dialog: " + message);
  // After the dialog is destroyed the handle yields null, and the message is just logged.
  if (Dialog* dialog = Instance()) dialog->ShowText(message);
}

void Dialog::Awake() {
  UICanvas::Awake();
  instance_ = this;
}

void Dialog::OnDestroy() {
  // Clears the handle only if it still points here, so a dialog created later keeps its
  // registration.
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void Dialog::Build() {
  BuildBackground();
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {900, 420}, theme::PANEL);
  animatedPanel = &card.gameObject();
  text = &widgets::Label(card.gameObject(), "Message", "", {0.5f, 1}, {0, -50}, {820, 200}, theme::HEADING_SIZE,
                         theme::TEXT);
  // The button's callback holds a handle instead of a raw pointer, so a press after the dialog is
  // gone does nothing.
  engine::Handle<Dialog> self(this);
  engine::ui::Button& ok = widgets::TextButton(card.gameObject(), "Ok", "OK", {0.5f, 0}, {0, 50}, {360, 110},
                                               widgets::ButtonStyle::Primary, [self] {
                                                 if (Dialog* dialog = self.Get()) dialog->OnBackPressed();
                                               });
  // Lets the keyboard and pad land on OK first.
  defaultSelection = &ok.gameObject();
}

void Dialog::ShowText(const std::string& message) {
  message_ = message;
  if (engine::ui::Text* t = text.Get()) t->text = message;
  UICanvas::Show(true, false);
}

WaitingOverlay& WaitingOverlay::Create(engine::Engine& engine) {
  WaitingOverlay& overlay = CreateScreen<WaitingOverlay>(engine, "WaitingOverlay", ui_layers::WAITING);
  overlay.isAutoSetSortingLayer = false;
  return overlay;
}

void WaitingOverlay::Awake() {
  UICanvas::Awake();
  instance_ = this;
}

void WaitingOverlay::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void WaitingOverlay::Build() {
  auto& scrim = widgets::Fill(gameObject(), "Scrim").AddComponent<engine::ui::Image>();
  scrim.color = theme::SCRIM;  // a raycast target: nothing below can be pressed meanwhile
  widgets::Picture(gameObject(), "Spinner", std::string(pictures::WHEEL), {0.5f, 0.5f}, {0, 40}, {140, 140},
                   theme::PRIMARY);
  text = &widgets::Label(gameObject(), "Text", "", {0.5f, 0.5f}, {0, -100}, {1200, 80}, theme::BODY_SIZE, theme::TEXT);
}

void WaitingOverlay::Show(const std::string& txt, std::function<void()> timeoutAction, float timeout) {
  if (engine::ui::Text* t = text.Get()) t->text = txt;
  timeoutAction_ = std::move(timeoutAction);
  // A second Show before the deadline replaces the text, the action and the deadline; the earlier
  // action is dropped without running.
  hideAt_ = engine::Time::unscaledTime() + timeout;
  UICanvas::Show(true, false);
}

void WaitingOverlay::Hide() {
  // Hiding early cancels the action, so a request that has been answered does not also report a
  // time-out.
  timeoutAction_ = nullptr;
  UICanvas::Show(false, false);
}

void WaitingOverlay::Update() {
  if (!IsShow()) return;
  spin_ += SPIN_DEGREES_PER_SECOND * engine::Time::unscaledDeltaTime();
  // The name must match the one given to the picture in Build.
  if (engine::Transform* spinner = transform().Find("Spinner")) spinner->SetLocalEulerAngles({0, 0, -spin_});
  if (engine::Time::unscaledTime() < hideAt_) return;
  // The action is taken out and the overlay hidden before the call, so an action that calls Show
  // again keeps its new action and deadline. Clearing afterwards would wipe them.
  std::function<void()> action = std::move(timeoutAction_);
  timeoutAction_ = nullptr;
  UICanvas::Show(false, false);
  if (action) action();
}

}  // namespace hh

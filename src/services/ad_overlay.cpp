/*
 * Mirrors the platform's ad screen each frame: it holds no ad state of its own, only handles to
 * the widgets it updates. Create builds the canvas once and hides the panel; from then on
 * LateUpdate reads the current ad, shows or hides the panel, holds or releases the time freeze and
 * rewrites the texts. The button and the keys both end in CloseAd, which asks the ad screen to
 * close, and the next LateUpdate that finds no ad hides the panel.
 */
#include "services/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "platform/services.h"
#include "engine/ui/button.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {

using engine::ui::Color;

const char* KindName(platform::AdFormat format) {
  return format == platform::AdFormat::Rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
}

}  // namespace

AdOverlay& AdOverlay::Create(engine::Engine& engine, bool closesByItself) {
  // Ads that close by themselves need desktop mode off, hence the negation.
  if (platform::Services::HasCurrent()) platform::Services::Current().EnableDesktop(!closesByItself);
  engine::GameObject& canvas = engine::ui::CreateCanvas(engine, "AdOverlay", SORTING_ORDER);
  engine.DontDestroyOnLoad(canvas);
  AdOverlay& overlay = canvas.AddComponent<AdOverlay>();
  overlay.Build();
  return overlay;
}

// The panel covers the window and takes every click, so nothing under the advert reacts.
void AdOverlay::Build() {
  engine::GameObject& root = engine::ui::CreateElement(gameObject(), "Panel");
  engine::ui::RectOf(root).Stretch();
  root.AddComponent<engine::ui::Image>().color = Color::FromRgba32(0x0B0F19F2);
  panel = &root;
  engine::ui::Image& card =
      widgets::Panel(root, "Card", {0.5f, 0.5f}, {0, 40}, {1100, 560}, Color::FromRgba32(0x24324AFF), "RoundedRect");
  engine::ui::Text& heading = widgets::FillLabel(card.gameObject(), "Title", "", 64, Color::FromRgba32(0xF2A93BFF));
  engine::ui::RectOf(heading.gameObject()).Place({0.5f, 1}, {0, -110}, {1000, 120}, {0.5f, 0.5f});
  title = &heading;
  engine::ui::Text& clock = widgets::FillLabel(card.gameObject(), "Countdown", "", 52, Color::White());
  engine::ui::RectOf(clock.gameObject()).Place({0.5f, 0.5f}, {0, -60}, {1000, 120}, {0.5f, 0.5f});
  countdown = &clock;
  // The button hangs on the panel and not on the card, so it sits in the window's corner and is
  // hidden along with the panel.
  closeButton = &widgets::TextButton(root, "Close", "CLOSE  X", {1, 1}, {-60, -60}, {300, 100},
                                     widgets::ButtonStyle::Primary, CloseAd)
                      .gameObject();
  ShowPanel(false);
}

void AdOverlay::CloseAd() {
  if (!platform::Services::HasCurrent()) return;
  platform::AdScreen& screen = platform::Services::Current().adScreen();
  // CanClose is asked again here, so Escape pressed during the count-down does nothing.
  if (screen.IsShowing() && screen.Showing()->CanClose()) screen.Close();
}

void AdOverlay::LateUpdate() {
  const platform::AdScreen* screen = platform::Services::HasCurrent() ? &platform::Services::Current().adScreen() : nullptr;
  const auto* showing = screen && screen->IsShowing() ? &*screen->Showing() : nullptr;
  ShowPanel(showing != nullptr);
  // This runs before the early return, so the frame that finds no ad also releases the freeze.
  freeze_.Hold(showing != nullptr);
  if (!showing) return;
  if (engine::ui::Text* t = title.Get()) t->text = std::string(KindName(showing->format)) + "\n<size=36>" + showing->placement + "</size>";
  // Rounding up keeps the count from showing 0 while time is left: 4.2 seconds reads 5, and 0.3
  // reads 1.
  const int seconds = static_cast<int>(std::ceil(showing->remainingSeconds));
  const bool rewarded = showing->format == platform::AdFormat::Rewarded;
  if (engine::ui::Text* t = countdown.Get()) {
    t->text = showing->CanClose() ? (rewarded ? "Reward earned!" : "Thanks for watching")
                                  : (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds);
  }
  // The button is switched only when its state differs from CanClose, so a new ad hides the button
  // the last one left visible.
  if (engine::GameObject* button = closeButton.Get(); button && button->activeSelf() != showing->CanClose()) {
    button->SetActive(showing->CanClose());
  }
  const bool closeKey = engine::Input::GetKeyDown(engine::Key::Return) || engine::Input::GetKeyDown(engine::Key::Escape);
  // Closing comes last because the lines above still read the ad through `showing`.
  if (closeKey) CloseAd();
}

void AdOverlay::ShowPanel(bool shown) {
  if (engine::GameObject* p = panel.Get(); p && p->activeSelf() != shown) p->SetActive(shown);
}

// An overlay destroyed while an ad is up must let go of the freeze, or the game would stay paused.
void AdOverlay::OnDestroy() { freeze_.Hold(false); }

}  // namespace hh

/*
 * Runs a five-second count-down in a panel on its own canvas and then calls the level manager's
 * ShowAdsInGame. Show resets the clock and reveals the panel, Update advances it frame by frame,
 * and both a finished and an abandoned count-down go through CancelShowInter, which clears
 * counting_ and hides the panel. Create returns the existing widget if there is one, so callers
 * share a single count-down.
 */
#include "services/inter_ingame.h"

#include <string>

#include "core/fsm.h"
#include "core/types.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {

engine::Handle<InterIngame> instance;

using engine::ui::Color;

bool InGame() {
  const GameManager* game = GameManager::Instance();
  // A missing manager or state controller counts as not in game, which makes Update cancel the
  // count-down.
  return game && game->GameStateController && game->GameStateController->CurrentGameState() == GameState::IN_GAME;
}

}  // namespace

InterIngame& InterIngame::Create(engine::Engine& engine) {
  if (InterIngame* existing = Instance()) return *existing;
  engine::GameObject& canvas = engine::ui::CreateCanvas(engine, "InterIngame", SORTING_ORDER);
  engine.DontDestroyOnLoad(canvas);
  InterIngame& widget = canvas.AddComponent<InterIngame>();
  instance = &widget;
  widget.Build();
  return widget;
}

InterIngame* InterIngame::Instance() { return instance.Get(); }

void InterIngame::OnDestroy() {
  if (instance == this) instance.Reset();
}

// A dark strip at the top of the screen: the text over a bar that fills.
void InterIngame::Build() {
  engine::ui::Image& back =
      widgets::Panel(gameObject(), "Panel", {0.5f, 1}, {0, -140}, {620, 120}, Color::FromRgba32(0x101820D8), "RoundedRect");
  panel_ = &back.gameObject();
  engine::ui::Image& bar = widgets::Panel(back.gameObject(), "Progress", {0.5f, 0}, {0, 14}, {560, 16},
                                          Color::FromRgba32(0xF2A93BFF), "");
  bar.type = engine::ui::ImageType::Filled;
  bar.fillMethod = engine::ui::FillMethod::Horizontal;
  bar.fillAmount = 0;
  progress = &bar;
  text = &widgets::FillLabel(back.gameObject(), "Text", "", 44, Color::White());
  SetWidgetShown(false);
}

void InterIngame::SetWidgetShown(bool shown) {
  // Only the child panel is switched; the canvas that carries this component stays active.
  if (engine::GameObject* panel = panel_.Get(); panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

void InterIngame::Show() {
  if (counting_) return;
  counting_ = true;
  elapsed_ = 0;
  shownFrame_ = engine::Time::frameCount();
  SetWidgetShown(true);
  if (engine::ui::Text* t = text.Get()) t->text = "Ads in " + std::to_string(static_cast<int>(DURATION)) + " seconds";
  if (engine::ui::Image* bar = progress.Get()) bar->fillAmount = 0;
}

void InterIngame::CancelShowInter() {
  counting_ = false;
  elapsed_ = 0;
  SetWidgetShown(false);
}

void InterIngame::Update() {
  if (!counting_ || shownFrame_ == engine::Time::frameCount()) return;
  // Checked before time is added, so a match left in the final frame cancels instead of asking for
  // an advert.
  if (!InGame()) return CancelShowInter();
  elapsed_ += engine::Time::deltaTime();
  if (engine::ui::Image* bar = progress.Get()) bar->fillAmount = elapsed_ / DURATION;
  // The cast cuts toward zero: at 0.02 seconds 4.98 gives 4, and at 4.2 seconds 0.8 gives 0. At
  // 5.3 the difference is -0.3, still 0; the test for negatives matters after a long frame, where
  // 6.5 gives -1.
  const int remaining = static_cast<int>(DURATION - elapsed_);
  if (engine::ui::Text* t = text.Get()) t->text = "Ad break in " + std::to_string(remaining < 0 ? 0 : remaining);
  if (elapsed_ <= DURATION) return;
  if (LevelManager* level = LevelManager::Instance()) {
    level->ShowAdsInGame();
  }
  CancelShowInter();  // ShowAdsInGame cancels too; without a level nothing else would
}

}  // namespace hh

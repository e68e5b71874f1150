/*
 * Lays out the pause card and the separate pause button, and routes their clicks. Pausing and
 * resuming are left to callbacks set from outside, leaving the match goes through the game
 * manager, and quitting only raises a static flag for others to read. The card makes itself the
 * shared instance in Awake and gives that up in OnDestroy.
 */
#include "ui/match/ui_pause_game.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/ui_setting.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {
using engine::Vector2;
using widgets::ButtonStyle;
constexpr Vector2 CENTRE{0.5f, 0.5f};
constexpr Vector2 BUTTON_SIZE{620, 110};
}  // namespace

void UIPauseGame::Awake() {
  UICanvas::Awake();
  instance_ = this;
}

void UIPauseGame::OnDestroy() {
  // If another pause screen has woken since, the handle already points to that one and must be
  // left alone.
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void UIPauseGame::Build() {
  BuildBackground(false);  // a stray tap beside the card must not resume the match
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {800, 860}, theme::PANEL);
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Label(c, "Title", "PAUSED", {0.5f, 1}, {0, -30}, {700, 110}, theme::TITLE_SIZE, theme::TEXT);
  engine::Handle<UIPauseGame> self(this);
  // Turns a method into a click handler. The inner lambda copies the handle and the method
  // pointer, so it stays valid after Build returns, and it does nothing once the screen is gone.
  auto call = [self](void (UIPauseGame::*method)()) {
    return [self, method] {
      if (UIPauseGame* pause = self.Get()) (pause->*method)();
    };
  };
  ResumeBtn = &widgets::TextButton(c, "Resume", "RESUME", CENTRE, {0, 200}, BUTTON_SIZE, ButtonStyle::Primary,
                                   call(&UIPauseGame::OnClickResume));
  SettingsBtn = &widgets::TextButton(c, "Settings", "SETTINGS", CENTRE, {0, 70}, BUTTON_SIZE, ButtonStyle::Secondary, [] {
    if (UISetting* settings = UISetting::Instance()) settings->Open();
  });
  widgets::TextButton(c, "Controls", "CONTROLS", CENTRE, {0, -60}, BUTTON_SIZE, ButtonStyle::Secondary, [] {
    screen::ButtonSound();
    if (UIControlsPage* page = UIControlsPage::Instance()) page->Show(true);
  });
  HomeBtn = &widgets::TextButton(c, "Home", "BACK TO LOBBY", CENTRE, {0, -190}, BUTTON_SIZE, ButtonStyle::Muted,
                                 call(&UIPauseGame::OnClickHome));
  QuitBtn = &widgets::TextButton(c, "Quit", "QUIT GAME", CENTRE, {0, -320}, BUTTON_SIZE, ButtonStyle::Danger,
                                 call(&UIPauseGame::OnClickQuit));
  defaultSelection = &ResumeBtn->gameObject();
}

void UIPauseGame::OnBackPressed() { OnClickResume(); }

void UIPauseGame::OnClickResume() {
  screen::ButtonSound();
  // Calling an empty std::function throws, hence the test. The screen does not hide itself here;
  // that is up to the callback.
  if (onResume) onResume();
}

void UIPauseGame::OnClickHome() {
  screen::ButtonSound();
  Show(false);
  screen::EndGameInterstitial("end_game_lose");
  if (GameManager* game = screen::Game()) game->QuitLevel();
}

void UIPauseGame::OnClickQuit() {
  screen::ButtonSound();
  // The flag is static, so it outlives this screen and stays set until ClearQuitRequest.
  quitRequested_ = true;
}

void PauseButton::Build() {
  takesFocus = false;
  engine::Handle<PauseButton> self(this);
  widgets::IconButton(gameObject(), "Pause", std::string(pictures::PAUSE), "", {1, 1}, {-380, -30}, {100, 100},
                      ButtonStyle::Muted, [self] {
                        PauseButton* button = self.Get();
                        // Looked up at each click, so onPause may be set or replaced after Build.
                        if (button && button->onPause) button->onPause();
                      });
}

}  // namespace hh

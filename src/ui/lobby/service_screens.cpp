/*
 * Builds the service screens in code and then polls the services, so a service never has to know
 * its screen. ServiceScreens::Create makes the four screens and, if needed, the rating service;
 * its Update then copies the consent, rating and offline state onto them each frame. Button
 * presses go the other way: they call the service, and the screen changes when a later Update sees
 * the new state. The loading overlay differs, as it is opened through OpenLoading and reads any
 * load error from the GameManager itself.
 */
#include "ui/lobby/service_screens.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_manager.h"
#include "services/loading_start_manager.h"
#include "services/popup_gdpr.h"
#include "services/popup_no_internet.h"
#include "services/popup_rate_game.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;
constexpr Vector2 CENTRE{0.5f, 0.5f};

// Runs every frame for most screens, so it calls Show just on a difference; a missing screen is
// passed over.
void Follow(UICanvas* screen, bool shown) {
  if (screen && screen->IsShow() != shown) screen->Show(shown);
}

}  // namespace

void ConsentScreen::Build() {
  isAutoSetSortingLayer = false;
  BuildBackground(false);
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {1400, 520}, theme::PANEL);
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Label(c, "Title", "YOUR DATA", {0.5f, 1}, {0, -30}, {1200, 90}, theme::HEADING_SIZE, theme::TEXT);
  engine::ui::Text& question = widgets::Label(
      c, "Question", "May our advertising partners use your data to show you ads that suit you? You can play either way.",
      {0.5f, 1}, {0, -140}, {1240, 160}, theme::BODY_SIZE, theme::TEXT_DIM);
  question.horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
  // The buttons hold a handle and not a plain pointer, so a click after the screen is gone finds
  // null and does nothing. The service is looked up through consent at the click, because Build
  // runs before ServiceScreens::Update has filled that field.
  engine::Handle<ConsentScreen> self(this);
  engine::ui::Button& agree = widgets::TextButton(c, "Agree", "AGREE", {0.5f, 0}, {-260, 60}, {440, 120},
                                                  ButtonStyle::Primary, [self] {
                                                    ConsentScreen* s = self.Get();
                                                    if (PopupGDPR* gdpr = s ? s->consent.Get() : nullptr) gdpr->OnClickAgree();
                                                  });
  widgets::TextButton(c, "NoAgree", "NO, THANKS", {0.5f, 0}, {260, 60}, {440, 120}, ButtonStyle::Muted, [self] {
    ConsentScreen* s = self.Get();
    if (PopupGDPR* gdpr = s ? s->consent.Get() : nullptr) gdpr->OnClikNoAgree();
  });
  defaultSelection = &agree.gameObject();
}

void RateGameScreen::Build() {
  BuildBackground(false);
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {1200, 620}, theme::PANEL);
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Label(c, "Title", "ENJOYING THE GAME?", {0.5f, 1}, {0, -30}, {1100, 100}, theme::TITLE_SIZE, theme::TEXT);
  widgets::Label(c, "Ask", "Tap a star to rate us", {0.5f, 1}, {0, -130}, {1100, 60}, theme::BODY_SIZE, theme::TEXT_DIM);
  // The stars array has five slots and the minus 2 centres a row of five: i = 0 to 4 gives x =
  // -380, -190, 0, 190, 380. The service counts from one, so the first star sends 1 and the last
  // sends 5.
  for (int i = 0; i < PopupRateGame::MAX_STARS; ++i) {
    const int index = i + 1;
    stars[static_cast<size_t>(i)] = &widgets::IconButton(
        c, "Star" + std::to_string(index), std::string(pictures::STAR), "", CENTRE,
        {(static_cast<float>(i) - 2) * 190, 20}, {160, 160}, ButtonStyle::Muted, [index] {
          if (PopupRateGame* rate = PopupRateGame::Instance()) rate->OnClickStar(index);
        });
  }
  // Confirm and NoThanks sit on the same spot with the same size; Follow turns each on or off from
  // the service's flags, and with both on they would overlap.
  confirm = &widgets::TextButton(c, "Confirm", "RATE", {0.5f, 0}, {0, 50}, {460, 110}, ButtonStyle::Primary, [] {
    if (PopupRateGame* rate = PopupRateGame::Instance()) rate->Confirm();
  });
  noThanks = &widgets::TextButton(c, "NoThanks", "NOT NOW", {0.5f, 0}, {0, 50}, {460, 110}, ButtonStyle::Muted, [] {
    if (PopupRateGame* rate = PopupRateGame::Instance()) rate->Hide();
  });
  defaultSelection = &stars[4]->gameObject();
}

// Back does nothing while the service is waiting. Otherwise it tells the service to hide and
// leaves the screen alone; ServiceScreens::Update closes the screen once isShow reads false.
void RateGameScreen::OnBackPressed() {
  if (PopupRateGame* rate = PopupRateGame::Instance(); rate && !rate->isWaiting) rate->Hide();
}

// Picked stars turn gold and the others dim, read from the service each time, so the screen keeps
// no count of its own. The two buttons are switched just when their state differs from the flag.
void RateGameScreen::Follow(const PopupRateGame& rate) {
  for (int i = 0; i < PopupRateGame::MAX_STARS; ++i) {
    engine::ui::Button* star = stars[static_cast<size_t>(i)].Get();
    engine::ui::Image* icon = star ? engine::ui::FindUi<engine::ui::Image>(star->gameObject(), "Icon") : nullptr;
    if (icon) icon->color = rate.starSprites[i] ? theme::GOLD : theme::TEXT_DIM;
  }
  if (engine::ui::Button* b = confirm.Get(); b && b->gameObject().activeSelf() != rate.confirmVisible) {
    b->gameObject().SetActive(rate.confirmVisible);
  }
  if (engine::ui::Button* b = noThanks.Get(); b && b->gameObject().activeSelf() != rate.noThanksVisible) {
    b->gameObject().SetActive(rate.noThanksVisible);
  }
}

void NoInternetScreen::Build() {
  isAutoSetSortingLayer = false;
  widgets::Fill(gameObject(), "Scrim").AddComponent<engine::ui::Image>().color = theme::SCRIM;
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {1200, 420}, theme::PANEL);
  animatedPanel = &card.gameObject();
  widgets::Label(card.gameObject(), "Title", "NO INTERNET", {0.5f, 1}, {0, -40}, {1100, 110}, theme::TITLE_SIZE,
                 theme::DANGER);
  widgets::Label(card.gameObject(), "Text", "The game waits until the connection is back.", {0.5f, 0.5f}, {0, -50},
                 {1100, 120}, theme::BODY_SIZE, theme::TEXT);
}

void LoadingOverlay::Build() {
  isAutoSetSortingLayer = false;
  takesFocus = false;
  widgets::Fill(gameObject(), "Back").AddComponent<engine::ui::Image>().color = theme::TITLE_BAR;
  widgets::Picture(gameObject(), "Spinner", std::string(pictures::WHEEL), CENTRE, {0, 60}, {160, 160}, theme::PRIMARY);
  text = &widgets::Label(gameObject(), "Text", "LOADING", CENTRE, {0, -90}, {1000, 100}, theme::HEADING_SIZE, theme::TEXT);
  problem = &widgets::Label(gameObject(), "Problem", "", CENTRE, {0, -220}, {1700, 200}, theme::BODY_SIZE, theme::DANGER);
  problem->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
}

// The error string drives the whole overlay: empty means still loading, with the spinner on and
// LOADING shown; anything else hides the spinner and shows the reason. It is read again every
// frame, so the overlay goes back to loading by itself once the error is cleared.
void LoadingOverlay::Update() {
  // A level that cannot be loaded stays on this screen: say which and why, and stop the wheel
  // that would promise it is still coming.
  const GameManager* game = GameManager::Instance();
  const std::string error = game ? game->levelLoadError : "";
  if (engine::Transform* spinner = transform().Find("Spinner")) {
    spinner->gameObject().SetActive(error.empty());
    // The angle comes from the clock and is not added up, so a slow frame costs no accuracy. At
    // 300 degrees a second a turn takes 1.2 seconds, and unscaled time keeps it turning when game
    // time stands still.
    spinner->SetLocalEulerAngles({0, 0, -300 * engine::Time::unscaledTime()});
  }
  if (engine::ui::Text* p = problem.Get(); p && p->text != error) p->text = error;
  if (engine::ui::Text* t = text.Get()) t->text = error.empty() ? "LOADING" : "THE LEVEL CANNOT BE PLAYED";
}

ServiceScreens& ServiceScreens::Create(engine::Engine& engine) {
  engine::GameObject& object = engine.CreateGameObject("ServiceScreens");
  engine.DontDestroyOnLoad(object);
  ServiceScreens& screens = object.AddComponent<ServiceScreens>();
  screens.consentScreen = &CreateScreen<ConsentScreen>(engine, "ConsentScreen", ConsentScreen::SORTING_ORDER);
  screens.rateScreen = &CreateScreen<RateGameScreen>(engine, "RateGameScreen", ui_layers::SCREENS_FIRST);
  screens.noInternetScreen = &CreateScreen<NoInternetScreen>(engine, "NoInternetScreen", ui_layers::DIALOG - 1);
  screens.loading = &CreateScreen<LoadingOverlay>(engine, "Loading", ui_layers::LOADING);
  // An existing rating service is kept. With none at all, the star and button callbacks would do
  // nothing and Update would skip the rating part.
  if (!PopupRateGame::Instance()) {
    engine::GameObject& rate = engine.CreateGameObject("PopupRateGame");
    engine.DontDestroyOnLoad(rate);
    rate.AddComponent<PopupRateGame>();
  }
  return screens;
}

void ServiceScreens::Awake() { instance_ = this; }

// Clears the shared handle just when it still points here, so destroying an older object does not
// unregister a newer one.
void ServiceScreens::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

// Update never touches this overlay, so it stays as last asked until the next call.
void ServiceScreens::OpenLoading(bool isLoading) { Follow(loading.Get(), isLoading); }

// Update calls this every frame with the offline watch's state, so a value set from elsewhere
// lasts until the next Update.
void ServiceScreens::ActivePopupNotiNoInternet(bool isActive) { Follow(noInternetScreen.Get(), isActive); }

void ServiceScreens::Update() {
  const LoadingStartManager* start = LoadingStartManager::Instance();
  // Without a start manager there is no consent service, gdpr is null and the consent screen is
  // kept closed.
  PopupGDPR* gdpr = start ? start->consent : nullptr;
  if (ConsentScreen* screen = consentScreen.Get()) {
    // Set before the screen is shown, so that its buttons already have a service to answer to.
    screen->consent = gdpr;
    Follow(screen, gdpr && gdpr->isShown());
  }
  if (const PopupRateGame* rate = PopupRateGame::Instance()) {
    // While the service waits, the rating screen gives way to the waiting overlay; isShow can
    // still be true then, so the screen goes on being refreshed behind it.
    Follow(rateScreen.Get(), rate->isShow && !rate->isWaiting);
    if (RateGameScreen* screen = rateScreen.Get(); screen && rate->isShow) screen->Follow(*rate);
    // rateWaiting_ holds the last state seen, so the overlay gets one Show when waiting starts,
    // with the service's time limit, and one Hide when it ends.
    if (rate->isWaiting != rateWaiting_) {
      rateWaiting_ = rate->isWaiting;
      WaitingOverlay* overlay = WaitingOverlay::Instance();
      if (overlay && rateWaiting_) overlay->Show("", nullptr, PopupRateGame::REVIEW_WAIT_LIMIT_SECONDS);
      if (overlay && !rateWaiting_) overlay->Hide();
    }
  }
  // The offline watch is made with the services; looked for again now and then until it is.
  if (!offline_ && engine::Time::frameCount() % 60 == 0) offline_ = gameObject().engine().FindObjectOfType<PopupNoInternet>();
  const PopupNoInternet* watch = offline_.Get();
  ActivePopupNotiNoInternet(watch && watch->panelShown);
}

}  // namespace hh

/*
 * Creates the run's service objects, then covers the game with a loading screen until they and the
 * level are ready. Start lists four conditions, launches the bar routine and settles consent;
 * Init, reached once consent is answered, starts ads, analytics and app-open adverts.
 * RunLoadingBar polls the conditions each frame, then fills the bar, fades and hides the screen.
 * The component stays active after that, and its Update watches focus to show app-open adverts on
 * return.
 */
#include "services/loading_start_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "services/ad_manager.h"
#include "services/app_open_ad_manager.h"
#include "services/game_service.h"
#include "services/inter_ingame.h"
#include "services/notification_manager.h"
#include "services/popup_gdpr.h"
#include "services/popup_no_internet.h"
#include "services/popup_rate_game.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {

using engine::ui::Color;

engine::Handle<LoadingStartManager> instance;

constexpr float FINAL_FILL_SECONDS = 0.1f;
constexpr float FADE_SECONDS = 0.2f;
constexpr float BAR_BEFORE_LOAD = 0.9f;

// Loaded, or failed for good: a level that cannot be loaded must not leave the player before a
// bar that never fills; the loading screen under this one says which level and why.
bool LevelSettled() {
  const GameManager* game = GameManager::Instance();
  // No manager yet counts as unsettled. IsLevelLoading being false is not enough alone, as it does
  // not tell whether a level is present.
  return game && (!game->levelLoadError.empty() || (!game->IsLevelLoading && game->CurrentLevelManager()));
}

// A service object of the run on an object of its own, kept across level loads.
template <class T>
T& MakeService(engine::Engine& engine, const char* name) {
  engine::GameObject& object = engine.CreateGameObject(name);
  engine.DontDestroyOnLoad(object);
  return object.AddComponent<T>();
}

}  // namespace

LoadingStartManager& LoadingStartManager::Create(engine::Engine& engine, Options options) {
  if (LoadingStartManager* existing = Instance()) return *existing;
  // The services come first because Init reaches AdManager and GameService through Instance and
  // skips whichever is null; without GameService the remote config step would not be done.
  AdManager::Create(engine);
  InterIngame::Create(engine);
  GameService::Create(engine);
  // This is a static object that outlives a run, so its unit number and flags have to be cleared
  // for a new one.
  AppOpenAdManager::Instance().Reset();
  MakeService<NotificationManager>(engine, "NotificationManager");
  MakeService<PopupNoInternet>(engine, "PopupNoInternet");
  PopupRateGame& rate = MakeService<PopupRateGame>(engine, "PopupRateGame");
  PopupRateGame::SetInstance(&rate);

  engine::GameObject& canvas = engine::ui::CreateCanvas(engine, "LoadingStart", SORTING_ORDER);
  engine.DontDestroyOnLoad(canvas);
  LoadingStartManager& manager = canvas.AddComponent<LoadingStartManager>();
  instance = &manager;
  manager.options_ = options;
  manager.consent = &canvas.AddComponent<PopupGDPR>();
  manager.BuildScreen();
  return manager;
}

LoadingStartManager* LoadingStartManager::Instance() { return instance.Get(); }

void LoadingStartManager::OnDestroy() {
  if (instance == this) instance.Reset();
}

void LoadingStartManager::Start() {
  // Filled before the bar routine starts, since an empty list would end its wait at once. The
  // tests are asked again each frame, so they should stay cheap and free of side effects.
  steps_ = {
      {"consent", [this] { return initialized_; }},
      {"ads", [] { return platform::Services::HasCurrent() && platform::Services::Current().ads().IsInitialized(); }},
      {"remote config", [] { return GameService::Instance() && GameService::Instance()->IsLoadRemoteConfigSucces; }},
      {"level", LevelSettled},
  };
  // Assigned before OnClickAgree below: on that path Start does not call Init itself and relies on
  // this callback.
  consent->onClose = [self = engine::Handle<LoadingStartManager>(this)] {
    if (LoadingStartManager* manager = self.Get()) manager->Init();
  };
  hadFocus_ = engine::Input::hasFocus();
  StartCoroutine(RunLoadingBar());
  if (consent->IsChecked()) {
    Init();
  } else if (options_.autoAnswerConsent) {
    consent->OnClickAgree();
  }
}

void LoadingStartManager::Init() {
  // Start and onClose can both lead here; only the first call starts the services.
  if (initialized_) return;
  initialized_ = true;
  if (AdManager* ads = AdManager::Instance()) ads->Init();
  // A refusal also settles the question: GameService then initialises with collection off.
  if (GameService* service = GameService::Instance()) service->OnConsentSettled(PopupGDPR::HasAgreed());
  if (platform::Services::HasCurrent()) {
    // The first load waits until the service reports its own initialisation; the handle covers a
    // manager destroyed by then.
    platform::Services::Current().appOpenAds().Init([self = engine::Handle<LoadingStartManager>(this)] {
      if (LoadingStartManager* manager = self.Get()) manager->LoadAppOpen();
    });
  }
}

void LoadingStartManager::LoadAppOpen() { AppOpenAdManager::Instance().LoadAd(); }

int LoadingStartManager::StepsDone() const {
  return static_cast<int>(std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.done(); }));
}

// Real time: the bar fills while the game is frozen behind an advert or the offline panel.
engine::Routine LoadingStartManager::RunLoadingBar() {
  const float start = progress_;
  const float began = engine::Time::unscaledTime();
  while (StepsDone() < static_cast<int>(steps_.size())) {
    const float t = std::min(1.0f, (engine::Time::unscaledTime() - began) / timeLoading);
    const float eased = start + (BAR_BEFORE_LOAD - start) * engine::Evaluate(engine::Ease::OutQuint, t);
    // Each finished step lifts the ceiling by a quarter of 0.9: two done allow 0.45 and three
    // 0.675, however much time has passed.
    const float ceiling = BAR_BEFORE_LOAD * static_cast<float>(StepsDone()) / static_cast<float>(steps_.size());
    // The larger value wins, so the bar stands still if a step's test turns false again.
    SetBar(std::max(progress_, std::min(eased, ceiling)));
    co_await engine::NextFrame{};
  }
  const float from = progress_;
  for (float t = 0; t < FINAL_FILL_SECONDS; t += engine::Time::unscaledDeltaTime()) {
    SetBar(from + (1 - from) * t / FINAL_FILL_SECONDS);
    co_await engine::NextFrame{};
  }
  // The loop stops before t reaches the full time, so the last value is set here.
  SetBar(1);
  co_await Fade();
  finished_ = true;
  // Only the Screen child is switched off; the canvas stays active so that Update still sees focus
  // changes.
  if (engine::GameObject* screen = loadingGroup ? &loadingGroup->gameObject() : nullptr) screen->SetActive(false);
}

engine::Routine LoadingStartManager::Fade() {
  for (float t = 0; t < FADE_SECONDS; t += engine::Time::unscaledDeltaTime()) {
    if (engine::ui::CanvasGroup* group = loadingGroup.Get()) group->alpha = 1 - t / FADE_SECONDS;
    co_await engine::NextFrame{};
  }
  if (engine::ui::CanvasGroup* group = loadingGroup.Get()) group->alpha = 0;
}

void LoadingStartManager::SetBar(float value) {
  progress_ = value;
  if (engine::ui::Image* bar = loadingBar.Get()) bar->fillAmount = value;
}

void LoadingStartManager::Update() {
  const bool focus = engine::Input::hasFocus();
  // Acts on a change only; Start took the first reading, so a run that begins with focus raises no
  // event.
  if (focus != hadFocus_) OnAppStateChanged(focus ? AppState::Foreground : AppState::Background);
  hadFocus_ = focus;
}

void LoadingStartManager::OnAppStateChanged(AppState state) {
  if (state == AppState::Foreground && initialized_) AppOpenAdManager::Instance().ShowAdIfAvailable();
}

// The whole window, dark, with the bar low in the middle.
void LoadingStartManager::BuildScreen() {
  engine::GameObject& screen = engine::ui::CreateElement(gameObject(), "Screen");
  engine::ui::RectOf(screen).Stretch();
  screen.AddComponent<engine::ui::Image>().color = Color::FromRgba32(0x0B0F19FF);
  loadingGroup = &screen.AddComponent<engine::ui::CanvasGroup>();
  engine::ui::Image& titleBack = widgets::Panel(screen, "Title", {0.5f, 0.78f}, {0, 0}, {1200, 200}, Color::Clear(), "");
  widgets::FillLabel(titleBack.gameObject(), "Text", "", 120, Color::FromRgba32(0xF2A93BFF)).text = "HIDE & HUNT";
  engine::ui::Image& track =
      widgets::Panel(screen, "Track", {0.5f, 0.25f}, {0, 0}, {900, 36}, Color::FromRgba32(0x24324AFF), "RoundedRect");
  // A bar of 880 by 22 inside a track of 900 by 36 leaves a rim of 10 at the ends and 7 above and
  // below.
  engine::ui::Image& bar = widgets::Panel(track.gameObject(), "Bar", {0.5f, 0.5f}, {0, 0}, {880, 22},
                                          Color::FromRgba32(0xF2A93BFF), "");
  bar.type = engine::ui::ImageType::Filled;
  bar.fillMethod = engine::ui::FillMethod::Horizontal;
  bar.fillAmount = 0;
  loadingBar = &bar;
}

}  // namespace hh

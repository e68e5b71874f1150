#pragma once
// The screens of the game's services, each following its service's state: the consent
// question of the first start, the star rating prompt, the no-internet notice that freezes the
// game while the network is gone, and the overlay over a level while it loads (which also says
// why a level could not be loaded). ServiceScreens keeps them in step every frame.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine {
class Engine;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

class PopupGDPR;
class PopupNoInternet;
class PopupRateGame;

class ConsentScreen : public UICanvasPopup {
 public:
  static constexpr int SORTING_ORDER = 905;  // over the start-up's loading screen
  engine::Handle<PopupGDPR> consent;
  void Build();
  // The question needs an answer.
  void OnBackPressed() override {}
};

class RateGameScreen : public UICanvasPopup {
 public:
  std::array<engine::Handle<engine::ui::Button>, 5> stars;
  engine::Handle<engine::ui::Button> confirm;
  engine::Handle<engine::ui::Button> noThanks;
  void Build();
  // Shows the prompt's state: the stars picked, confirm or no-thanks.
  void Follow(const PopupRateGame& rate);
  void OnBackPressed() override;
};

class NoInternetScreen : public UICanvas {
 public:
  void Build();
  // Nothing to step back to: the game waits for the network.
  void OnBackPressed() override {}
};

class LoadingOverlay : public UICanvas {
 public:
  engine::Handle<engine::ui::Text> text;
  engine::Handle<engine::ui::Text> problem;
  void Build();
  void Update() override;
};

class ServiceScreens : public engine::Component {
 public:
  static ServiceScreens* Instance() { return instance_.Get(); }
  static ServiceScreens& Create(engine::Engine& engine);

  engine::Handle<ConsentScreen> consentScreen;
  engine::Handle<RateGameScreen> rateScreen;
  engine::Handle<NoInternetScreen> noInternetScreen;
  engine::Handle<LoadingOverlay> loading;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The level-loading overlay and the no-internet notice, as the game asks for them.
  void OpenLoading(bool isLoading);
  void ActivePopupNotiNoInternet(bool isActive);

 private:
  static inline engine::Handle<ServiceScreens> instance_;
  bool rateWaiting_ = false;
  engine::Handle<PopupNoInternet> offline_;
};

}  // namespace hh

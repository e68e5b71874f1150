#pragma once
// The start of a run: the loading screen, the consent question on the first run (its screen is
// the consent popup's, drawn over this one), then the ads
// services, the analytics and remote-configuration start (GameService), the app-open advert and
// the local notifications. The bar fills towards 90 % over `timeLoading` seconds with an
// out-quint ease but never runs ahead of the start-up's steps (consent, ads, remote values, the
// first level); when every step is done it fills to the end in 0.1 s, fades out in 0.2 s and
// goes. Whenever the game comes back to the foreground, an app-open advert is shown if one is
// ready.
//
// Create() makes every service object of the run; the boot code calls it once.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Image;
class CanvasGroup;
}  // namespace ui
}  // namespace engine

namespace hh {

class PopupGDPR;

enum class AppState { Foreground, Background };

class LoadingStartManager : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 900;

  struct Options {
    // The autopilot plays: it answers the consent question (agreeing) as a player would.
    bool autoAnswerConsent = false;
  };

  static LoadingStartManager& Create(engine::Engine& engine, Options options);
  static LoadingStartManager& Create(engine::Engine& engine) { return Create(engine, Options{}); }
  static LoadingStartManager* Instance();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the services once consent is settled; runs once.
  void Init();
  void LoadAppOpen();
  void OnAppStateChanged(AppState state);

  // The start-up's steps, in order, and how many are done.
  struct Step {
    std::string name;
    std::function<bool()> done;
  };
  const std::vector<Step>& steps() const { return steps_; }
  int StepsDone() const;
  // 0..1, what the bar shows.
  float Progress() const { return progress_; }
  bool IsFinished() const { return finished_; }
  bool IsInitialized() const { return initialized_; }

  float timeLoading = 5;
  PopupGDPR* consent = nullptr;
  engine::Handle<engine::ui::Image> loadingBar;
  engine::Handle<engine::ui::CanvasGroup> loadingGroup;

 private:
  void BuildScreen();
  engine::Routine RunLoadingBar();
  engine::Routine Fade();
  void SetBar(float value);

  Options options_;
  std::vector<Step> steps_;
  float progress_ = 0;
  bool initialized_ = false;
  bool finished_ = false;
  bool hadFocus_ = true;
};

}  // namespace hh

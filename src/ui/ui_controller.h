#pragma once
// Opens and closes the game's screens for the game states. The screens themselves arrive with
// the lobby and HUD work; until then the controller keeps the state of each (open or not), which
// is what the game flow and its tests observe.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class UiController : public engine::Component {
 public:
  static UiController* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void OpenLoading(bool open);
  bool IsLoadingOpen() const { return loadingOpen_; }

  // The in-game canvas (controls and HUD) and the level-info strip.
  void ShowInGameCanvas(bool show);
  bool IsInGameCanvasShown() const { return inGameCanvasShown_; }
  void HideLevelInfoDisplay();
  bool IsLevelInfoShown() const { return levelInfoShown_; }

 private:
  static inline engine::Handle<UiController> instance_;
  bool initialised_ = false;
  bool loadingOpen_ = false;
  bool inGameCanvasShown_ = false;
  bool levelInfoShown_ = false;
};

}  // namespace hh

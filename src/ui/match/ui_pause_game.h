#pragma once
// The pause screen of a match: RESUME, SETTINGS, CONTROLS, back to the LOBBY (leaving the
// match) and QUIT the game; and the HUD's small pause button that opens it. Resume is the
// match's own (the in-game state wires it through the UI controller).

#include <functional>

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
}

namespace hh {

class UIPauseGame : public UICanvasPopup {
 public:
  static UIPauseGame* Instance() { return instance_.Get(); }
  // QUIT was pressed: the desktop's loop ends the run when it reads this.
  static bool QuitRequested() { return quitRequested_; }
  static void ClearQuitRequest() { quitRequested_ = false; }

  engine::Handle<engine::ui::Button> ResumeBtn;
  engine::Handle<engine::ui::Button> HomeBtn;
  engine::Handle<engine::ui::Button> SettingsBtn;
  engine::Handle<engine::ui::Button> QuitBtn;
  std::function<void()> onResume;  // wired by the match

  void Awake() override;
  void OnDestroy() override;
  void Build();
  // Back (Esc, the pad's B or Start) resumes, as the key that paused does again.
  void OnBackPressed() override;

  void OnClickResume();
  void OnClickHome();
  void OnClickQuit();

 private:
  static inline engine::Handle<UIPauseGame> instance_;
  static inline bool quitRequested_ = false;
};

// The pause button over the HUD.
class PauseButton : public UICanvas {
 public:
  std::function<void()> onPause;
  void Build();
};

}  // namespace hh

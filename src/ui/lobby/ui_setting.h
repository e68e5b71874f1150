#pragma once
// The settings: music, sound effects and vibration on or off; the volumes; and the desktop's
// own settings (mouse sensitivity, inverted look, full screen, the window's size, silence while
// the window is in the background). CONTROLS opens the page of key and pad bindings, RATE US
// the game's store page. Every change takes effect at once and is kept.

#include <string>

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

// The window's settings as the desktop keeps them in the preference store; the desktop picks
// up a change when the revision key moves on.
struct DesktopDisplayKeys {
  static constexpr const char* FULLSCREEN = "Desktop.Fullscreen";
  static constexpr const char* WIDTH = "Desktop.WindowWidth";
  static constexpr const char* HEIGHT = "Desktop.WindowHeight";
  static constexpr const char* REVISION = "Desktop.Revision";
};

class UISetting : public UICanvasPopup {
 public:
  static constexpr float SENSITIVITY_STEP = 1.25f;  // one press multiplies or divides by this
  static constexpr float MIN_SENSITIVITY = 0.02f, MAX_SENSITIVITY = 2;
  static constexpr float VOLUME_STEP = 0.1f;

  static UISetting* Instance() { return instance_.Get(); }

  engine::Handle<engine::ui::Button> btnMusic, btnSound, btnVibrate, btnRateUs;
  engine::Handle<engine::GameObject> bgMusic, bgSound, bgVibrate;
  engine::Handle<engine::ui::Text> txtMusic, txtSound, txtVibrate;
  engine::Handle<engine::ui::Image> iconMusic, iconSound, iconVibrate;

  void Awake() override;
  void OnDestroy() override;
  void Build();
  void Start() override;

  void SetMusic(bool isOn);
  void SetSound(bool isOn);
  void SetVibrate(bool isOn);
  void Rate();
  void Open();
  void Close();
  void OnBackPressed() override { Close(); }

  void StepMouseSensitivity(int direction);
  void ToggleInvertY();
  void ToggleFullscreen();
  void StepWindowSize(int direction);
  void StepVolume(int which, int direction);  // 0 master, 1 music, 2 effects
  void ToggleMuteOnFocusLoss();

  // What a row shows now ("1.25", "1600 x 900", "80%", "On").
  std::string ValueText(const std::string& row) const;

 protected:
  void OnOpened() override { RefreshValues(); }

 private:
  void RefreshValues();
  void ShowToggle(const engine::Handle<engine::ui::Text>& text, const engine::Handle<engine::GameObject>& bg,
                  const char* name, bool on);

  static inline engine::Handle<UISetting> instance_;
};

// The controls, for the keyboard and mouse and for a pad, from the bindings in force.
class UIControlsPage : public UICanvasPopup {
 public:
  static UIControlsPage* Instance() { return instance_.Get(); }
  void Awake() override;
  void OnDestroy() override;
  void Build();

  // One line a control: its name and what works it on each kind of input.
  struct Line {
    std::string action, keyboard, gamepad;
  };
  static std::vector<Line> Lines();
  static std::string PadButtonName(int button);

 protected:
  void OnOpened() override;

 private:
  static inline engine::Handle<UIControlsPage> instance_;
  engine::Handle<engine::ui::Text> keyboardColumn_, gamepadColumn_, actionColumn_;
};

}  // namespace hh

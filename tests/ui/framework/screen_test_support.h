#pragma once
// Screens in a headless engine with the UI installed on a 1920 x 1080 screen (one canvas unit a
// pixel), a test screen with a few buttons, and the hands to press keys, pad buttons and the
// mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "ui/framework/ui_canvas.h"
#include "ui/framework/widgets.h"

namespace screens_test {

// A popup with a row of buttons named after their captions, each counting its presses.
class ButtonsScreen : public hh::UICanvasPopup {
 public:
  std::vector<std::string> captions{"A", "B", "C"};
  std::vector<int> presses;
  int backs = 0;
  bool closesOnBack = true;

  void Build() {
    BuildBackground();
    presses.assign(captions.size(), 0);
    for (size_t i = 0; i < captions.size(); ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(captions.size() - 1) / 2) * 300;
      engine::Handle<ButtonsScreen> self(this);
      hh::widgets::TextButton(gameObject(), captions[i], captions[i], {0.5f, 0.5f}, {x, 0}, {240, 100},
                              hh::widgets::ButtonStyle::Secondary, [self, i] {
                                if (ButtonsScreen* s = self.Get()) ++s->presses[i];
                              });
    }
  }
  void OnBackPressed() override {
    ++backs;
    if (closesOnBack) UICanvasPopup::OnBackPressed();
  }
  engine::ui::Button& ButtonNamed(const std::string& caption) {
    return *gameObject().transform().Find(caption)->gameObject().GetComponent<engine::ui::Button>();
  }
};

struct ScreenTest : ::testing::Test {
  engine::Engine engine;
  engine::ui::UiSystem& ui = engine::ui::InstallUi(engine);
  engine::InputSystem& input = engine::InstallInput(engine);
  engine::InputInjector inject{engine};

  ScreenTest() { inject.SetScreenSize(1920, 1080); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1 / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // A tap holds the key for one frame; the next frame lets it go.
  void Key(engine::Key key) {
    inject.TapKey(key);
    Frames(2);
  }
  void Pad(int button) {
    inject.GamepadButton(button, true);
    Frames(1);
    inject.GamepadButton(button, false);
    Frames(1);
  }
  ButtonsScreen& Buttons(const char* name, std::vector<std::string> captions = {"A", "B", "C"}) {
    engine::GameObject& root = hh::CreateScreenRoot(engine, name, 100);
    ButtonsScreen& screen = root.AddComponent<ButtonsScreen>();
    screen.captions = std::move(captions);
    screen.Build();
    screen.HideImmediately();
    return screen;
  }
};

}  // namespace screens_test

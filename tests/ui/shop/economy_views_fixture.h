#pragma once
// The shipped game booted and standing in its lobby, its store frames filled with their views, the
// focus navigator for the keys and the pad, and hands that click a button with the mouse, press
// it with Enter after moving the focus to it, or with the pad's A.

#include <gtest/gtest.h>

#include "engine/input/input_injector.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/framework/focus_navigator.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/economy_host.h"
#include "ui/lobby/store_frames.h"
#include "ui/screens_fixture.h"
#include "ui/ui_controller.h"

namespace economy_views_test {

constexpr int PAD_A = 0;

class EconomyViewsTest : public ::testing::Test, public screens_test::ScreensFixture {
 public:
  EconomyViewsTest() : ScreensFixture(ShippedContent) {
    inject.SetScreenSize(1920, 1080);
  }

  // The store screens open from the lobby, above it: the lobby comes first.
  void SetUp() override {
    ASSERT_TRUE(Until([] { return hh::EconomyHost::Get() != nullptr; }, 2));
    ASSERT_TRUE(Until([] { return hh::UiController::Instance() && hh::UiController::Instance()->IsShown(hh::Screen::MainLobby); }, 5));
    navigator = hh::FocusNavigator::Instance();
    ASSERT_NE(navigator, nullptr);
    Frames(2);
  }

  hh::Economy& economy() { return *hh::EconomyHost::Get(); }
  hh::PlayerDataManager& data() { return *hh::PlayerDataManager::Instance(); }
  int Gold() { return game().GetProfile().GetGold(); }
  void SetGold(int gold) { data().SetGold(gold); }

  hh::StoreFrame& Open(hh::StoreScreen screen) {
    hh::StoreFrames::Open(screen);
    Frames(2);
    return *hh::StoreFrames::Get(screen);
  }
  template <class View>
  View& ViewOf(hh::StoreScreen screen) {
    return *hh::StoreFrames::Get(screen)->content->GetComponent<View>();
  }

  static bool Shown(const engine::ui::Button* button) { return button && button->isActiveAndEnabled(); }
  template <class T>
  static bool Shown(const engine::Handle<T>& handle) {
    return handle && handle->isActiveAndEnabled();
  }
  static std::string Caption(const engine::Handle<engine::ui::Button>& button) {
    const engine::ui::Text* caption = button ? hh::widgets::CaptionOf(*button) : nullptr;
    return caption ? caption->text : "";
  }

  // The three hands.
  void Click(const engine::Handle<engine::ui::Button>& button) {
    ASSERT_TRUE(Shown(button));
    inject.Click(engine::ui::RectOf(button->gameObject()).ScreenCenter());
    Frames(2);
  }
  void Enter(const engine::Handle<engine::ui::Button>& button) {
    ASSERT_TRUE(Reachable(button));
    navigator->SetFocus(button.Get());
    inject.TapKey(engine::Key::Return);
    Frames(2);
  }
  void PadA(const engine::Handle<engine::ui::Button>& button) {
    ASSERT_TRUE(Reachable(button));
    navigator->SetFocus(button.Get());
    inject.GamepadButton(PAD_A, true);
    Frames(1);
    inject.GamepadButton(PAD_A, false);
    Frames(1);
  }
  // Among the buttons the keys and the pad reach now.
  bool Reachable(const engine::Handle<engine::ui::Button>& button) {
    for (engine::ui::Selectable* s : navigator->Focusables()) {
      if (s == button.Get()) return true;
    }
    return false;
  }

  engine::InputInjector inject{engine};
  hh::FocusNavigator* navigator = nullptr;
};

}  // namespace economy_views_test

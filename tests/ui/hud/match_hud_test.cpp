// The match's mouse at the desktop: captured exactly while a match runs with nothing over it,
// given back by the pause screen and by leaving the window, and taken again by a click.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "game/match_fixture.h"
#include "ui/hud/match_hud.h"
#include "ui/ui_controller.h"

namespace {

using hh::GameState;

struct MatchMouseTest : ::testing::Test, testing_support::MatchFixture {
  engine::InputInjector inject{engine};
};

TEST_F(MatchMouseTest, CapturedOnlyWhileTheMatchRunsAndGivenBackByPauseAndFocus) {
  ASSERT_TRUE(booted);
  hh::MatchHud::Create(engine);
  ASSERT_TRUE(RunUntilLobby());
  Frames(2);
  EXPECT_FALSE(engine::Input::mouseCaptured());  // the lobby's screens want the mouse

  StartMatch(hh::Role::Human);
  Frames(2);
  EXPECT_TRUE(engine::Input::mouseCaptured());

  inject.TapKey(engine::Key::Escape);  // the pause screen comes up and wants the mouse
  Frames(3);
  EXPECT_TRUE(hh::UiController::Instance()->IsShown(hh::Screen::PauseScreen));
  EXPECT_FALSE(engine::Input::mouseCaptured());
  hh::UiController::Instance()->PressResume();
  Frames(2);
  EXPECT_TRUE(engine::Input::mouseCaptured());

  inject.LoseFocus();
  Frames(1);
  inject.GainFocus();
  Frames(2);
  EXPECT_FALSE(engine::Input::mouseCaptured());  // back in the window, the mouse waits for a click
  inject.Click({300, 300});
  Frames(2);
  EXPECT_TRUE(engine::Input::mouseCaptured());

  KillSide(false, nullptr);  // every monster gone: the humans win
  ASSERT_TRUE(RunUntil(GameState::END_GAME));
  Frames(1);
  EXPECT_FALSE(engine::Input::mouseCaptured());
}

}  // namespace

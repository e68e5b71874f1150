// The desktop's stand-in prompts take a person from the lobby through a match to the next
// level, and the mouse is captured exactly while a match is on.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/ui/button.h"
#include "game/match_fixture.h"
#include "ui/hud/match_prompts.h"

namespace {

using hh::GameState;

class MatchPromptsTest : public ::testing::Test, public testing_support::MatchFixture {
 protected:
  bool Shown(const engine::Handle<engine::GameObject>& prompt) { return prompt.Get() && prompt->activeSelf(); }
  // Runs until the state is not `state` any more.
  bool RunPast(GameState state, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && this->state() == state; ++i) Frames(1);
    return this->state() != state;
  }

  engine::InputInjector inject{engine};
};

TEST_F(MatchPromptsTest, EnterPlaysFromTheLobbyAndTheMouseIsCapturedOnlyInTheMatch) {
  ASSERT_TRUE(booted);
  ASSERT_TRUE(RunUntilLobby());
  hh::MatchPrompts& prompts = hh::MatchPrompts::Create(engine);
  level().isForcePlayerRole = true;
  level().playerRole = hh::Role::Human;
  Frames(1);
  EXPECT_TRUE(Shown(prompts.playPrompt));
  EXPECT_FALSE(Shown(prompts.continuePrompt));
  EXPECT_FALSE(engine::Input::mouseCaptured());

  inject.TapKey(engine::Key::Return);
  Frames(1);
  ASSERT_TRUE(RunPast(GameState::LOBBY));
  ASSERT_TRUE(RunUntil(GameState::IN_GAME));
  Frames(1);
  EXPECT_FALSE(Shown(prompts.playPrompt));
  EXPECT_TRUE(engine::Input::mouseCaptured());

  inject.TapKey(engine::Key::Escape);  // pauses: the mouse is given back
  Frames(2);
  EXPECT_FALSE(engine::Input::mouseCaptured());
  EXPECT_TRUE(Shown(prompts.pausePrompt));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  inject.Click({300, 300});
  Frames(2);
  EXPECT_FALSE(engine::Input::mouseCaptured()) << "a paused match keeps the pointer";
  inject.TapKey(engine::Key::Escape);  // resumes
  Frames(2);
  EXPECT_TRUE(engine::Input::mouseCaptured());
  EXPECT_FALSE(Shown(prompts.pausePrompt));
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
  ASSERT_TRUE(Shown(prompts.continuePrompt));
  prompts.continuePrompt->GetComponent<engine::ui::Button>()->Press();
  EXPECT_TRUE(game().IsLevelLoading || state() != GameState::END_GAME);
}

TEST_F(MatchPromptsTest, KeepMyRoleTakesTheOfferedRoleOn) {
  ASSERT_TRUE(booted);
  ASSERT_TRUE(RunUntilLobby());
  hh::MatchPrompts& prompts = hh::MatchPrompts::Create(engine);
  game().GameStateController->ChangeState(GameState::CHOOSE_ROLE);
  Frames(1);
  ASSERT_EQ(state(), GameState::CHOOSE_ROLE);
  EXPECT_TRUE(Shown(prompts.rolePrompt));
  EXPECT_FALSE(Shown(prompts.playPrompt));
  prompts.rolePrompt->GetComponent<engine::ui::Button>()->Press();
  EXPECT_NE(state(), GameState::CHOOSE_ROLE);
}

}  // namespace

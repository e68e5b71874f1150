#include "ui/hud/match_prompts.h"

#include <functional>

#include "core/fsm.h"
#include "core/types.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {

using engine::GameObject;
using engine::ui::Color;

constexpr Color BUTTON_COLOR = Color::FromRgba32(0xF2A93BFF);

int CurrentState() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->GameStateController || game->IsLevelLoading) return -1;
  return game->GameStateController->GetCurrentState();
}

bool Is(int state, GameState expected) { return state == static_cast<int>(expected); }

// A wide rounded button low in the middle of the screen.
GameObject& Prompt(GameObject& canvas, const char* name, const char* label, std::function<void()> action) {
  GameObject& element = engine::ui::CreateElement(canvas, name);
  engine::ui::RectOf(element).Place({0.5f, 0}, {0, 120}, {520, 110}, {0.5f, 0});
  auto& background = element.AddComponent<engine::ui::Image>();
  background.sprite = "RoundedRect";
  background.type = engine::ui::ImageType::Sliced;
  background.color = BUTTON_COLOR;
  element.AddComponent<engine::ui::Button>().onClick.Subscribe(std::move(action));
  GameObject& caption = engine::ui::CreateElement(element, "Label");
  engine::ui::RectOf(caption).Stretch();
  auto& text = caption.AddComponent<engine::ui::Text>();
  text.text = label;
  text.fontSize = 56;
  text.fontStyle = engine::ui::FontStyle::Bold;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.color = Color::FromRgba32(0x2A1A08FF);
  element.SetActive(false);
  return element;
}

bool ConfirmPressed() {
  return engine::Input::GetKeyDown(engine::Key::Return) || engine::Input::GetKeyDown(engine::Key::KeypadEnter) ||
         engine::Input::controls().GetButtonDown(engine::control::JUMP);
}

void Show(const engine::Handle<GameObject>& prompt, bool shown) {
  if (GameObject* p = prompt.Get(); p && p->activeSelf() != shown) p->SetActive(shown);
}

}  // namespace

MatchPrompts& MatchPrompts::Create(engine::Engine& engine) {
  GameObject& root = engine::ui::CreateCanvas(engine, "MatchPrompts", SORTING_ORDER);
  engine.DontDestroyOnLoad(root);
  MatchPrompts& prompts = root.AddComponent<MatchPrompts>();
  prompts.Build();
  return prompts;
}

void MatchPrompts::Build() {
  playPrompt = &Prompt(gameObject(), "Play", "PLAY", Play);
  rolePrompt = &Prompt(gameObject(), "KeepRole", "KEEP MY ROLE", KeepRole);
  continuePrompt = &Prompt(gameObject(), "Continue", "CONTINUE", Continue);
  pausePrompt = &Prompt(gameObject(), "Resume", "PAUSED - RESUME (Esc)", Resume);
}

void MatchPrompts::Play() {
  if (GameManager* game = GameManager::Instance(); game && Is(CurrentState(), GameState::LOBBY)) game->StartCurrentLevel();
}

void MatchPrompts::KeepRole() {
  GameManager* game = GameManager::Instance();
  LevelManager* level = game ? game->CurrentLevelManager() : nullptr;
  if (!level || !Is(CurrentState(), GameState::CHOOSE_ROLE)) return;
  level->isForcePlayerRole = false;
  game->GameStateController->ChangeState(GameState::SHOW_ROLE);
}

void MatchPrompts::Continue() {
  if (GameManager* game = GameManager::Instance(); game && Is(CurrentState(), GameState::END_GAME)) game->LoadLevel();
}

void MatchPrompts::Update() {
  const int state = CurrentState();
  Show(playPrompt, Is(state, GameState::LOBBY));
  Show(rolePrompt, Is(state, GameState::CHOOSE_ROLE));
  Show(continuePrompt, Is(state, GameState::END_GAME));
  if (state != lastState_) lastState_ = state, stateSince_ = engine::Time::unscaledTime();
  const bool autoConfirm = autoConfirmSeconds >= 0 && engine::Time::unscaledTime() - stateSince_ >= autoConfirmSeconds;
  if ((ConfirmPressed() || autoConfirm) && !Is(state, GameState::IN_GAME)) {
    if (Is(state, GameState::LOBBY)) Play();
    if (Is(state, GameState::CHOOSE_ROLE)) KeepRole();
    if (Is(state, GameState::END_GAME)) Continue();
  }
  UpdateMouseCapture(state);
}

// While playing the mouse is captured for mouse look; a pause gives it back, and so does leaving
// the window, until the player clicks in the game again.
void MatchPrompts::UpdateMouseCapture(int state) {
  const UiController* ui = UiController::Instance();
  const bool paused = ui && ui->IsShown(Screen::PauseScreen);
  Show(pausePrompt, Is(state, GameState::IN_GAME) && paused);
  if (!Is(state, GameState::IN_GAME) || paused) {
    mouseGivenBack_ = false;
    engine::Input::SetMouseCaptured(false);
    return;
  }
  if (!engine::Input::hasFocus()) mouseGivenBack_ = true;
  else if (mouseGivenBack_ && engine::Input::GetMouseButtonDown(0)) mouseGivenBack_ = false;
  engine::Input::SetMouseCaptured(!mouseGivenBack_);
}

void MatchPrompts::Resume() {
  if (UiController* ui = UiController::Instance()) ui->PressResume();
}

}  // namespace hh

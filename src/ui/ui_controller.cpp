#include "ui/ui_controller.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("UiController", [](engine::GameObject& object, const engine::Json&,
                                                              engine::LoadContext&) {
  object.AddComponent<UiController>();
});
}  // namespace

void UiController::Awake() { instance_ = this; }

void UiController::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void UiController::Init() { initialised_ = true; }

void UiController::OpenUiWin(int gold) {
  winGold = gold;
  Show(Screen::Win, true);
}

void UiController::ShowPopupMessage(std::string message) {
  engine::Log::Info("Message: " + message);
  popupMessage_ = std::move(message);
  popupMessageTime_ = engine::Time::unscaledTime();
}

void UiController::PressPause() {
  if (onPause) onPause();
}

void UiController::PressResume() {
  if (onResume) onResume();
}

}  // namespace hh

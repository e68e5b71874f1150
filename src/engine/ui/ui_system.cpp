#include "engine/ui/ui_system.h"

namespace engine::ui {

UiSystem& InstallUi(Engine& engine) {
  if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<UiSystem>(engine));
}

UiFrame GetUiFrame(const Engine& engine) {
  const UiSystem* ui = engine.GetSystem<UiSystem>();
  if (!ui) return {};
  return {&ui->drawList(), &ui->glyphAtlas(), &ui->pictures()};
}

}  // namespace engine::ui

/*
 * Maps play styles to names and back, and puts an autopilot into the running engine. InstallPilot
 * takes the pilot MakePilot builds and hands it to a component on an object that survives scene
 * loads, whose Update ticks it. For Idle there is no pilot, so no object is created either.
 */
#include "autopilot/autopilot_style.h"

#include "autopilot/autopilot.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace autopilot {

const char* StyleName(Style style) {
  switch (style) {
    case Style::Play: return "play";
    case Style::Idle: return "idle";
    case Style::Wander: return "wander";
  }
  return "play";
}

std::optional<Style> ParseStyle(std::string_view name) {
  for (const Style style : {Style::Play, Style::Idle, Style::Wander}) {
    if (name == StyleName(style)) return style;
  }
  return std::nullopt;
}

std::unique_ptr<Autopilot> MakePilot(engine::GameControls& controls, Style style) {
  if (style == Style::Idle) return nullptr;
  return std::make_unique<Autopilot>(controls, style);
}

namespace {
class PilotSeat final : public engine::Component {
 public:
  void Seat(std::unique_ptr<Autopilot> pilot) { pilot_ = std::move(pilot); }
  // Needs a non-null pilot_: InstallPilot returns before adding the component when there is none,
  // and seats the pilot in the statement that adds it.
  void Update() override { pilot_->Tick(); }

 private:
  std::unique_ptr<Autopilot> pilot_;
};
}  // namespace

void InstallPilot(engine::Engine& engine, engine::GameControls& controls, Style style) {
  std::unique_ptr<Autopilot> pilot = MakePilot(controls, style);
  if (!pilot) return;
  engine::GameObject& holder = engine.CreateGameObject("Autopilot");
  engine.DontDestroyOnLoad(holder);
  holder.AddComponent<PilotSeat>().Seat(std::move(pilot));
}

}  // namespace autopilot

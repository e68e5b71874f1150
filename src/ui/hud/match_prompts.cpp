/*
 * Ticks the screen pilot on unscaled time while autoConfirmSeconds is zero or more, so the pilot's
 * clock does not follow the game's time scale.
 */
#include "ui/hud/match_prompts.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace hh {

MatchPrompts& MatchPrompts::Create(engine::Engine& engine) {
  engine::GameObject& object = engine.CreateGameObject("MatchPrompts");
  engine.DontDestroyOnLoad(object);
  return object.AddComponent<MatchPrompts>();
}

void MatchPrompts::Update() {
  if (autoConfirmSeconds >= 0) pilot_.Tick(engine::Time::unscaledTime());
}

}  // namespace hh

/*
 * Flips two groups of named render passes in opposite directions and keeps the see-through marks
 * on characters in step with them. The hub's events all end in SetSeeThrough, which stores the
 * flag, sets the passes and runs MarkEnemies. LateUpdate repeats just the marking while the flag
 * is on. Subscribing waits one frame after Start, and OnDestroy takes back both the listeners and
 * the marks.
 */
#include "presentation/render_controller.h"

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/render_settings.h"
#include "engine/scene_view/see_through.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("RenderController", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  RenderController& c = object.AddComponent<RenderController>();
  // Lists absent from the content keep the defaults given in the class.
  if (fields.contains("SeeThroughFeatures")) c.SeeThroughFeatures = context.Strings(object, fields, "SeeThroughFeatures");
  if (fields.contains("TargetFeatures")) c.TargetFeatures = context.Strings(object, fields, "TargetFeatures");
});
}  // namespace

void RenderController::Start() { StartCoroutine(SubscribeNextFrame()); }

engine::Routine RenderController::SubscribeNextFrame() {
  co_await engine::NextFrame{};
  EventBroker* broker = EventBroker::Instance();
  // There is no second try: without a hub now, broker_ stays empty and OnDestroy has no listeners
  // to remove.
  if (!broker) co_return;
  broker_ = broker;
  levelStart_ = broker->OnLevelStart.AddListener([this] { Init(); });
  showEnemy_ = broker->OnShowEnemy.AddListener([this] { ShowTarget(); });
  hideEnemy_ = broker->OnHideEnemy.AddListener([this] { HideTarget(); });
}

void RenderController::OnDestroy() {
  if (EventBroker* broker = broker_.Get()) {
    broker->OnLevelStart.RemoveListener(levelStart_);
    broker->OnShowEnemy.RemoveListener(showEnemy_);
    broker->OnHideEnemy.RemoveListener(hideEnemy_);
  }
  MarkEnemies(false);
}

void RenderController::SetSeeThrough(bool on) {
  engine::Log::Info(std::string("Set Active ") + (on ? "True" : "False"));
  seeThrough_ = on;
  if (engine::RenderSettings* settings = engine::RenderSettings::Current(gameObject().engine())) {
    for (const std::string& pass : SeeThroughFeatures) settings->environment.SetPassActive(pass, on);
    for (const std::string& pass : TargetFeatures) settings->environment.SetPassActive(pass, !on);
  }
  MarkEnemies(on);
}

void RenderController::Init() {
  const GameManager* game = GameManager::Instance();
  // Display level 4 turns the view on; level 3, or no GameManager, turns it off. Each level start
  // therefore overrides what ShowTarget or HideTarget last set.
  SetSeeThrough(game && game->dataLevel.displayLevel == SEE_THROUGH_LEVEL);
}

// Sides change during a match (a human turned, a new character spawned), so the marks follow.
void RenderController::LateUpdate() {
  if (seeThrough_) MarkEnemies(true);
}

void RenderController::MarkEnemies(bool show) {
  const LevelManager* level = LevelManager::Instance();
  // With a level but no player the loop still runs: nobody counts as an enemy, so old marks are
  // switched off.
  const Character* player = level ? level->Player() : nullptr;
  if (!level) return;
  for (const engine::Handle<Character>& handle : level->characters) {
    Character* c = handle.Get();
    if (!c) continue;
    const bool enemy = show && player && c != player && c->IsAlive && EnumUti::IsHuman(c->role) != EnumUti::IsHuman(player->role);
    engine::SeeThrough* mark = c->gameObject().GetComponent<engine::SeeThrough>();
    if (!enemy) {
      // The mark is disabled, not removed, so it can be reused when the character becomes an enemy
      // again.
      if (mark) mark->SetEnabled(false);
      continue;
    }
    if (!mark) mark = &c->gameObject().AddComponent<engine::SeeThrough>();
    // Set again on every pass, because a marked character may have changed sides.
    mark->color = EnumUti::IsHuman(c->role) ? HUMAN_TINT : MONSTER_TINT;
    mark->SetEnabled(true);
  }
}

}  // namespace hh

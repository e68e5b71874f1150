#pragma once
// The level's render passes that show enemies through walls. When the see-through passes are
// on (the vision booster, some quests, and the whole match on display level 4), every living
// character of the other side from the player is drawn where walls hide it, tinted by its side;
// the target passes are switched the opposite way. Passes are named render passes of the
// level's render settings.
//
// One frame after it starts it listens to the hub: OnLevelStart (Init), OnShowEnemy
// (ShowTarget) and OnHideEnemy (HideTarget).

#include <string>
#include <vector>

#include "core/event_broker.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/routines/routine.h"

namespace hh {

class Character;

class RenderController : public engine::Component {
 public:
  static constexpr int SEE_THROUGH_LEVEL = 4;
  static constexpr engine::Vector4 MONSTER_TINT{1.0f, 0.2f, 0.15f, 0.65f};
  static constexpr engine::Vector4 HUMAN_TINT{0.25f, 0.65f, 1.0f, 0.65f};

  std::vector<std::string> SeeThroughFeatures{"SeeThrough"};
  std::vector<std::string> TargetFeatures;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetSeeThrough(bool on);
  bool seeThrough() const { return seeThrough_; }
  void Init();
  void ShowTarget() { SetSeeThrough(true); }
  void HideTarget() { SetSeeThrough(false); }

 private:
  engine::Routine SubscribeNextFrame();
  // Marks the player's enemies to show through walls (and nobody else).
  void MarkEnemies(bool show);

  bool seeThrough_ = false;
  engine::Handle<EventBroker> broker_;
  engine::EventToken levelStart_{}, showEnemy_{}, hideEnemy_{};
};

}  // namespace hh

#pragma once
// What a resource does while a character holds it. Each pickup of a resource becomes one
// processor on its stack in the character's collector: it is alive from its creation (which
// does the effect) until it is popped, and it counts while it is available (its effective time
// has not run out). Clear undoes what can be seen of the effect; destroying a processor only
// cancels the work it still had scheduled.
//
// Timed work (the invisibility's end, the shield's end, the stealth box's expiry) runs on the
// game manager, so it outlives a character that is put away for a moment; the character is
// re-checked after every wait.

#include <map>
#include <memory>
#include <vector>

#include "collectibles/collectible_resource.h"
#include "core/types.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/scene_view/figure_pose.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/tween/tween.h"

namespace engine {
class Component;
class FigureModel;
class GameObject;
}  // namespace engine

namespace hh {

class Character;
class Collector;
class StealthBox;
class WeaponUser;

class CollectibleResourceProcessor {
 public:
  CollectibleResourceProcessor(Collector& collector, const CollectibleResource& resource);
  virtual ~CollectibleResourceProcessor() = default;
  CollectibleResourceProcessor(const CollectibleResourceProcessor&) = delete;
  CollectibleResourceProcessor& operator=(const CollectibleResourceProcessor&) = delete;

  // The resource while available, else null.
  virtual const CollectibleResource* GetResource() const;
  virtual bool IsAvailable() const;
  // Stops the on-screen speed effect; every processor's clear does this first.
  virtual void Clear();

  const CollectibleResource& resource() const { return resource_; }
  float timeCollected() const { return timeCollected_; }
  // When it runs out (infinite for a permanent one).
  float EndTime() const;

 protected:
  Collector& collector_;  // the collector owns this processor
  CollectibleResource resource_;
  float timeCollected_;
};

// Gold and keys go into the profile when the player picks them up; a letter has no effect of its
// own (the pickup tells the letter quest).
class PlayerResourceProcessor : public CollectibleResourceProcessor {
 public:
  PlayerResourceProcessor(Collector& collector, const CollectibleResource& resource);
};

// What a renderer looked like before the character turned invisible.
struct OriginalLook {
  engine::Handle<engine::Component> renderer;  // a MeshRenderer or a FigureModel
  engine::SurfaceLook mesh;
  engine::FigureColors figure;
};

class InvisibleResourceProcessor : public CollectibleResourceProcessor {
 public:
  // The look the player sees of itself: a faint ghost.
  static constexpr float GHOST_ALPHA = 0.3f;

  InvisibleResourceProcessor(Collector& collector, const CollectibleResource& resource,
                             std::vector<InvisibleResourceProcessor*> stack);
  ~InvisibleResourceProcessor() override;

  void Clear() override;
  void TurnVisible();
  bool isVisible() const { return isVisible_; }

  // Shared by every processor of one stack; the newest alone may restore it.
  std::shared_ptr<std::vector<OriginalLook>> OriginalMaterials;
  bool CanTurnVisible = true;

 private:
  void TurnInvisible();
  void Record(engine::GameObject& root);
  void Hide(const OriginalLook& look) const;
  void OnChangeWeapon(WeaponUser& user, Character& character);
  engine::Routine RestoreRoutine(float seconds);
  void StopListening();

  bool isVisible_ = true;
  engine::RoutineId restore_;
  engine::EventToken weaponToken_{};
  bool listening_ = false;
};

class ShieldProcessor : public CollectibleResourceProcessor {
 public:
  ShieldProcessor(Collector& collector, const CollectibleResource& resource);
  ~ShieldProcessor() override;
  void Clear() override;

 private:
  void End();

  engine::TweenId end_{};
};

class StealthResourseProcessor : public CollectibleResourceProcessor {
 public:
  // The hearing shield while hiding: no hearing radius reaches past this.
  static constexpr float HEARING_SHIELD = 10001;

  StealthResourseProcessor(Collector& collector, const CollectibleResource& resource, bool alreadyStealthy);
  ~StealthResourseProcessor() override;
  void Clear() override;

  bool isInStealthMode() const { return isInStealthMode_; }
  StealthBox* stealthBox() const;
  // The hearing shield this processor adds while its character stands still.
  const CollectibleResource& invisibleResource() const { return invisibleResource_; }

 private:
  void Equip();
  void Listen();
  void StopListening();
  void EnterStealth();
  void LeaveStealth();
  void Unequip();
  engine::Routine ExpiryRoutine();

  CollectibleResource invisibleResource_;
  engine::Handle<StealthBox> stealthBox_;
  bool isInStealthMode_ = false;
  engine::RoutineId expiry_;
  engine::EventToken standToken_{}, moveToken_{}, dieToken_{}, renewToken_{}, levelEndToken_{};
  bool listening_ = false;
};

// The processor class of each type (its constructor does the effect).
std::unique_ptr<CollectibleResourceProcessor> GetProcessor(const CollectibleResource& resource, Collector& collector);

}  // namespace hh

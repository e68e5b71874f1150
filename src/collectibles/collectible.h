#pragma once
// A power-up lying on the map. Its kind (CollectibleParameter) says what one pickup gives; the
// model is what is seen, the collider (a trigger on the "Collectibles" layer) is what a
// collector finds. Taking it hides both; a kind that respawns comes back after its respawn
// time, unless the object is put away first. Collectibles are pooled (CollectibleContainer)
// and laid out by the level's spawners.
//
// Content fields: parameter (data asset name), collectSFX (NONE, PICK_COIN, COLLECT_SPEED,
// COLLECT_KEY), collectFX (template, optional), model and collider (object paths).

#include "engine/assets/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "presentation/sound_names.h"

namespace engine {
class Collider;
class Template;
}  // namespace engine

namespace hh {

class CollectibleParameter;
class Collector;

class Collectible : public engine::Component {
 public:
  static constexpr float COLLECT_FX_HEIGHT = 2;
  static constexpr int PICKUP_VIBRATION_MS = 75;

  const CollectibleParameter* parameter = nullptr;
  TypeSoundIngame collectSFX = TypeSoundIngame::NONE;
  const engine::Template* collectFX = nullptr;
  engine::Handle<engine::GameObject> model;
  engine::Handle<engine::Collider> collider;
  bool isAlive = true;

  // Raised when it is taken (not a letter the player takes: the letter quest hears of that) and
  // whenever its object is put away.
  engine::Event<Collectible&> OnDisappear;

  bool IsAlive() const;
  const CollectibleParameter* Parameters() const { return parameter; }
  engine::GameObject* Model() const { return model.Get(); }

  // Taken by `collector` (null: taken with no effect, such as a key already found).
  virtual void GetCollected(Collector* collector);
  virtual void Respawn();
  // Every frame of the match, for every living collectible (nothing for a plain one).
  virtual void OnUpdate() {}
  // Hidden until the match is on and `seconds` more have passed.
  void DelayedSpawn(float seconds);

  void OnDisable() override;

 private:
  void Hide();
  void TellThePlayer() const;
  engine::Routine RespawnAfter(float seconds);
  engine::Routine SpawnWhenPlaying(float seconds);
};

// Reads the Collectible's own content fields onto `collectible` (the kinds built on it read
// theirs after).
void ReadCollectibleFields(Collectible& collectible, engine::GameObject& object, const engine::Json& fields,
                           engine::LoadContext& context);

}  // namespace hh

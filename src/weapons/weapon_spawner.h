#pragma once
// Weapon pickups. A level's spawner places three floating weapon models when the level starts
// and replaces each one the player takes, after the level's weapon spawn delay, somewhere at
// least a fifth of the map away from the others. Only the player on the human side takes them;
// taking one equips its weapon at once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hh {

class Character;
class LevelManager;

class WeaponPicker : public engine::Component {
 public:
  static constexpr float MAX_FLOOR_GAP = 3;

  float radius = 1;
  engine::Handle<engine::GameObject> sphere;  // display holder of the model
  engine::Vector3 position{0};
  const engine::Template* weaponTemplate = nullptr;
  engine::Handle<engine::GameObject> model;

  float Radius() const { return radius; }
  void Awake() override;
  void Update() override;
  void SetWeaponUser(const engine::Template* weaponUser);
  void Clean();
  // The character of the level that takes this pickup now, null for none.
  Character* FindTaker(const LevelManager& level) const;

 private:
  void Equip(Character& taker);
};

class WeaponSpawner : public engine::Component {
 public:
  static constexpr int LEVEL_START_COUNT = 3;

  std::vector<const engine::Template*> Weapons;
  int MaxSpawnCount = 3;
  std::vector<engine::Handle<WeaponPicker>> SpawnedWeapons;
  const engine::Template* weaponPickerTemplate = nullptr;

  void Start() override;
  void OnDestroy() override;
  void OnLevelStart();
  void OnPickupWeapon(WeaponPicker& picker);

 private:
  engine::Routine Spawn(const engine::Template* weapon, engine::Vector3 at);
  float Spacing() const;

  engine::EventToken levelStartToken_{};
  engine::EventToken pickupToken_{};
};

}  // namespace hh

#pragma once
// Extra characters added during a match (the level manager's Cascaders): a CharacterSpawner on
// a spawn point places them, and one of three spawn points beside it decides when: at the
// level's start, when the scene asks, or when the player walks into its trigger volume.

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class Character;

class CharacterSpawner : public engine::Component {
 public:
  // A computer character of `role`, placed at the spawner, undying, added to the Cascaders.
  // Null (with a log line) when there is no level or no character for the role.
  Character* Spawn(Role role);
  // The same, placed exactly at the spawner and left unable to move and kill.
  Character* SpawnInPlace(Role role);

 private:
  Character* Take(Role role);
  void Enlist(Character& character, Role role);
};

// What the three spawn points share: the role rule and the one-time spawn.
class SpawnPointBase : public engine::Component {
 public:
  bool isForceToBerole = false;
  Role role = Role::Kira;
  bool IsSpawn = false;
  engine::Handle<CharacterSpawner> spawner;

  void Start() override;
  void OnDestroy() override;
  // The point's role when forced; otherwise a killer from the bag against a human-side player
  // and a human against a monster-side player.
  Role SpawnRole() const;

 protected:
  Character* SpawnOnce();
  // Raised by the hub when the match has been set up.
  virtual void OnLevelStart() {}

 private:
  engine::EventToken levelStartToken_;
};

class SpawnAtStartLevel : public SpawnPointBase {
 protected:
  void OnLevelStart() override { SpawnOnce(); }
};

class BotSpawnPoint : public SpawnPointBase {
 public:
  int roomIndex = 0;
  // Called by the scene.
  Character* SpawnBot() { return SpawnOnce(); }
};

class InstanceBotSpawnPoint : public SpawnPointBase {
 public:
  static constexpr float RELEASE_SECONDS = 1.5f;  // unscaled

  void OnTriggerEnter(engine::Collider& other) override;
  // The chance that the point stays dormant at display level `displayLevel`.
  static float DormantChance(int displayLevel);

 protected:
  void OnLevelStart() override;
};

}  // namespace hh

#pragma once
// The match controller of a level scene. Every level scene carries exactly one; when it has
// started it reports to the game manager, which then opens the lobby.

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Character;

class LevelManager : public engine::Component {
 public:
  static LevelManager* Instance() { return instance_.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool IsPlayerRoleChoosable() const { return isPlayerRoleChoosable; }
  LevelResult Result() const { return result; }

  bool isPlayerRoleChoosable = false;
  LevelResult result = LevelResult::NotDecided;
  engine::Handle<Character> player;
  Role playerRole = Role::Human;

 private:
  static inline engine::Handle<LevelManager> instance_;
};

}  // namespace hh

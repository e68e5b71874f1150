#pragma once
// A booted game standing in a level's lobby, with helpers to start a match with a chosen player
// role, step to a game state, and kill characters the way a weapon does (Kill) or without a
// killer (Die).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/core/time.h"
#include "game/game_fixture.h"
#include "game/level_manager.h"

namespace testing_support {

class MatchFixture : public GameFixture {
 public:
  explicit MatchFixture(std::function<void(hh::BootOptions&)> adjust = {}) : GameFixture(std::move(adjust)) {}

  hh::LevelManager& level() { return *game().CurrentLevelManager(); }
  hh::Character& player() { return *level().Player(); }

  // From the lobby into SHOW_ROLE with the player's role fixed.
  void Start(hh::Role role) {
    ASSERT_TRUE(RunUntilLobby());
    level().isForcePlayerRole = true;
    level().playerRole = role;
    game().StartCurrentLevel();
  }
  // Steps until the game state is `wanted`, at most `seconds` of frames.
  bool RunUntil(hh::GameState wanted, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (state() == wanted) return true;
      Frames(1);
    }
    return state() == wanted;
  }
  // Into IN_GAME with the player's role fixed.
  void StartMatch(hh::Role role) {
    Start(role);
    ASSERT_TRUE(RunUntil(hh::GameState::IN_GAME)) << "state " << static_cast<int>(state());
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  // The living characters of a side, the player left out.
  std::vector<hh::Character*> Others(bool humanSide) {
    std::vector<hh::Character*> found;
    for (const auto& handle : level().characters) {
      hh::Character* c = handle.Get();
      if (c && !c->isPlayer && c->IsAlive && hh::EnumUti::IsHuman(c->role) == humanSide) found.push_back(c);
    }
    return found;
  }
  // Everyone of a side dies, killed by `killer` (null: no killer).
  void KillSide(bool humanSide, hh::Character* killer) {
    for (hh::Character* victim : Others(humanSide)) {
      victim->CanDie = true;
      if (killer) {
        killer->Kill(*victim);
      } else {
        victim->Die(nullptr);
      }
    }
  }
};

}  // namespace testing_support

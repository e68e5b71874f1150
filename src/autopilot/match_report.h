#pragma once
// The headless scoreboard: one line per match (level, the player's role, the side quest's kind
// and whether its objective was done, the result, its length in game seconds, the gold the player picked up, the boosters used, kills by
// weapon kind) and a summary at the end.

#include <cstdio>
#include <map>
#include <string>

#include "core/types.h"
#include "engine/core/event.h"

namespace hh {
class Character;
}

namespace autopilot {

class MatchReport {
 public:
  explicit MatchReport(std::FILE* out);
  ~MatchReport();
  MatchReport(const MatchReport&) = delete;
  MatchReport& operator=(const MatchReport&) = delete;

  // Looks at the game once a frame; returns how many matches have ended so far.
  int Check();
  void PrintSummary() const;

 private:
  struct Match {
    int level = 0;
    hh::Role playerRole = hh::Role::Human;
    float startTime = 0;
    int startGold = 0;
    int boosters = 0;
    std::map<std::string, int> killsByWeapon;
  };
  struct RoleTally {
    int played = 0;
    int won = 0;
  };
  void Begin();
  void End(hh::LevelResult result);
  void OnDie(hh::Character& victim, hh::Character* killer);

  std::FILE* out_;
  bool inMatch_ = false;
  Match current_;
  int ended_ = 0;
  float totalSeconds_ = 0;
  long totalGold_ = 0;
  std::map<hh::Role, RoleTally> byRole_;
  engine::EventToken dieToken_{};
  engine::EventToken boosterToken_{};
};

// What killed: the kind of weapon the killer holds ("none" without a killer or a weapon).
std::string WeaponKindOf(const hh::Character* killer);

}  // namespace autopilot

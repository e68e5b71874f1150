#pragma once
// What the running side quest asks of the player (its goal), as places on the map: a key card, a
// letter or a coin box to walk onto, or a computer, a safe or a plant to break. The autopilot
// reads them here and reaches them with the controls like anything else.

#include <vector>

#include "engine/math/math.h"

namespace autopilot {

struct QuestObjective {
  engine::Vector3 position{0};  // for a thing to break, the middle of its body
  bool breakIt = false;         // broken with the weapon rather than taken by walking onto it
  // Done now it would not win yet: within the card's, the computer's and the safe's first 40 s,
  // with anyone else alive, it only opens the hunt for every last one of them. Better to wait
  // beside it for the window to close.
  bool early = false;
};

// Every objective the running quest still waits for; empty with no quest, a quest that asks for
// nothing (elimination) or one already done.
std::vector<QuestObjective> OpenQuestObjectives();

class QuestObjectives {
 public:
  static constexpr float LOOK_SECONDS = 0.5f;  // the level is searched no more often than this

  // The open objective nearest `from`, or null.
  const QuestObjective* Nearest(const engine::Vector3& from);

 private:
  std::vector<QuestObjective> open_;
  float lookedAt_ = -1;
};

}  // namespace autopilot

#pragma once
// The kill feed in the HUD's top-right corner: one line a kill, "killer  >  victim" in the
// colours of their sides, newest on top, four at most, each gone after a few seconds.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace hh {

class Character;

class KillFeed : public engine::Component {
 public:
  static constexpr int MAX_LINES = 4;
  static constexpr float LINE_SECONDS = 4;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // Builds the line objects under this element.
  void Build();

  void Add(const Character& killer, const Character& victim);
  void Clear();
  // The rich text of a line.
  static std::string LineText(const std::string& killer, bool killerHuman, const std::string& victim, bool victimHuman);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Refresh();

  std::vector<std::string> lines_;   // newest first
  std::vector<float> shownUntil_;    // game time each line goes
  std::vector<engine::Handle<engine::ui::Text>> texts_;
  engine::EventToken killToken_;
};

}  // namespace hh

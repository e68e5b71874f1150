#pragma once
// Marks a breakable as the target of one quest kind (a computer, the coin safe, a plant).
// When it breaks, or a weapon removes it outright, it tells the event hub's
// OnDestroyBreakable, once, and only while a quest of its kind runs: breaking a plant during
// the computer quest counts for nothing.
//
// Content fields: quest (the kind: "Computer", "Safe" or "Plant").

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace hh {

class BreakableObject;

class QuestTarget : public engine::Component {
 public:
  std::string quest;

  void Awake() override;
  void OnDestroy() override;

  // Its object broke: the running quest hears of it when it is of this kind.
  void Report();
  bool IsReported() const { return reported_; }

  // The targets of `quest` not yet broken, in the engine's objects.
  static int CountFor(const engine::Engine& engine, std::string_view quest);
  // Their objects.
  static void Standing(const engine::Engine& engine, std::string_view quest, std::vector<engine::GameObject*>& objects);

 private:
  engine::Handle<BreakableObject> breakable_;
  engine::EventToken token_{};
  bool reported_ = false;
};

}  // namespace hh

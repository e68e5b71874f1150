#pragma once
// A quest's key: the elevator card, the key of the kidnapped baby's room. It sits beside the
// Collectible of its object (a kind only the player may take, with nothing in it) and tells
// the event hub's OnKeyCollected when the player takes it, which the running quest hears.
// It watches the collectible's OnDisappear: that is raised when someone takes it (the model
// hides) and when the object is put away (the object goes), and only the first means taken.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace hh {

class Collectible;

class QuestKey : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  bool IsTaken() const { return taken_; }

  // The objects of the keys in play not taken yet (the ones put away are gone).
  static void Untaken(const engine::Engine& engine, std::vector<engine::GameObject*>& keys);

 private:
  void OnDisappear(Collectible& collectible);

  engine::Handle<Collectible> collectible_;
  engine::EventToken token_{};
  bool taken_ = false;
};

}  // namespace hh

#pragma once
// A model that shows the player's own skin (the lobby's and the shop's figure of the player):
// whenever it is enabled it takes the colours of the skin the player wears.

#include "engine/core/component.h"
#include "engine/scene_view/figure_model.h"
#include "progression/economy_tables.h"

namespace hh {

// Gives every figure under `root` the colours of skin `id`; false (and nothing changes) when the
// skin table has no such skin.
bool DressSkin(engine::GameObject& root, int id);

class SkinCharacter : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace hh

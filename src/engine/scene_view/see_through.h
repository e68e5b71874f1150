#pragma once
// Marks a character (its object and everything under it) to be drawn where walls hide it, in a
// flat glowing colour, while the level's "SeeThrough" pass is on: how a revealed enemy shows
// through the walls of the level.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class SeeThrough final : public Component {
 public:
  Vector4 color{1, 0.25f, 0.2f, 0.6f};

  void OnEnable() override;
  void OnDisable() override;
  ~SeeThrough() override;
};

}  // namespace engine

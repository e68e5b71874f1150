#pragma once
// Day or night for the level: every level scene carries one LightManager, which, when the level
// starts, picks the sky from the player's level number (display levels 1 and 2 are day, 3 and 4
// night, 5 and 6 day, ...), sets the ambient light and the fog's reach to match, and asks the
// skybox manager for that sky.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace hh {

enum class SkyboxType { DAY = 0, NIGHT = 1 };

// The sky of a display level: night when (level - 1) mod 4 is 2 or 3.
SkyboxType SkyboxTypeFor(int displayLevel);

class LightManager : public engine::Component {
 public:
  static constexpr float DAY_FOG_END = 600;
  static constexpr float NIGHT_FOG_END = 3000;

  engine::Vector4 AmbientDay{0.55f, 0.53f, 0.5f, 1};
  engine::Vector4 AmbientNight{0.17f, 0.2f, 0.32f, 1};
  hh::SkyboxType SkyboxType = hh::SkyboxType::DAY;

  void Start() override { SetupLight(); }
  // For the level the player is on now (display level 1 without a game manager).
  void SetupLight();
  void SetupLight(int displayLevel);
};

}  // namespace hh

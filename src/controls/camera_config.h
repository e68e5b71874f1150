#pragma once
// Look sensitivity and pitch limits of the player's controls: the game manager's table, read
// from the main scene's content. The weapon positioner raises the scope flag, which slows the
// look down.
//
// Content (the game manager's "CameraConfig" object): sensitivityX, sensitivityY (above 0),
// minimumY, maximumY (degrees of pitch, -90..90, minimumY at most maximumY).

#include "engine/assets/component_registry.h"

namespace hh {

class CameraConfig {
 public:
  static constexpr float SCOPE_FACTOR = 0.4f;

  float sensitivityX = 50;
  float sensitivityY = 3.6f;
  float minimumY = -90;
  float maximumY = 22;
  bool isScope = false;

  float SensitivityX() const { return isScope ? sensitivityX * SCOPE_FACTOR : sensitivityX; }
  float SensitivityY() const { return isScope ? sensitivityY * SCOPE_FACTOR : sensitivityY; }
  float MinimumY() const { return minimumY; }
  float MaximumY() const { return maximumY; }
  void SetScope(bool scope) { isScope = scope; }

  // The table in force: the game manager's when there is one, else the defaults.
  static CameraConfig& Active();
};

// Reads the table from `fields[field]` (an object); every bad value is an error naming the
// object and the field, and keeps its default.
CameraConfig ReadCameraConfig(engine::LoadContext& context, const engine::GameObject& object,
                              const engine::Json& fields, const char* field);

}  // namespace hh

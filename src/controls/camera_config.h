#pragma once
// Look sensitivity and pitch limits of the player's controls. One table for the game, read from
// the main scene; the weapon positioner raises the scope flag, which slows the look down.

namespace hh {

class CameraConfig {
 public:
  float sensitivityX = 50;
  float sensitivityY = 3.6f;
  float minimumY = -90;
  float maximumY = 22;
  bool isScope = false;

  float SensitivityX() const { return isScope ? sensitivityX * 0.4f : sensitivityX; }
  float SensitivityY() const { return isScope ? sensitivityY * 0.4f : sensitivityY; }
  float MinimumY() const { return minimumY; }
  float MaximumY() const { return maximumY; }
  void SetScope(bool scope) { isScope = scope; }

  // The table in force (the game manager's).
  static CameraConfig& Active() {
    static CameraConfig config;
    return config;
  }
};

}  // namespace hh

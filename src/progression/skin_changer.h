#pragma once
// The look of a character: its skin, the layers its renderers sit on by side, and the freeze
// look. This is the part that exists now: it records what the character asks of it (the
// cosmetics work gives it skins, renderer layers and effects).

#include "engine/core/component.h"

namespace hh {

class SkinChanger : public engine::Component {
 public:
  static constexpr int allyLayer = 13;
  static constexpr int enemyLayer = 21;
  static constexpr int dieLayer = 9;

  int skin = 0;

  // The flag is the character's player flag; the skin does not depend on it yet.
  void Init(bool isMine) {
    ++initCount;
    lastInitIsMine = isMine;
  }
  void SetRendererLayer() { ++rendererLayerCount; }
  void GetFreezeFX() { showsFreezeLook = true; }
  void GetUnfreezeFX() { showsFreezeLook = false; }

  int initCount = 0;
  bool lastInitIsMine = false;
  int rendererLayerCount = 0;
  bool showsFreezeLook = false;
};

}  // namespace hh

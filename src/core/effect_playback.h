#pragma once
// What a playing visual effect tells the game logic: whether it is still playing (children's
// emitters included). The effects' components implement it next to their component base; the
// game logic finds it on an object by a cross-cast (GetComponent<EffectPlayback>()), so it
// needs nothing from the renderer.

namespace hh {

class EffectPlayback {
 public:
  virtual ~EffectPlayback() = default;
  virtual bool IsPlaying() const = 0;
};

}  // namespace hh

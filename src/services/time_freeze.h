#pragma once
// A hold on the game's clock: while held, the time scale is 0; let go, it goes back to what it
// was when the hold began, so a pause of someone else's (the player's, another hold's) is never
// lifted by ours.

#include <optional>

namespace hh {

class TimeFreeze {
 public:
  ~TimeFreeze() { Hold(false); }

  void Hold(bool held);
  bool IsHeld() const { return before_.has_value(); }

 private:
  std::optional<float> before_;
};

}  // namespace hh

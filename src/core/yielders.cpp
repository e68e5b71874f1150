#include "core/yielders.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace hh {

namespace {
// The cache key: `seconds` in hundredths, an exact tie going to the even neighbour. Written out
// rather than left to the floating-point rounding mode.
int64_t Hundredths(float seconds) {
  const double scaled = static_cast<double>(seconds) * 100.0;
  if (!std::isfinite(scaled) || std::abs(scaled) > 1e15) {
    engine::Log::Warning("Yielders: a wait of " + std::to_string(seconds) + " s is treated as no wait");
    return 0;
  }
  const double below = std::floor(scaled);
  const double fraction = scaled - below;
  auto whole = static_cast<int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
  return whole;
}
}  // namespace

const engine::Wait& Yielders::Get(float seconds) {
  const int64_t key = Hundredths(seconds);
  auto it = _timeInterval.find(key);
  if (it == _timeInterval.end()) {
    it = _timeInterval.emplace(key, engine::Wait{static_cast<float>(static_cast<double>(key) / 100.0)}).first;
  }
  return it->second;
}

}  // namespace hh

#pragma once
// Shared wait objects for routines, so timed sequences do not make a new wait for every delay:
//
//   co_await Yielders::Get(0.5f);
//   co_await Yielders::EndOffFrame();
//
// Durations are rounded to two decimals (ties to the even digit, in double precision), and one
// wait exists per rounded value: Get(0.123f) and Get(0.12f) are the same object, 0.12 s long.

#include <cstdint>
#include <map>

#include "engine/routines/routine.h"

namespace hh {

class Yielders {
 public:
  static const engine::Wait& Get(float seconds);
  static const engine::EndOfFrame& EndOffFrame() { return endOfFrame; }

 private:
  static inline std::map<int64_t, engine::Wait> _timeInterval;
  static inline const engine::EndOfFrame endOfFrame{};
};

}  // namespace hh

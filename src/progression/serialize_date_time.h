#pragma once
// A date stored inside another record (the daily gift): the six parts of a local date-time.

#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "core/helper.h"

namespace hh {

struct SerializeDateTime {
  int day = 1;
  int month = 1;
  int year = 1;
  int second = 0;
  int minute = 0;
  int hour = 0;

  SerializeDateTime() = default;
  explicit SerializeDateTime(const std::tm& local);  // milliseconds are not kept
  std::tm ToDatetime() const;
  // The same, as the game's clock counts time (Helper::Now).
  explicit SerializeDateTime(Helper::DateTime local);
  Helper::DateTime ToLocalTime() const;
  std::string ToString() const;

  nlohmann::ordered_json ToJson() const;
  static bool FromJson(const nlohmann::json& json, SerializeDateTime& out);
};

}  // namespace hh

/*
 * Converts a six-part local date between std::tm, the game's clock type and JSON. The parts are
 * plain integers that nothing checks on the way in; ToLocalTime is where odd values are brought
 * back onto the calendar, while ToDatetime copies them as they are.
 */
#include "progression/serialize_date_time.h"

#include <algorithm>

namespace hh {

// std::tm counts months from 0 and years from 1900, so March 2024 arrives as 2 and 124 and is kept
// as 3 and 2024.
SerializeDateTime::SerializeDateTime(const std::tm& local)
    : day(local.tm_mday),
      month(local.tm_mon + 1),
      year(local.tm_year + 1900),
      second(local.tm_sec),
      minute(local.tm_min),
      hour(local.tm_hour) {}

std::tm SerializeDateTime::ToDatetime() const {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value leaves it to mktime to work out whether daylight saving applies.
  t.tm_isdst = -1;
  return t;
}

SerializeDateTime::SerializeDateTime(Helper::DateTime local) {
  using namespace std::chrono;
  // floor goes to the earlier midnight even for times before the epoch, so the time of day left
  // over is never negative.
  const local_days midnight = floor<days>(local);
  const year_month_day date(midnight);
  const hh_mm_ss clock(local - midnight);
  day = static_cast<int>(static_cast<unsigned>(date.day()));
  month = static_cast<int>(static_cast<unsigned>(date.month()));
  year = static_cast<int>(date.year());
  hour = static_cast<int>(clock.hours().count());
  minute = static_cast<int>(clock.minutes().count());
  second = static_cast<int>(clock.seconds().count());
}

// Out-of-range parts (a hand-edited record) roll over as a calendar would rather than fail; the
// year is held to the calendar's four digits.
Helper::DateTime SerializeDateTime::ToLocalTime() const {
  using namespace std::chrono;
  const std::chrono::year_month january = std::chrono::year(std::clamp(year, 1, 9999)) / std::chrono::month(1);
  // Counting months from January carries into the year: month 14 of 2024 gives February 2025, and
  // month 0 gives December 2023.
  const std::chrono::year_month monthStart = january + months(month - 1);
  // Days are added to the 1st, which exists in every month, so 31 February 2023 becomes 3 March.
  return local_days(monthStart / std::chrono::day(1)) + days(day - 1) + hours(hour) + minutes(minute) + seconds(second);
}

std::string SerializeDateTime::ToString() const { return ToJson().dump(); }

nlohmann::ordered_json SerializeDateTime::ToJson() const {
  nlohmann::ordered_json j;
  j["day"] = day;
  j["month"] = month;
  j["year"] = year;
  j["second"] = second;
  j["minute"] = minute;
  j["hour"] = hour;
  return j;
}

bool SerializeDateTime::FromJson(const nlohmann::json& json, SerializeDateTime& out) {
  if (!json.is_object()) return false;
  // Parsed into a temporary so that out is untouched on failure. A missing key keeps its default;
  // a value of the wrong type throws and the whole record is refused.
  SerializeDateTime d;
  try {
    d.day = json.value("day", d.day);
    d.month = json.value("month", d.month);
    d.year = json.value("year", d.year);
    d.second = json.value("second", d.second);
    d.minute = json.value("minute", d.minute);
    d.hour = json.value("hour", d.hour);
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  out = d;
  return true;
}

}  // namespace hh

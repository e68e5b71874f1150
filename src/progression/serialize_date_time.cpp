#include "progression/serialize_date_time.h"

namespace hh {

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
  t.tm_isdst = -1;
  return t;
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

/*
 * Turns times and dates into text and back, and holds a few small game helpers. Now reads the
 * replaceable clock, or the system's local time when none is set; CheckNewDay compares that with a
 * stored text read by ParseDateTime. FormatDateTime and ParseDateTime must keep to the same
 * layout, since saved dates pass through both.
 */
#include "core/helper.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace hh {

namespace {
// Pads to at least two digits: 7 gives "07", 12 stays "12", and 125 keeps all three.
std::string Padded(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "MM:SS", or "MM<major> SS<minor>" with the letters.
std::string TimeText(int major, int minor, bool isSpaceSpecial, const char* majorLetter, const char* minorLetter) {
  std::string text = Padded(major);
  text += isSpaceSpecial ? std::string(majorLetter) + " " : ":";
  text += Padded(minor);
  if (isSpaceSpecial) text += minorLetter;
  return text;
}
}  // namespace

std::string Helper::FormatPlacement(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  // The search resumes after the inserted text, so a value that itself contains "{0}" is not
  // expanded again and the loop ends. With "video_reward_upgrade_{0}" and "hp", the match is at 21
  // and the next search starts at 23, the end.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
    text.replace(at, 3, value);
  }
  return text;
}

std::string Helper::FormatTime(int minute, int second, bool isSpaceSpecial) {
  return TimeText(minute, second, isSpaceSpecial, "M", "S");
}

std::string Helper::FormatTimeIgnorSecond(int hour, int minute, bool isSpaceSpecial) {
  return TimeText(hour, minute, isSpaceSpecial, "H", "M");
}

int Helper::GetRandomGoldReward() { return engine::Random::Range(100, 250); }

Helper::Clock& Helper::clock() {
  // Built on first use, so the clock can be set or read even while other static objects are being
  // initialised.
  static Clock c;
  return c;
}

void Helper::SetClock(Clock c) { clock() = std::move(c); }

Helper::DateTime Helper::Now() {
  if (clock()) return clock()();
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  using namespace std::chrono;
  // std::tm counts years from 1900 and months from 0: January 2024 arrives as 124 and 0.
  const year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                            day(static_cast<unsigned>(local.tm_mday))};
  return local_days(date) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
}

std::string Helper::FormatDateTime(DateTime time) {
  using namespace std::chrono;
  // floor rounds towards the past, so the remainder is a time of day from 00:00:00 to 23:59:59
  // even for dates before 1970.
  const local_days midnight = floor<days>(time);
  const year_month_day date(midnight);
  const hh_mm_ss clock(time - midnight);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

namespace {
// Reads exactly `width` digits at `at` of `text`.
bool ReadDigits(std::string_view text, size_t at, size_t width, int& out) {
  if (at + width > text.size()) return false;
  // from_chars alone would accept a minus sign or stop early at a stray character, so "-5" and
  // "1x" have to be refused here.
  for (size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc{};
}
}  // namespace

std::optional<Helper::DateTime> Helper::ParseDateTime(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS": the separators at their places, digits everywhere else.
  constexpr std::string_view shape = "0000-00-00 00:00:00";
  if (text.size() != shape.size()) return std::nullopt;
  for (size_t i = 0; i < shape.size(); ++i) {
    // A '0' in the shape only marks a digit's place; ReadDigits checks those places afterwards.
    if (shape[i] != '0' && text[i] != shape[i]) return std::nullopt;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
      !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() refuses days the calendar lacks, such as 2023-02-30. The hour limit also refuses
  // "24:00:00".
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return local_days(date) + hours(h) + minutes(mi) + seconds(s);
}

bool Helper::CheckNewDay(std::string_view stringTimeCheck, bool /*isUnbiasedTime*/) {
  const std::optional<DateTime> checked = ParseDateTime(stringTimeCheck);
  if (!checked) return true;
  // Counting from midnight makes this a calendar check: for "2024-03-05 23:50:00" the answer turns
  // true at 00:00:00 on 6 March, ten minutes later. A clock set back to before the stored date
  // gives false.
  const DateTime midnight = std::chrono::floor<std::chrono::days>(*checked);
  return Now() - midnight >= std::chrono::days(1);
}

void Helper::SetLayerRecursively(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  // Goes down through children of children; an object without children ends the recursion.
  for (engine::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace hh

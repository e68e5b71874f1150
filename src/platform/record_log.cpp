/*
 * Stamps a record with the UTC time and keeps it in a file and in a bounded queue. The file is
 * opened at the first Append, in append mode, so lines from earlier runs stay. If that fails, the
 * queue alone goes on serving records() and Where.
 */
#include "platform/record_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"

namespace platform {

namespace {

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // strftime returns the 19 characters written, so the fraction lands right behind them:
  // 1700000000123 ms % 1000 gives .123Z.
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

}  // namespace

void RecordLog::Append(const Record& fields) {
  // Put in first because ordered_json keeps insertion order, so each line opens with its time.
  Record record = {{"at", UtcNow()}};
  record.update(fields);
  if (!triedOpen_) {
    triedOpen_ = true;
    out_.open(file_, std::ios::app | std::ios::binary);
    if (!out_) engine::Log::Warning("Platform: cannot append to " + file_.string() + "; records stay in memory only");
  }
  if (out_) {
    // Text from the game is not guaranteed UTF-8; a bad byte must not lose the line.
    out_ << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
  }
  records_.push_back(std::move(record));
  if (records_.size() > MEMORY_LIMIT) records_.pop_front();
}

std::deque<RecordLog::Record> RecordLog::Where(std::string_view key, std::string_view value) const {
  std::deque<Record> found;
  for (const Record& r : records_) {
    const auto it = r.find(key);
    // The type is tested first because get_ref throws on a value that is not a string.
    if (it != r.end() && it->is_string() && it->get_ref<const std::string&>() == value) found.push_back(r);
  }
  return found;
}

}  // namespace platform

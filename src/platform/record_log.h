#pragma once
// What a stand-in service reports, kept twice: appended as one JSON object per line to a file in
// the data dir (for a developer to read after a run) and in memory (for tests to assert on).
// Each record gets the wall-clock time it was made under "at".

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class RecordLog {
 public:
  using Record = nlohmann::ordered_json;
  // A long headless run must not grow without bound; the file keeps everything.
  static constexpr size_t MEMORY_LIMIT = 10000;

  explicit RecordLog(std::filesystem::path file) : file_(std::move(file)) {}

  void Append(const Record& fields);
  // Oldest first.
  const std::deque<Record>& records() const { return records_; }
  // The records whose `key` holds the text `value`, oldest first.
  std::deque<Record> Where(std::string_view key, std::string_view value) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  bool triedOpen_ = false;
  std::deque<Record> records_;
};

}  // namespace platform

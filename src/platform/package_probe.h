#pragma once
// Whether another app is installed on the device. The stand-in reads the installed package
// names from installed_apps.json in the data dir, a JSON list of texts:
//
//   ["com.example.puzzle", "com.example.racer"]
//
// The file is read again whenever it changes. No file means nothing is installed; a broken file
// is logged once and also means nothing is installed. Each question is recorded in
// platform_events.jsonl.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/record_log.h"

namespace platform {

class PackageProbe {
 public:
  static constexpr const char* FILE_NAME = "installed_apps.json";

  PackageProbe(std::filesystem::path file, RecordLog& log) : file_(std::move(file)), log_(log) {}

  bool IsInstalled(std::string_view packageName);

 private:
  void Refresh();

  std::filesystem::path file_;
  RecordLog& log_;
  std::set<std::string, std::less<>> installed_;
  std::filesystem::file_time_type readVersion_{};
  bool haveRead_ = false;
};

}  // namespace platform

/*
 * Answers from an in-memory set of names that Refresh brings up to date before each question. The
 * file's modification time decides whether to parse again, so a repeated question costs one time
 * lookup and a log record.
 */
#include "platform/package_probe.h"

#include <optional>
#include <system_error>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace platform {

bool PackageProbe::IsInstalled(std::string_view packageName) {
  Refresh();
  const bool installed = installed_.contains(packageName);
  log_.Append(
      {{"service", "packages"}, {"action", "is_installed"}, {"package", packageName}, {"installed", installed}});
  return installed;
}

void PackageProbe::Refresh() {
  std::error_code ec;
  const auto version = std::filesystem::last_write_time(file_, ec);
  if (ec) {  // no file: nothing installed
    installed_.clear();
    // Forgetting the read makes a file that comes back with the same time be parsed again.
    haveRead_ = false;
    return;
  }
  if (haveRead_ && version == readVersion_) return;
  // Marked as read before parsing, so a broken file is reported once for each modification time,
  // not on each question.
  haveRead_ = true;
  readVersion_ = version;
  installed_.clear();

  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file_, error);
  if (!json || !json->is_array()) {
    engine::Log::Problem("Installed apps: " + (json ? file_.string() + " is not a JSON list of package names" : error) +
                         "; none count as installed");
    return;
  }
  for (const auto& entry : *json) {
    if (entry.is_string()) {
      installed_.insert(entry.get<std::string>());
    } else {
      engine::Log::Problem("Installed apps: " + file_.string() + ": " + entry.dump() + " is not a package name");
    }
  }
}

}  // namespace platform

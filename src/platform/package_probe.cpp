#include "platform/package_probe.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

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
    haveRead_ = false;
    return;
  }
  if (haveRead_ && version == readVersion_) return;
  haveRead_ = true;
  readVersion_ = version;
  installed_.clear();

  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) {
    engine::Log::Problem("Installed apps: " + file_.string() +
                         " is not a JSON list of package names; none count as installed");
    return;
  }
  for (const auto& entry : json) {
    if (entry.is_string()) {
      installed_.insert(entry.get<std::string>());
    } else {
      engine::Log::Problem("Installed apps: " + file_.string() + ": " + entry.dump() + " is not a package name");
    }
  }
}

}  // namespace platform

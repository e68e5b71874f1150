#include "core/package_utils.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "platform/services.h"

namespace hh {

bool PackageUtils::CheckInstalled(std::string_view packageName) {
  if (!platform::Services::HasCurrent()) {
    engine::Log::Warning("PackageUtils: no platform services; " + std::string(packageName) + " counts as not installed");
    return false;
  }
  try {
    return platform::Services::Current().packages().IsInstalled(packageName);
  } catch (const std::exception& e) {
    engine::Log::Warning("PackageUtils: asking for " + std::string(packageName) + " failed: " + e.what());
    return false;
  }
}

}  // namespace hh

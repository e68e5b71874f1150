// The core helpers sit below the phone's services and ask them through hooks; this fills in the
// installed-app probe for every program that links the game.

#include <exception>
#include <string>

#include "core/package_utils.h"
#include "engine/core/log.h"
#include "platform/services.h"

namespace hh {
namespace {

bool IsInstalledOnTheDevice(std::string_view packageName) {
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

// Filled in before main runs (the hook is a plain pointer, set before any code can ask).
const bool HOOKED = [] {
  PackageUtils::SetInstalledProbe(IsInstalledOnTheDevice);
  return true;
}();

}  // namespace
}  // namespace hh

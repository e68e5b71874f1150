/*
 * Answers whether an app is installed by calling the probe set beforehand; without one it warns
 * and says no.
 */
#include "core/package_utils.h"

#include <string>

#include "engine/core/log.h"

namespace hh {

bool PackageUtils::CheckInstalled(std::string_view packageName) {
  if (!installedProbe) {
    engine::Log::Warning("PackageUtils: no installed-app probe; " + std::string(packageName) + " counts as not installed");
    return false;
  }
  return installedProbe(packageName);
}

}  // namespace hh

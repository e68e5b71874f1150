#pragma once
// Whether another app is installed on the device (the cross-promotion list hides apps the
// player already has). Asks the platform's installed-app probe, which the services layer, above
// this one, hands over through a hook (services/core_hooks.cpp).

#include <string_view>

namespace hh {

class PackageUtils {
 public:
  // False when the app is not installed or the question cannot be asked.
  static bool CheckInstalled(std::string_view packageName);

  using InstalledProbe = bool (*)(std::string_view packageName);
  static void SetInstalledProbe(InstalledProbe probe) { installedProbe = probe; }

 private:
  static inline InstalledProbe installedProbe = nullptr;
};

}  // namespace hh

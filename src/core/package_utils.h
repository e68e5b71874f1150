#pragma once
// Whether another app is installed on the device (the cross-promotion list hides apps the
// player already has). Asks the platform's installed-app probe.

#include <string_view>

namespace hh {

class PackageUtils {
 public:
  // False when the app is not installed or the question cannot be asked.
  static bool CheckInstalled(std::string_view packageName);
};

}  // namespace hh

#pragma once
// Starting a desktop program (the URL opener, the notification sender) for the game. The
// program is found on PATH and given its arguments as a vector: no shell ever sees them, so a
// URL or a title from a server cannot become a command. The child is reaped in the background;
// the game never waits for it.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DesktopLauncher {
 public:
  // Whether `program` is an executable file in a directory of PATH.
  static bool IsAvailable(std::string_view program);
  // Starts argv[0] with the rest as its arguments; false (logged) when it cannot be started.
  static bool Launch(const std::vector<std::string>& argv);
};

}  // namespace platform

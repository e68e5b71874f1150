#pragma once
// Where the game's content is: next to an installed binary (<prefix>/bin/hidehunt reads
// <prefix>/share/hidehunt/content), else the source tree's content folder for a build that
// runs from its build directory.

#include <filesystem>
#include <optional>

namespace render {

// The folder of the running executable (from /proc/self/exe), if the system tells.
std::optional<std::filesystem::path> ExecutableDir();

// The first of <executable dir>/../share/hidehunt/content and the source tree's content dir that
// holds a levels folder; the source tree's path when neither does.
std::filesystem::path LocateContent(const std::optional<std::filesystem::path>& executableDir);

}  // namespace render

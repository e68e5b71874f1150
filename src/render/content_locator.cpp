/*
 * Turns the executable's own place on disk into a content folder, and answers failures with an
 * empty value or a fallback path, since the queries take error codes.
 */
#include "render/content_locator.h"

#include <system_error>

namespace render {

std::optional<std::filesystem::path> ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

std::filesystem::path LocateContent(const std::optional<std::filesystem::path>& executableDir) {
  const std::filesystem::path source = HH_SOURCE_CONTENT_DIR;
  std::error_code ec;
  if (executableDir) {
    // From /opt/bin this gives /opt/share/hidehunt/content; the bin/.. pair is dropped textually.
    const std::filesystem::path installed = (*executableDir / ".." / "share" / "hidehunt" / "content").lexically_normal();
    if (std::filesystem::is_directory(installed / "levels", ec)) return installed;
  }
  return source;
}

}  // namespace render

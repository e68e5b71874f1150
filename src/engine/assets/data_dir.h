#pragma once
// The data dir: where saves, logs and the local stand-ins of the platform services keep their
// files. Resolved once at boot: --data-dir when given, else the per-user data location of the
// XDG base-directory rules ($XDG_DATA_HOME/HideAndHunt/hidehunt, or
// ~/.local/share/HideAndHunt/hidehunt), created when missing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataDir {
 public:
  static constexpr const char* ORGANIZATION = "HideAndHunt";
  static constexpr const char* APPLICATION = "hidehunt";
  static constexpr const char* PREFS_FILE = "prefs.db";
  static constexpr const char* CRASH_REPORT_FILE = "crash_report.log";

  // Resolves the data dir, creates it (new folders private to the user) and remembers it for
  // Path() and File(). A folder the player names (`overridePath`, --data-dir) must be usable:
  // when it is a file or cannot be made, nothing is returned and `error` says why, since saves
  // sent elsewhere would be lost to that player. The default location, when it cannot be made,
  // gives way to a folder under the system temp dir with a log line, so the run can go on; its
  // files do not outlive a reboot.
  static std::optional<std::filesystem::path> Resolve(std::optional<std::filesystem::path> overridePath,
                                                      std::string& error);
  // The per-user default location, or nothing when neither XDG_DATA_HOME nor the home folder is
  // known.
  static std::optional<std::filesystem::path> DefaultLocation();

  // Empty until Resolve() ran.
  static const std::filesystem::path& Path() { return path_(); }
  static std::filesystem::path File(std::string_view name) { return Path() / name; }

  // Points the crash-report log at crash_report.log in the data dir.
  static void RouteCrashReport();

 private:
  static std::filesystem::path& path_();
};

}  // namespace engine

/*
 * Chooses the one folder the run stores its files in, creates it and keeps it in a function-local
 * static that Path() and File() read. Resolve() tries an override and stops there if it fails;
 * without an override it goes from the default location to a per-user temp folder. It has to run
 * before RouteCrashReport() or File(), because joining a name to the still empty path gives a name
 * relative to the working directory.
 */
#include "engine/assets/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Environment paths count only when absolute: the base-directory rules say a relative one is
// invalid and must be ignored.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<fs::path> HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return home;
  // No HOME (a service account, a stripped environment): the password database still knows.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    fs::path path(entry->pw_dir);
    if (path.is_absolute()) return path;
  }
  return std::nullopt;
}

// Creates the missing folders of `dir` one by one, each readable by the user alone, as the
// base-directory rules ask of the folders they name.
bool CreatePrivateDirectories(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  std::vector<fs::path> missing;
  // Climbs from `dir` to the nearest ancestor that exists. With only ~/.local present, the default
  // location collects hidehunt, HideAndHunt and share, so the loop below runs backwards to make
  // parents first.
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    // The root is its own parent, so without this the climb would never end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    fs::create_directory(*it, ec);
    if (ec) {
      error = it->string() + ": " + ec.message();
      return false;
    }
    // create_directory leaves the mode to the umask, hence the explicit 0700. Folders that existed
    // before keep their mode, as they are not in `missing`.
    fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // Catches a `dir` that is a file: it exists, so nothing was missing and nothing failed above.
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + ": exists and is not a folder";
    return false;
  }
  return true;
}

fs::path TempFallback() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  // The user id keeps accounts sharing one temp folder apart: user 1000 gets hidehunt-data-1000.
  return temp / (std::string(DataDir::APPLICATION) + "-data-" + std::to_string(getuid()));
}

}  // namespace

fs::path& DataDir::path_() {
  static fs::path path;
  return path;
}

std::optional<fs::path> DataDir::DefaultLocation() {
  std::optional<fs::path> base = AbsoluteFromEnvironment("XDG_DATA_HOME");
  if (!base) {
    std::optional<fs::path> home = HomeFolder();
    if (!home) return std::nullopt;
    base = *home / ".local" / "share";
  }
  return *base / ORGANIZATION / APPLICATION;
}

std::optional<fs::path> DataDir::Resolve(std::optional<fs::path> overridePath, std::string& error) {
  if (overridePath) {
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the data dir.
    fs::path wanted = overridePath->empty() ? fs::path() : fs::absolute(*overridePath, ec).lexically_normal();
    if (wanted.empty() || ec) {
      error = "the data dir '" + overridePath->string() + "' is not a usable folder name";
      return std::nullopt;
    }
    if (!CreatePrivateDirectories(wanted, error)) {
      error = "the data dir cannot be used: " + error;
      return std::nullopt;
    }
    path_() = wanted;
    return path_();
  }
  std::optional<fs::path> wanted = DefaultLocation();
  error = "neither XDG_DATA_HOME nor a home folder is known";
  if (wanted && CreatePrivateDirectories(*wanted, error)) {
    path_() = *wanted;
    return path_();
  }
  const fs::path fallback = TempFallback();
  std::string fallbackError;
  if (!CreatePrivateDirectories(fallback, fallbackError)) error += "; " + fallbackError;
  Log::Problem("Data dir: " + error + "; saves and logs go to " + fallback.string() +
               " for this run and may not survive a reboot");
  error.clear();
  path_() = fallback;
  return path_();
}

void DataDir::RouteCrashReport() { Log::SetCrashReportFile(File(CRASH_REPORT_FILE)); }

}  // namespace engine

/*
 * Looks programs up on PATH and starts them as child processes. Launch does its own PATH search
 * through posix_spawnp, so it does not need IsAvailable to be called first.
 */
#include "platform/desktop_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace platform {

bool DesktopLauncher::IsAvailable(std::string_view program) {
  const char* path = std::getenv("PATH");
  // A slash is refused because joining an absolute name such as /bin/ls to a directory would
  // replace that directory.
  if (!path || program.empty() || program.find('/') != std::string_view::npos) return false;
  std::string_view dirs(path);
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(0, colon)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
  }
  return false;
}

bool DesktopLauncher::Launch(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The array borrows argv's strings for the spawn call and must end in a null pointer.
  args.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    engine::Log::Warning("Desktop: cannot start " + argv[0] + " (error " + std::to_string(error) + ")");
    return false;
  }
  // Waiting keeps the exited child from lingering as a zombie. Its exit status is dropped, so true
  // means started, not succeeded.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace platform

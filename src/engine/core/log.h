#pragma once
// The engine log (switchable; the game manager switches it off at start, as a release build
// would) and the crash-report log, which always writes: it is what a player sends us after a
// bad run. Tests capture lines through a sink.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // The switch of the engine log. Errors about bad outside input (a corrupt save, a broken level
  // file) go through Problem(), which ignores the switch: a player must be able to see them.
  static void SetEnabled(bool enabled) { state().enabled = enabled; }
  static bool IsEnabled() { return state().enabled; }
  static void Problem(std::string_view message);

  // Replaces the default sink (standard error). Returns the previous one.
  static Sink SetSink(Sink sink);

  // Crash-report log: one file in the data dir, appended to, always on.
  static void SetCrashReportFile(const std::filesystem::path& path);
  static void CrashReport(std::string_view message);
  static const std::filesystem::path& CrashReportFile() { return state().crashFile; }

 private:
  struct State {
    bool enabled = true;
    Sink sink;
    std::filesystem::path crashFile;
  };
  static State& state();
  static void Write(LogLevel level, std::string_view message);
  static void Emit(LogLevel level, std::string_view message);
};

// Captures log lines for the lifetime of the object; used by tests to assert on messages.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  Log::Sink previous_;
  bool previousEnabled_;
};

}  // namespace engine

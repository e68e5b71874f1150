/*
 * Sends log lines to one replaceable sink, or to standard error when none is set, and appends
 * crash reports to a file of their own. Ordinary lines pass the switch in Write, while Problem
 * goes straight to Emit. LogCapture borrows the sink and the switch for its lifetime and then puts
 * both back.
 */
#include "engine/core/log.h"

#include <chrono>
#include <ctime>
#include <fstream>

namespace engine {

namespace {
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

Log::State& Log::state() {
  static State s;
  return s;
}

void Log::Emit(LogLevel level, std::string_view message) {
  State& s = state();
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  // A string_view need not end in a null, so the precision bounds what is printed.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Write(LogLevel level, std::string_view message) {
  if (state().enabled) Emit(level, message);
}

void Log::Problem(std::string_view message) { Emit(LogLevel::Error, message); }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(state().sink);
  state().sink = std::move(sink);
  return previous;
}

void Log::SetCrashReportFile(const std::filesystem::path& path) { state().crashFile = path; }

void Log::CrashReport(std::string_view message) {
  const std::filesystem::path& file = state().crashFile;
  if (file.empty()) return;
  // Opened and closed per report, so a line is handed to the file before the call returns.
  std::ofstream out(file, std::ios::app);
  if (!out) return;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  out << stamp << ' ' << message << '\n';
}

LogCapture::LogCapture() : previousEnabled_(Log::IsEnabled()) {
  Log::SetEnabled(true);
  previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
  // The sink holds this capture's address, so nested captures must end in reverse order.
  Log::SetSink(std::move(previous_));
  Log::SetEnabled(previousEnabled_);
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  for (const std::string& line : lines_) n += line.find(fragment) != std::string::npos;
  return n;
}

}  // namespace engine

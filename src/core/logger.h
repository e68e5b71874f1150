#pragma once
// Two log forwarders. Logger writes to the crash-report log, which is always on: the few lines
// a player's bug report needs. DebugCustom takes the development chatter that the game once
// printed and keeps it silent, so call sites can stay where they are.

#include <string_view>

namespace hh {

class Logger {
 public:
  static void Log(std::string_view message);
};

class DebugCustom {
 public:
  template <class... Values>
  static void Log(const Values&...) {}
  template <class... Values>
  static void LogError(const Values&...) {}
  template <class... Values>
  static void LogColor(const Values&...) {}
};

}  // namespace hh

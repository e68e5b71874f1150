/*
 * Passes each message unchanged to the engine's crash-report log.
 */
#include "core/logger.h"

#include "engine/core/log.h"

namespace hh {

void Logger::Log(std::string_view message) { engine::Log::CrashReport(message); }

}  // namespace hh

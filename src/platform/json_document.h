#pragma once
// Reading a JSON document that came from outside (a server's answer, a file a person edits):
// size and nesting are checked before parsing, so a hostile document cannot exhaust memory or
// drive a deep recursion, and a failure comes back as a sentence naming the source.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct JsonLimits {
  size_t maxBytes = 1u << 20;
  int maxDepth = 32;
};

// The parsed document, or nothing with `error` saying what is wrong with `source`.
std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, std::string_view source, std::string& error,
                                                JsonLimits limits = {});

// How deeply arrays and objects nest in `text` (strings skipped), scanned without recursion.
int JsonNestingDepth(std::string_view text);

}  // namespace platform

/*
 * Turns JSON text into a document after checking its size and nesting, so oversized or very deep
 * input does not reach the parser. Each refusal returns nothing and an error that starts with the
 * source name.
 */
#include "platform/json_document.h"

#include <algorithm>

namespace platform {

int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string and brackets
      // after it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Open brackets are counted, not pairs: [[],{}] gives 2.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, std::string_view source, std::string& error,
                                                JsonLimits limits) {
  const std::string name(source);
  if (text.empty()) {
    error = name + " is empty";
    return std::nullopt;
  }
  if (text.size() > limits.maxBytes) {
    error = name + " is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
            " it may have";
    return std::nullopt;
  }
  // A document exactly at maxDepth still passes.
  if (JsonNestingDepth(text) > limits.maxDepth) {
    error = name + " nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = name + " is not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  }
}

}  // namespace platform

#pragma once
// Field readers shared by the presentation components' content readers: colours, layer masks
// and enumerations written by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/component_registry.h"
#include "engine/math/math.h"

namespace engine {

// A colour is [r, g, b] or [r, g, b, a] with channels in 0..1, or "#rrggbb" / "#rrggbbaa".
Vector4 ReadColor(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                  Vector4 fallback);
bool ParseColor(const Json& value, Vector4& out);

// A pair [x, y] of finite numbers.
Vector2 ReadVec2(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                 Vector2 fallback);

// A layer mask is an integer bit mask or a list of layers by name ("Wall") or number (0..31).
uint32_t ReadLayerMask(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                       uint32_t fallback);

// An enumeration written as one of `names` (the index is the value).
template <size_t N>
int ReadEnum(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
             const char* const (&names)[N], int fallback) {
  const std::string text = context.String(object, fields, field, "");
  if (text.empty()) return fallback;
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<int>(i);
  }
  std::string allowed;
  for (size_t i = 0; i < N; ++i) allowed += (i ? ", " : "") + std::string(names[i]);
  context.Error(object, field, "unknown value '" + text + "' (one of " + allowed + ")");
  return fallback;
}

}  // namespace engine

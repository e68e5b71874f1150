/*
 * Converts JSON fields into colours, pairs and layer masks for component readers. The Read
 * functions share one contract: a missing field gives the fallback silently, while a malformed one
 * reports an error on the object and then gives the fallback. Loading can therefore carry on after
 * a bad value.
 */
#include "engine/scene_view/view_fields.h"

#include <cmath>
#include <cstdlib>

#include "engine/physics/layers.h"

namespace engine {

namespace {
bool ParseHexColor(const std::string& text, Vector4& out) {
  // Seven characters are '#' and three pairs; nine add a pair for alpha, which otherwise stays 1.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  const size_t count = (text.size() - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const std::string pair = text.substr(1 + 2 * i, 2);
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    // The parse must end after both characters: "1g" stops after the 1 and is refused. A good pair
    // such as "80" gives 128 / 255, about 0.5.
    if (end != pair.c_str() + 2) return false;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = Vector4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}
}  // namespace

bool ParseColor(const Json& value, Vector4& out) {
  if (value.is_string()) return ParseHexColor(value.get<std::string>(), out);
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
  Vector4 c(0, 0, 0, 1);
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    const float channel = value[i].get<float>();
    // NaN passes both range comparisons, so it needs the finite check.
    if (!std::isfinite(channel) || channel < 0 || channel > 1) return false;
    c[static_cast<int>(i)] = channel;
  }
  // Written only once every channel has passed, so a failed parse leaves the caller's colour
  // untouched.
  out = c;
  return true;
}

Vector4 ReadColor(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                  Vector4 fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  Vector4 c;
  if (!ParseColor(*it, c)) {
    context.Error(object, field, "expected [r, g, b(, a)] in 0..1 or \"#rrggbb(aa)\"");
    return fallback;
  }
  return c;
}

Vector2 ReadVec2(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                 Vector2 fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  std::string expected;
  const std::optional<Vector2> value = json_check::Vec2(*it, {}, expected);
  if (!value) {
    context.Error(object, field, expected);
    return fallback;
  }
  return *value;
}

uint32_t ReadLayerMask(LoadContext& context, const GameObject& object, const Json& fields, const char* field,
                       uint32_t fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  if (it->is_number_integer()) {
    std::string expected;
    // A double holds every 32-bit integer exactly, so no mask bits are lost on the way through.
    const std::optional<double> bits = json_check::Number(*it, Between(0, 4294967295.0), expected);
    if (bits) return static_cast<uint32_t>(*bits);
    context.Error(object, field, expected);
    return fallback;
  }
  // An empty list is valid and gives mask 0. The list [0, 3] gives 1 | 8 = 9.
  uint32_t mask = 0;
  bool ok = it->is_array();
  if (ok) {
    for (const Json& entry : *it) {
      // Stays -1 for an entry that is neither integer nor string, which the range check then
      // refuses.
      int layer = -1;
      if (entry.is_number_integer()) layer = entry.get<int>();
      if (entry.is_string()) layer = LayerMask::NameToLayer(entry.get<std::string>());
      ok = layer >= 0 && layer < kLayerCount;
      // One bad entry rejects the whole list; the partly built mask is dropped for the fallback.
      if (!ok) break;
      mask |= 1u << layer;
    }
  }
  if (!ok) {
    context.Error(object, field, "expected a bit mask or a list of layer names or numbers 0..31");
    return fallback;
  }
  return mask;
}

}  // namespace engine

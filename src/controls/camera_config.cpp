#include "controls/camera_config.h"

#include <string>

namespace hh {

namespace {
constexpr float PITCH_LIMIT = 90;

// One field of the table, kept at `fallback` (with an error naming "Table.field") unless `fits`.
template <class Fits>
float Checked(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& table,
              const std::string& tableName, const char* field, float fallback, Fits fits, const char* rule) {
  const float value = context.Float(object, table, field, fallback);
  if (fits(value)) return value;
  context.Error(object, tableName + "." + field, rule);
  return fallback;
}

bool IsPositive(float v) { return v > 0; }
bool IsPitch(float v) { return v >= -PITCH_LIMIT && v <= PITCH_LIMIT; }
}  // namespace

CameraConfig& CameraConfig::Active() {
  static CameraConfig defaults;
  return defaults;
}

CameraConfig ReadCameraConfig(engine::LoadContext& context, const engine::GameObject& object,
                              const engine::Json& fields, const char* field) {
  CameraConfig config;
  const auto it = fields.find(field);
  if (it == fields.end()) return config;
  if (!it->is_object()) {
    context.Error(object, field, "expected an object of sensitivityX, sensitivityY, minimumY, maximumY");
    return config;
  }
  const char* positive = "must be above 0";
  const char* pitch = "must be between -90 and 90 degrees";
  config.sensitivityX = Checked(context, object, *it, field, "sensitivityX", config.sensitivityX, IsPositive, positive);
  config.sensitivityY = Checked(context, object, *it, field, "sensitivityY", config.sensitivityY, IsPositive, positive);
  const float minimum = Checked(context, object, *it, field, "minimumY", config.minimumY, IsPitch, pitch);
  const float maximum = Checked(context, object, *it, field, "maximumY", config.maximumY, IsPitch, pitch);
  if (minimum > maximum) {
    context.Error(object, std::string(field) + ".minimumY", "is above maximumY");
    return config;
  }
  config.minimumY = minimum;
  config.maximumY = maximum;
  return config;
}

}  // namespace hh

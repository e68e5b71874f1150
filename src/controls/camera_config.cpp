/*
 * Picks the camera table in force and reads one from content. Active returns a reference, so a
 * scope flag set through it is seen by whoever asks next.
 */
#include "controls/camera_config.h"

#include <string>

#include "engine/assets/json_reader.h"
#include "game/game_manager.h"

namespace hh {

CameraConfig& CameraConfig::Active() {
  if (GameManager* game = GameManager::Instance()) return game->cameraConfig;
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
  const engine::Range pitch = engine::Between(-90, 90);
  // Zero has to be refused because InputManager::GetLookInput divides by both sensitivities.
  config.sensitivityX = context.Float(object, *it, "sensitivityX", config.sensitivityX, engine::Above(0));
  config.sensitivityY = context.Float(object, *it, "sensitivityY", config.sensitivityY, engine::Above(0));
  const float minimum = context.Float(object, *it, "minimumY", config.minimumY, pitch);
  const float maximum = context.Float(object, *it, "maximumY", config.maximumY, pitch);
  // Each limit can be in range and the pair still be crossed: a minimumY of 30 against the default
  // maximumY of 22 drops both and keeps -90 and 22, while the sensitivities already read stay.
  if (minimum > maximum) {
    context.Error(object, std::string(field) + ".minimumY", "is above maximumY");
    return config;
  }
  config.minimumY = minimum;
  config.maximumY = maximum;
  return config;
}

}  // namespace hh

/*
 * Works out day or night from a display level and applies it to the render settings and the skybox
 * manager, skipping whichever of the two is absent.
 */
#include "presentation/light_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/scene_view/render_settings.h"
#include "engine/scene_view/view_fields.h"
#include "game/game_manager.h"
#include "presentation/skybox_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("LightManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  LightManager& m = object.AddComponent<LightManager>();
  m.AmbientDay = engine::ReadColor(context, object, fields, "AmbientDay", m.AmbientDay);
  m.AmbientNight = engine::ReadColor(context, object, fields, "AmbientNight", m.AmbientNight);
});
}  // namespace

SkyboxType SkyboxTypeFor(int displayLevel) {
  // The + 4 keeps the phase in 0 to 3 for levels below 1, as % keeps a negative sign in C++. Level
  // 7 gives 6 % 4 = 2, night; level 0 gives -1, then 3, also night.
  const int phase = ((displayLevel - 1) % 4 + 4) % 4;
  return phase >= 2 ? SkyboxType::NIGHT : SkyboxType::DAY;
}

void LightManager::SetupLight() {
  const GameManager* game = GameManager::Instance();
  SetupLight(game ? game->dataLevel.displayLevel : 1);
}

void LightManager::SetupLight(int displayLevel) {
  SkyboxType = SkyboxTypeFor(displayLevel);
  // The hh:: is needed because the member SkyboxType hides the enum of the same name here.
  const bool night = SkyboxType == hh::SkyboxType::NIGHT;
  if (engine::RenderSettings* settings = engine::RenderSettings::Current(gameObject().engine())) {
    settings->environment.ambientLight = night ? AmbientNight : AmbientDay;
    settings->environment.fogEndDistance = night ? NIGHT_FOG_END : DAY_FOG_END;
  }
  // The enum travels as its number, 0 or 1, so renumbering it changes which sky is asked for.
  if (SkyboxManager* skies = SkyboxManager::Instance()) skies->SetSkybox(static_cast<int>(SkyboxType));
}

}  // namespace hh

/*
 * Turns a sky index into a data file's values and copies them into the scene's render environment.
 * SetSkybox drops the current sky, numbers the request and starts LoadSkybox, which reads the file
 * a frame later and applies it only if no newer request has come in. Colours and numbers the file
 * leaves out keep SkyboxMaterial's defaults.
 */
#include "presentation/skybox_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/render_settings.h"
#include "engine/scene_view/view_fields.h"
#include "presentation/data_file.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("SkyboxManager", [](engine::GameObject& object, const engine::Json& fields,
                                                               engine::LoadContext& context) {
  SkyboxManager& m = object.AddComponent<SkyboxManager>();
  const std::vector<std::string> skies = context.Strings(object, fields, "_skyboxMaterials");
  if (!skies.empty()) m._skyboxMaterials = skies;
});

// An absent field gives the fallback silently; one that cannot be parsed is reported and gives the
// fallback too.
engine::Vector4 Color(const engine::JsonObject& sky, const char* field, engine::Vector4 fallback) {
  const engine::Json* value = sky.Find(field);
  engine::Vector4 color = fallback;
  if (value && !engine::ParseColor(*value, color)) {
    sky.Error(field, "expected a colour [r, g, b] with channels from 0 to 1");
    return fallback;
  }
  return color;
}

}  // namespace

std::optional<SkyboxMaterial> SkyboxMaterial::Load(const std::string& name) {
  SkyboxMaterial m;
  m.name = name;
  const bool read = ReadDataFile("SkyboxManager", name, [&m](const engine::JsonObject& sky) {
    m.skyTop = Color(sky, "skyTop", m.skyTop);
    m.skyHorizon = Color(sky, "skyHorizon", m.skyHorizon);
    m.skyBottom = Color(sky, "skyBottom", m.skyBottom);
    m.fogColor = Color(sky, "fogColor", m.fogColor);
    m.lightColor = Color(sky, "lightColor", m.lightColor);
    m.lightIntensity = sky.Float("lightIntensity", m.lightIntensity, engine::Between(0, 4));
    m.stars = sky.Float("stars", m.stars, engine::Between(0, 1));
  });
  return read ? std::optional<SkyboxMaterial>(m) : std::nullopt;
}

void SkyboxMaterial::ApplyTo(engine::RenderEnvironment& e) const {
  e.skyTop = skyTop;
  e.skyHorizon = skyHorizon;
  e.skyBottom = skyBottom;
  e.fogColor = fogColor;
  // Day or night, the sky's single light goes into the sun's fields.
  e.sunColor = lightColor;
  e.sunIntensity = lightIntensity;
  e.stars = stars;
}

void SkyboxManager::OnAwake() {
  if (!isDestroy) gameObject().engine().DontDestroyOnLoad(gameObject());
}

void SkyboxManager::SetSkybox(int index) {
  // A bad index returns before anything changes, so the current sky and any pending load carry on.
  // The negative test comes first because the cast would turn -1 into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= _skyboxMaterials.size()) {
    engine::Log::Warning("SkyboxManager: no sky number " + std::to_string(index));
    return;
  }
  loaded_.reset();  // released: the next sky replaces it
  loading_ = true;
  // Two calls in one frame take numbers 1 and 2; the first routine then wakes with 1, sees
  // request_ at 2 and quits.
  StartCoroutine(LoadSkybox(_skyboxMaterials[static_cast<size_t>(index)], ++request_));
}

// Loading completes on a later frame, as an asset load does.
engine::Routine SkyboxManager::LoadSkybox(std::string name, int request) {
  co_await engine::NextFrame{};
  // Leaves before touching loading_, which still belongs to the newer request.
  if (request != request_) co_return;
  loading_ = false;
  loaded_ = SkyboxMaterial::Load(name);
  // After a failed load the environment keeps the previous sky's values, while loaded() returns
  // null.
  if (!loaded_) co_return;
  if (engine::RenderSettings* settings = engine::RenderSettings::Current(gameObject().engine())) {
    loaded_->ApplyTo(settings->environment);
  }
}

}  // namespace hh

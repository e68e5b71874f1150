/*
 * Fills a RenderEnvironment from a level's "RenderSettings" fields and answers which environment
 * applies to an engine. The registered reader adds the component and sets its values. Enabling the
 * component puts it in an ActiveSet, which Current searches for an entry of the given engine.
 * Active then returns that entry's environment, or shared defaults if there is none.
 */
#include "engine/scene_view/render_settings.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
// ReadEnum returns an index into this list and the reader casts it to FogMode, so the order must
// follow the enum.
const char* const FOG_MODE_NAMES[] = {"Linear", "Exponential", "ExponentialSquared"};

ComponentReaderRegistration settingsReader("RenderSettings", [](GameObject& object, const Json& fields,
                                                                LoadContext& ctx) {
  RenderSettings& s = object.AddComponent<RenderSettings>();
  RenderEnvironment& e = s.environment;
  // The present value is passed as the fallback, so a field left out of the file keeps its
  // default.
  e.ambientLight = ReadColor(ctx, object, fields, "ambientLight", e.ambientLight);
  e.fog = ctx.Bool(object, fields, "fog", e.fog);
  e.fogMode = static_cast<FogMode>(ReadEnum(ctx, object, fields, "fogMode", FOG_MODE_NAMES, static_cast<int>(e.fogMode)));
  e.fogColor = ReadColor(ctx, object, fields, "fogColor", e.fogColor);
  e.fogDensity = ctx.Float(object, fields, "fogDensity", e.fogDensity);
  e.fogStartDistance = ctx.Float(object, fields, "fogStartDistance", e.fogStartDistance);
  e.fogEndDistance = ctx.Float(object, fields, "fogEndDistance", e.fogEndDistance);
  const Vector3 sun = ctx.Vec3(object, fields, "sunDirection", e.sunDirection);
  // A vector of almost no length gives no direction to normalise, so the error is reported and the
  // default direction stays.
  if (SqrMagnitude(sun) < kEpsilon) {
    ctx.Error(object, "sunDirection", "must not be zero");
  } else {
    e.sunDirection = Normalized(sun);
  }
  e.sunColor = ReadColor(ctx, object, fields, "sunColor", e.sunColor);
  e.sunIntensity = ctx.Float(object, fields, "sunIntensity", e.sunIntensity);
  e.skyTop = ReadColor(ctx, object, fields, "skyTop", e.skyTop);
  e.skyHorizon = ReadColor(ctx, object, fields, "skyHorizon", e.skyHorizon);
  e.skyBottom = ReadColor(ctx, object, fields, "skyBottom", e.skyBottom);
  e.stars = Clamp01(ctx.Float(object, fields, "stars", e.stars));
  e.shadowStrength = Clamp01(ctx.Float(object, fields, "shadowStrength", e.shadowStrength));
});
}  // namespace

bool RenderEnvironment::PassActive(std::string_view pass) const {
  return std::find(activePasses.begin(), activePasses.end(), pass) != activePasses.end();
}

void RenderEnvironment::SetPassActive(const std::string& pass, bool active) {
  // Without this early return, switching a pass on twice would list it twice.
  if (active == PassActive(pass)) return;
  if (active) {
    activePasses.push_back(pass);
  } else {
    std::erase(activePasses, pass);
  }
}

RenderSettings* RenderSettings::Current(const Engine& engine) {
  const auto& all = ActiveSet<RenderSettings>::All();
  // Searched from the back so that the latest entry wins, skipping components of other engines.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (&(*it)->gameObject().engine() == &engine) return *it;
  }
  return nullptr;
}

const RenderEnvironment& RenderSettings::Active(const Engine& engine) {
  // Static because callers receive a reference, which must outlive this call.
  static const RenderEnvironment defaults;
  const RenderSettings* current = Current(engine);
  return current ? current->environment : defaults;
}

void RenderSettings::OnEnable() { ActiveSet<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { ActiveSet<RenderSettings>::Remove(this); }
// The set holds plain pointers, so an entry left behind would dangle.
RenderSettings::~RenderSettings() { ActiveSet<RenderSettings>::Remove(this); }

}  // namespace engine

#pragma once
// The look of a level: ambient light, fog, one sun (or moon) that casts shadows, the sky's
// colours and stars, and the render passes switched on by name. A level scene carries one
// RenderSettings; the most recently enabled one is in force (so loading a level over the main
// scene switches to the level's look, and unloading it falls back). Game code changes the
// values at run time (day and night per level, the see-through pass).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Engine;

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

struct RenderEnvironment {
  Vector4 ambientLight{0.42f, 0.45f, 0.52f, 1};
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Vector4 fogColor{0.70f, 0.78f, 0.86f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 30;
  float fogEndDistance = 600;
  Vector3 sunDirection = Normalized(Vector3(-0.4f, -1.0f, 0.3f));  // the way the light travels
  Vector4 sunColor{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = 1.0f;
  Vector4 skyTop{0.26f, 0.46f, 0.80f, 1};
  Vector4 skyHorizon{0.72f, 0.82f, 0.92f, 1};
  Vector4 skyBottom{0.36f, 0.34f, 0.32f, 1};
  float stars = 0;             // how bright the stars of a night sky are, 0..1
  float shadowStrength = 0.8f;  // how much of the sun a shadow takes away, 0..1
  // Passes the renderer runs beyond the plain picture, by name ("SeeThrough": characters marked
  // SeeThrough show where walls hide them).
  std::vector<std::string> activePasses;

  bool PassActive(std::string_view pass) const;
  void SetPassActive(const std::string& pass, bool active);
};

inline constexpr const char* SEE_THROUGH_PASS = "SeeThrough";

class RenderSettings final : public Component {
 public:
  RenderEnvironment environment;

  // The settings in force in `engine`: the most recently enabled component's, else defaults.
  static const RenderEnvironment& Active(const Engine& engine);
  static RenderSettings* Current(const Engine& engine);

  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;
};

}  // namespace engine

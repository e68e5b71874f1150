#pragma once
// The sky over the level. The skies are assets, content/data/<name>.json, one per SkyboxType
// (day, night): the sky's colours and stars, the light it sheds (the sun by day, the moon by
// night) and the fog's tint. Setting a sky releases the one loaded, loads the new one and, a
// frame later when it has loaded, makes it the scene's sky. One manager lives for the run,
// built on first use from the template "SkyboxManager"; a second one removes itself.

#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/math/math.h"
#include "engine/routines/routine.h"

namespace engine {
struct RenderEnvironment;
}

namespace hh {

struct SkyboxMaterial {
  std::string name;
  engine::Vector4 skyTop{0.26f, 0.46f, 0.80f, 1};
  engine::Vector4 skyHorizon{0.72f, 0.82f, 0.92f, 1};
  engine::Vector4 skyBottom{0.36f, 0.34f, 0.32f, 1};
  engine::Vector4 fogColor{0.70f, 0.78f, 0.86f, 1};
  engine::Vector4 lightColor{1.0f, 0.96f, 0.88f, 1};
  float lightIntensity = 1;
  float stars = 0;

  // The sky in content/data/<name>.json; nothing (with the reason logged, naming the file and
  // field) when it cannot be read.
  static std::optional<SkyboxMaterial> Load(const std::string& name);
  void ApplyTo(engine::RenderEnvironment& environment) const;
};

class SkyboxManager : public Singleton<SkyboxManager> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"SkyboxManager", true};

  std::vector<std::string> _skyboxMaterials{"SkyDay", "SkyNight"};  // indexed by SkyboxType

  void OnAwake() override;
  void SetSkybox(int index);
  // The sky in use now, if one has loaded.
  const SkyboxMaterial* loaded() const { return loaded_ ? &*loaded_ : nullptr; }
  bool loading() const { return loading_; }

 private:
  engine::Routine LoadSkybox(std::string name, int request);

  std::optional<SkyboxMaterial> loaded_;
  bool loading_ = false;
  int request_ = 0;  // a later request makes an earlier one's load land nowhere
};

}  // namespace hh

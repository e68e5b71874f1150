#include "core/auto_destructor_fx.h"

#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/particle_system.h"

namespace hh {

namespace {
struct EffectSurvey {
  bool found = false;
  bool playing = false;
};

// Walks the active tree in place: this runs every frame for every live effect.
void Survey(const engine::GameObject& object, EffectSurvey& survey) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(component.get())) {
      survey.found = true;
      survey.playing = survey.playing || particles->isPlaying();
    }
  }
  for (const engine::Transform* child : object.transform().children()) Survey(child->gameObject(), survey);
}

engine::ComponentReaderRegistration reader("AutoDestructorFX", [](engine::GameObject& object, const engine::Json&,
                                                                   engine::LoadContext&) {
  object.AddComponent<AutoDestructorFX>();
});
}  // namespace

// Polled: particle systems stop on their own clock and call nobody back.
void AutoDestructorFX::Update() {
  EffectSurvey survey;
  Survey(gameObject(), survey);
  if (survey.found && !survey.playing) SimplePool::Despawn(&gameObject());
}

}  // namespace hh

#include "core/auto_destructor_fx.h"

#include "core/effect_playback.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

// Polled every frame: effects stop on their own clock, and none of them calls back.
void AutoDestructorFX::Update() {
  const EffectPlayback* effect = gameObject().GetComponent<EffectPlayback>();
  if (effect && !effect->IsPlaying()) SimplePool::Despawn(&gameObject());
}

namespace {
engine::ComponentReaderRegistration reader("AutoDestructorFX", [](engine::GameObject& object, const engine::Json&,
                                                                   engine::LoadContext&) {
  object.AddComponent<AutoDestructorFX>();
});
}  // namespace

}  // namespace hh

/*
 * Ties a particle system to two events: the owner's OnRenew plays it, and OnDie, shared by all
 * characters, stops it. Start finds both objects and subscribes; OnDestroy gives the tokens back.
 * The handlers hold a handle, not a bare pointer, and look everything up again when the event
 * comes.
 */
#include "characters/character_fx.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/particle_system.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CharacterFX", [](engine::GameObject& object, const engine::Json&,
                                                             engine::LoadContext&) {
  object.AddComponent<CharacterFX>();
});
}  // namespace

void CharacterFX::Start() {
  if (!m_character) m_character = gameObject().GetComponentInParent<Character>();
  if (!m_particleSystem) m_particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
  Character* c = m_character.Get();
  if (!c) return;
  // The renew token belongs to this character's event. m_character is public and could be
  // repointed, so OnDestroy unsubscribes through this copy.
  subscribed_ = c;
  engine::Handle<CharacterFX> self(this);
  renewToken_ = c->OnRenew.Subscribe([self] {
    CharacterFX* fx = self.Get();
    Character* owner = fx ? fx->m_character.Get() : nullptr;
    engine::ParticleSystem* particles = fx ? fx->m_particleSystem.Get() : nullptr;
    if (owner && particles && !owner->isPlayer) particles->Play();
  });
  // Raised for every death in the match, hence the comparison with the victim.
  dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character*) {
    CharacterFX* fx = self.Get();
    engine::ParticleSystem* particles = fx ? fx->m_particleSystem.Get() : nullptr;
    if (particles && fx->m_character.Get() == &victim) particles->Stop();
  });
  if (c->isPlayer) {
    if (engine::ParticleSystem* particles = m_particleSystem.Get()) particles->Stop();
  }
}

void CharacterFX::OnDestroy() {
  Character::OnDie.Unsubscribe(dieToken_);
  if (Character* c = subscribed_.Get()) c->OnRenew.Unsubscribe(renewToken_);
}

}  // namespace hh

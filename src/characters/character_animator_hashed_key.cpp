/*
 * A lookup that misses hashes the action's name and stores it, so the shared map fills on demand.
 */
#include "characters/character_animator_hashed_key.h"

#include "engine/animation/animator.h"

namespace hh {

int CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction action) {
  auto it = hashes_.find(action);
  if (it == hashes_.end()) it = hashes_.emplace(action, engine::Animator::StringToHash(CharacterActionName(action))).first;
  return it->second;
}

}  // namespace hh

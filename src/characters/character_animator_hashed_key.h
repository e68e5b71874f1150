#pragma once
// The animator's hash of each CharacterAction's parameter name, worked out once per action.

#include <map>

#include "core/types.h"

namespace hh {

class CharacterAnimatorHashedKey {
 public:
  static int ToAnimatorHashedKey(CharacterAction action);

 private:
  static inline std::map<CharacterAction, int> hashes_;
};

}  // namespace hh

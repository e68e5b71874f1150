#pragma once
// The game's entry point for gold and key changes. Amounts are signed; spenders check the
// balance first. The label names where a change came from and is not recorded.

#include <string_view>

namespace hh {

class Profile {
 public:
  // Makes sure a new player owns and wears skill 0.
  Profile();

  int GetGold() const;
  int GetKey() const;
  void AddGold(int goldBonus, std::string_view analytic);
  void AddKey(int amount, std::string_view analytic);
};

}  // namespace hh

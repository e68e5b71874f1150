#pragma once
// Spending gold on something the player then owns, as one transaction of the preference store:
// the gold is taken and the purchase granted together, or neither (a crash, a failed write or
// a killed process in between leaves the store as it was).

#include <functional>
#include <string_view>

namespace hh {

class Profile;

// True when the player had `price` gold and both the payment and `grant`'s writes stand. False,
// with nothing changed, when the gold is short (no write is made) or the store could not keep
// them. `label` names the spending for the gold change.
bool BuyWithGold(Profile& profile, int price, std::string_view label, const std::function<void()>& grant);

// Runs `grant`'s writes (several keys that belong together, such as a video count and the unlock
// it earns) as one transaction; true when they stand.
bool WriteTogether(const std::function<void()>& grant);

}  // namespace hh

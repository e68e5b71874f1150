/*
 * Wraps a group of preference writes in a PrefsTransaction and reports whether Commit kept them.
 */
#include "progression/purchase.h"

#include "engine/prefs/prefs.h"
#include "progression/profile.h"

namespace hh {

bool BuyWithGold(Profile& profile, int price, std::string_view label, const std::function<void()>& grant) {
  // A negative price is refused because subtracting it would add gold.
  if (price < 0 || profile.GetGold() < price) return false;
  engine::PrefsTransaction purchase;
  profile.AddGold(-price, label);
  grant();
  return purchase.Commit();
}

bool WriteTogether(const std::function<void()>& grant) {
  engine::PrefsTransaction writes;
  grant();
  return writes.Commit();
}

}  // namespace hh

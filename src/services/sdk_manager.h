#pragma once
// The registry of the game's service objects: one slot each for the ads manager, a bubble-ad
// manager and a more-games manager. A service fills its slot when it is created and empties it
// when it goes; nobody holds a registered service past its own lifetime.

#include <array>

#include "services/ad_types.h"

namespace hh {

// What a registered service is; the slot's interface is checked against it.
class IService {
 public:
  virtual ~IService() = default;
};
class IAdsManager;
class IBubbleAdsManager : public IService {};
class IMoreGameManager : public IService {};

class SdkManager {
 public:
  static SdkManager& Instance();

  // Fills the slot of ADVERTISEMENT, BUBBLE_ADVERTISEMENT or MORE_GAME when it is empty and
  // `service` offers that slot's interface; anything else leaves the registry as it is.
  void RegisterService(ServiceType type, IService* service);
  // Empties the slot when it holds `service`.
  void UnregisterService(ServiceType type, IService* service);

  IAdsManager* Ads() const;
  IService* Get(ServiceType type) const;

 private:
  static int SlotOf(ServiceType type);
  static bool Offers(ServiceType type, IService* service);

  std::array<IService*, 3> slots_{};
};

}  // namespace hh

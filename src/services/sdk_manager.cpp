/*
 * Keeps one process-wide table of service pointers, indexed by service type. Registration checks
 * the type's slot and the object's real interface before storing it, and lookups go through the
 * same type-to-slot mapping. The table does not own the services, so each must unregister before
 * it is destroyed.
 */
#include "services/sdk_manager.h"

#include "services/ad_manager.h"

namespace hh {

SdkManager& SdkManager::Instance() {
  static SdkManager manager;
  return manager;
}

int SdkManager::SlotOf(ServiceType type) {
  switch (type) {
    case ServiceType::ADVERTISEMENT: return 0;
    case ServiceType::BUBBLE_ADVERTISEMENT: return 1;
    case ServiceType::MORE_GAME: return 2;
    default: return -1;
  }
}

bool SdkManager::Offers(ServiceType type, IService* service) {
  switch (type) {
    case ServiceType::ADVERTISEMENT: return dynamic_cast<IAdsManager*>(service) != nullptr;
    case ServiceType::BUBBLE_ADVERTISEMENT: return dynamic_cast<IBubbleAdsManager*>(service) != nullptr;
    case ServiceType::MORE_GAME: return dynamic_cast<IMoreGameManager*>(service) != nullptr;
    default: return false;
  }
}

void SdkManager::RegisterService(ServiceType type, IService* service) {
  const int slot = SlotOf(type);
  // The first service keeps the slot: a second one is ignored until the first unregisters.
  if (slot < 0 || !service || slots_[size_t(slot)] || !Offers(type, service)) return;
  slots_[size_t(slot)] = service;
}

void SdkManager::UnregisterService(ServiceType type, IService* service) {
  const int slot = SlotOf(type);
  // Comparing the pointer stops a service that was refused registration from emptying another's
  // slot.
  if (slot >= 0 && service && slots_[size_t(slot)] == service) slots_[size_t(slot)] = nullptr;
}

IService* SdkManager::Get(ServiceType type) const {
  const int slot = SlotOf(type);
  return slot < 0 ? nullptr : slots_[size_t(slot)];
}

// An empty slot gives null here, since casting a null pointer yields null.
IAdsManager* SdkManager::Ads() const { return dynamic_cast<IAdsManager*>(Get(ServiceType::ADVERTISEMENT)); }

}  // namespace hh

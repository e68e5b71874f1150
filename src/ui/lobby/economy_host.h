#pragma once
// Holds the lobby's economy (shops, wheel, rewards, chest, upgrades) for the screens that draw
// it, made once the player's records and profile exist, and ticks it every frame on real time
// (the lobby's timers keep running behind a paused match).

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Economy;
class PlayerDataManager;

class EconomyHost : public engine::Component {
 public:
  static EconomyHost* Instance() { return instance_.Get(); }
  // The economy of the running game; null until the game manager and the records are there.
  static Economy* Get();

  EconomyHost();
  ~EconomyHost() override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  Economy* economy();

 private:
  static inline engine::Handle<EconomyHost> instance_;
  std::unique_ptr<Economy> economy_;
  engine::Handle<PlayerDataManager> data_;  // the records the economy was made over
};

}  // namespace hh

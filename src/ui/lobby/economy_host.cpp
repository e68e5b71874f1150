/*
 * Builds the economy on first need: a screen's Get and the host's own Update both go through
 * economy(), which returns the one it has or tries to make it.
 */
#include "ui/lobby/economy_host.h"

#include "engine/core/time.h"
#include "game/game_manager.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "ui/lobby/store_frames.h"

namespace hh {

EconomyHost::EconomyHost() = default;
EconomyHost::~EconomyHost() = default;

Economy* EconomyHost::Get() {
  EconomyHost* host = Instance();
  return host ? host->economy() : nullptr;
}

void EconomyHost::Awake() { instance_ = this; }

void EconomyHost::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

Economy* EconomyHost::economy() {
  // data_ is a handle, so it reads empty once the records are gone; the call then drops the old
  // economy and may build a new one at once.
  if (economy_ && data_) return economy_.get();
  economy_.reset();  // never outlive the records it holds on to
  GameManager* game = GameManager::Instance();
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!game || !game->profile || !data) return nullptr;
  data_ = data;
  economy_ = std::make_unique<Economy>(*data, *game->profile, GameManager::stats, game->coinInitial, game->coinIncrease);
  return economy_.get();
}

void EconomyHost::Update() {
  if (Economy* e = economy()) e->Update(engine::Time::unscaledDeltaTime());
  StoreFrames::FollowEconomy();
}

}  // namespace hh

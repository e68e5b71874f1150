#pragma once
// Between matches the autopilot spends as a player would, through the calls the lobby's screens
// make: on each arrival in the lobby it claims a reward left showing, spins the free wheel (and
// claims what the wheel wins), takes the daily gift, and buys the cheapest item of the shops it
// can afford. It keeps the tally of the gold the player earned and spent, for the run's summary.
//
// The autopilot's days pass with the game's time, not the wall clock's: the free spin's seven
// hours and the daily gift's minutes are counted from the game's real-time seconds since the
// spending was installed, so a seed replays the same run however fast the machine is.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace hh {
class Economy;
class PlayerDataManager;
}  // namespace hh

namespace autopilot {

struct SpendingTally {
  long earned = 0;  // gold that came in (matches, wins, rewards)
  long spent = 0;   // gold paid for items
  int bought = 0;   // items bought by the autopilot
};

class LobbySpending : public engine::Component {
 public:
  static LobbySpending* Instance() { return instance_.Get(); }

  LobbySpending();
  ~LobbySpending() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // One visit's spending on `economy`: what the autopilot does on arriving in the lobby.
  void Spend(hh::Economy& economy);

  const SpendingTally& tally() const { return tally_; }
  // Items of the shops the player owns (skin 0 and skill 0, which every player has, included).
  static int ItemsOwned(const hh::PlayerDataManager& data);
  // "gold earned E, spent S, items bought B, owned O".
  std::string SummaryText() const;

 private:
  hh::Economy* CurrentEconomy();
  void Watch(hh::PlayerDataManager& data);
  void CountGold();
  void SpinFreeWheel(hh::Economy& economy);
  void TakeDailyGift(hh::Economy& economy);
  void ClaimShownReward(hh::Economy& economy);
  void BuyCheapest(hh::Economy& economy);

  static inline engine::Handle<LobbySpending> instance_;
  std::unique_ptr<hh::Economy> own_;  // when no lobby holds an economy (a run without screens)
  engine::Handle<hh::PlayerDataManager> data_;
  engine::EventToken goldToken_;
  int lastGold_ = 0;
  bool inLobby_ = false;
  SpendingTally tally_;
};

// Adds the spending to the run, for the rest of it.
void InstallLobbySpending(engine::Engine& engine);
// The tally for the run's summary line (", gold earned E, ..."); nothing without the spending.
void PrintSpending(std::FILE* out);

}  // namespace autopilot

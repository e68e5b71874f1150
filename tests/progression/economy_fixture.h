#pragma once
// A lobby for economy tests: the services of one run (an engine, an in-memory SQLite store, the
// platform's stand-ins, the ads manager started with consent) with the player data store, the
// profile and the shipped tables. Rewarded videos are real requests: ads fill in half a second
// and play for two. Tests step frames and tick the object under test with the frame's time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/assets/content.h"
#include "engine/core/game_object.h"
#include "progression/economy_tables.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "services/ad_manager.h"
#include "services/game_service.h"
#include "services/services_fixture.h"

namespace economy_test {

using hh::EconomyTables;
using hh::PlayerDataManager;
using hh::Profile;

constexpr float FRAME = testing_support::FRAME;

class EconomyTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    data = &engine.CreateGameObject("PlayerDataManager").AddComponent<PlayerDataManager>();
    profile = std::make_unique<Profile>();
    hh::GameService::Create(engine).OnConsentSettled(true);
    engine::Prefs::SetInt("agreeGDPR", 1);
    ads = &hh::AdManager::Create(engine);
    ASSERT_TRUE(Until([] { return hh::GameService::Instance()->IsAnalyticsOn(); }));
  }

  const EconomyTables& tables() const { return EconomyTables::Shared(); }

  // Starts the ads and waits until a rewarded video is loaded.
  void VideosReady() {
    ads->Init();
    ASSERT_TRUE(RunUntil([this] { return services->ads().IsRewardedReady(); }, 5));
  }
  void NoNetwork() { settings().network = false; }
  // Neither a video nor an interstitial to stand in for it.
  void NoAds() { settings().adsAvailable = false; }

  // Steps frames, ticking `tick` with each frame's time, until `done` holds (true) or `limit`
  // seconds have passed (false).
  bool RunUntil(const std::function<bool()>& done, float limit, const std::function<void(float)>& tick = {}) {
    for (float t = 0; t < limit; t += FRAME) {
      if (done()) return true;
      engine.Step(FRAME);
      if (tick) tick(FRAME);
    }
    return done();
  }
  void RunFor(float seconds, const std::function<void(float)>& tick = {}) {
    RunUntil([] { return false; }, seconds, tick);
  }

  PlayerDataManager* data = nullptr;
  std::unique_ptr<Profile> profile;
  hh::AdManager* ads = nullptr;
};

}  // namespace economy_test

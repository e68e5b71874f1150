#pragma once
// A lobby for economy tests: an engine, the player data store on a real SQLite store in memory,
// the profile, the shipped tables, and the platform's services (ads that fill at once and play
// for half a second) so that rewarded videos are real requests. Tests step frames and tick the
// object under test with the same frame time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "platform/scratch_dir.h"
#include "platform/services.h"
#include "progression/economy_tables.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"

namespace economy_test {

using hh::EconomyTables;
using hh::PlayerDataManager;
using hh::Profile;

constexpr float FRAME = 1.0f / 60.0f;

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::Prefs::OpenInMemory();
    data = &engine.CreateGameObject("PlayerDataManager").AddComponent<PlayerDataManager>();
    profile = std::make_unique<Profile>();
    platform::PlatformSettings settings;
    settings.adFillDelaySeconds = 0.1f;
    settings.adDurationSeconds = 0.5f;
    services = std::make_unique<platform::Services>(dir.path(), settings);
  }
  void TearDown() override {
    services.reset();
    engine::Prefs::Close();
  }

  const EconomyTables& tables() const { return EconomyTables::Shared(); }
  platform::PlatformSettings& settings() { return services->settings(); }

  // Starts the ads and waits until a rewarded video is loaded.
  void VideosReady() {
    services->ads().Init(true);
    ASSERT_TRUE(RunUntil([this] { return services->ads().IsRewardedReady(); }, 5));
  }
  void NoNetwork() { settings().network = false; }
  void NoVideos() { settings().rewardedAvailable = false; }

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

  testing_support::ScratchDir dir;
  engine::Engine engine;
  PlayerDataManager* data = nullptr;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<platform::Services> services;
};

}  // namespace economy_test

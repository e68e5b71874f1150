/*
 * Starts the game service over different sources of remote values and reads the settings back
 * through the static getters. StartServices settles the consent and steps the engine until the
 * load is flagged as done, so the settings, file or server a test relies on must be in place
 * before it. A getter answers with its default while nothing is loaded, and also when its key is
 * absent or holds the wrong type.
 */
#include "services/vantor_remote_config.h"

#include <gtest/gtest.h>

#include "platform/local_http_server.h"
#include "services/game_service.h"
#include "services/services_fixture.h"

using namespace hh;
using testing_support::LocalHttpServer;

namespace {

class VantorRemoteConfigTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  void StartServices() {
    GameService::Create(engine).OnConsentSettled(true);
    ASSERT_TRUE(testing_support::PumpUntil(engine, [] { return GameService::Instance()->IsLoadRemoteConfigSucces; }));
    Seconds(0.1f);
  }
};

TEST_F(VantorRemoteConfigTest, WithTheServiceUnavailableEveryKeyReadsItsDefault) {
  settings().analyticsAvailable = false;
  // The file offers 9, yet 3 is expected below: with the service unavailable its values must not
  // leak in.
  dir.Write(platform::RemoteConfig::FILE_NAME, R"({"config_level_start_show_inter_ads": 9})");
  StartServices();
  EXPECT_FALSE(VantorRemoteConfig::InitSuccess());
  EXPECT_EQ(VantorRemoteConfig::LevelStartShowInterAds(), 3);
  EXPECT_EQ(VantorRemoteConfig::ShowRateGame(), 1000);
  EXPECT_TRUE(VantorRemoteConfig::NextRewardEndGameUserLoseIt());
  EXPECT_FALSE(VantorRemoteConfig::EnableCustomNextBot());
  EXPECT_TRUE(VantorRemoteConfig::CheckInternet());
}

TEST_F(VantorRemoteConfigTest, ServedValuesOverrideTheDefaultsAndBadOrAbsentOnesDoNot) {
  // Both served booleans are the opposite of their defaults, and 6 differs from the default 3, so
  // a getter that ignored the reply would be caught.
  LocalHttpServer server({{"/rc", LocalHttpServer::Reply::Answer(200, R"({
      "config_level_start_show_inter_ads": 6, "config_show_rate_game": "soon",
      "config_enable_custom_next_bot": true, "config_check_internet": false, "speed": 1.5})")}});
  // The address comes from the running server, so it can be set only after the server exists and
  // has to be set before the services start.
  settings().remoteConfigUrl = server.Url("/rc");
  StartServices();
  ASSERT_TRUE(VantorRemoteConfig::InitSuccess());
  EXPECT_EQ(VantorRemoteConfig::LevelStartShowInterAds(), 6);
  EXPECT_EQ(VantorRemoteConfig::ShowRateGame(), 1000);  // not a number
  EXPECT_TRUE(VantorRemoteConfig::EnableCustomNextBot());
  EXPECT_FALSE(VantorRemoteConfig::CheckInternet());
  EXPECT_TRUE(VantorRemoteConfig::NextRewardEndGameUserLoseIt());  // absent
  EXPECT_FLOAT_EQ(VantorRemoteConfig::GetFloatConfig("speed", 1), 1.5f);
  EXPECT_EQ(VantorRemoteConfig::GetStringConfig("missing", "none"), "none");
}

TEST_F(VantorRemoteConfigTest, ReadsBeforeInitialisationUseTheirDefaultsAndInitRunsOnce) {
  dir.Write(platform::RemoteConfig::FILE_NAME, R"({"config_show_rate_game": 7})");
  GameService& service = GameService::Create(engine);
  // Half a second gives a premature load time to happen; reading 1000 and not the file's 7 shows
  // that none did.
  Seconds(0.5f);
  EXPECT_EQ(VantorRemoteConfig::ShowRateGame(), 1000);  // consent not settled: nothing started
  service.OnConsentSettled(true);
  ASSERT_TRUE(Until([&] { return service.IsLoadRemoteConfigSucces; }));
  Seconds(0.1f);
  EXPECT_TRUE(VantorRemoteConfig::IsInit());
  EXPECT_EQ(VantorRemoteConfig::ShowRateGame(), 7);
}

}  // namespace

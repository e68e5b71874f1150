// Remote configuration fetched over HTTP from a local server: the values, the copy kept in the
// preference store, and every way a server can let us down.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "platform/http.h"
#include "platform/local_http_server.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"
#include "platform/remote_config.h"
#include "platform/scratch_dir.h"

using namespace platform;
using testing_support::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

namespace {

// Both values differ from the defaults the tests pass, 5 against 3 and false against true, so a
// read that fell back to its default cannot pass for a served value.
constexpr const char* GOOD = R"({"config_level_start_show_inter_ads": 5, "config_check_internet": false})";

class RemoteConfigHttpTest : public ::testing::Test {
 protected:
  // The store is opened before any service exists, because a service reads its kept copy from
  // there while it is being constructed.
  RemoteConfigHttpTest() { engine::Prefs::OpenInMemory(); }
  // The destructor body runs before the members are destroyed, so the store closes while the
  // service and the HTTP client still exist.
  ~RemoteConfigHttpTest() override { engine::Prefs::Close(); }

  // A fresh service (as in a new run) that fetches `url`; waits for the fetch and activates.
  FetchInfo FetchFrom(const std::string& url, float cacheLifetime = 0) {
    settings.remoteConfigUrl = url;
    // Replacing the service destroys the previous one together with its active values; only what
    // was kept in the preference store can carry over from one call to the next.
    config.emplace(dir / RemoteConfig::FILE_NAME, settings, &http);
    std::optional<FetchInfo> info;
    config->Fetch([&](const FetchInfo& i) { info = i; }, cacheLifetime);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; after a timeout the result is a default FetchInfo.
    EXPECT_TRUE(testing_support::PumpUntil(engine, [&] { return info.has_value(); }));
    // Runs after failed fetches too, so a test that then reads a value also proves that the
    // failure put nothing in place of the kept values.
    config->Activate();
    return info.value_or(FetchInfo{});
  }

  testing_support::ScratchDir dir;
  engine::Engine engine;
  PlatformSettings settings;
  // The hanging reply has to end by these client limits, inside the 20 real seconds that PumpUntil
  // allows; otherwise FetchFrom would give up before any failure was reported.
  Http http{settings, HttpOptions{2000, 3000}};
  // Declared after the settings and the client it is given, so it is destroyed before them. It is
  // optional so that each simulated run can build a new service in place.
  std::optional<RemoteConfig> config;
};

TEST_F(RemoteConfigHttpTest, ServedValuesApplyAndAreKeptForTheNextRun) {
  LocalHttpServer server({{"/config", Reply::Answer(200, GOOD)}});
  EXPECT_EQ(FetchFrom(server.Url("/config")).status, FetchStatus::Success);
  EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 5);
  EXPECT_FALSE(config->GetBool("config_check_internet", true));
  EXPECT_TRUE(engine::Prefs::HasKey(RemoteConfig::CACHE_KEY));

  // The next run, the server gone: the kept copy serves before and after the failed fetch.
  const std::string url = server.Url("/config");
  // The server object is in fact still running; the next run is pointed at another port, so its
  // fetch cannot reach that server.
  settings.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/config";
  // Built directly rather than through FetchFrom, so that the read below comes before any fetch or
  // Activate: construction alone must bring the kept copy into use.
  config.emplace(dir / RemoteConfig::FILE_NAME, settings, &http);
  EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 5);
  // FetchFrom builds yet another service, so the 5 read afterwards shows that the failed fetch did
  // not erase the copy in the store either.
  EXPECT_EQ(FetchFrom(settings.remoteConfigUrl).status, FetchStatus::Failure);
  EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 5);
}

TEST_F(RemoteConfigHttpTest, AYoungKeptCopyAnswersWithoutAskingTheServer) {
  LocalHttpServer server({{"/config", Reply::Answer(200, GOOD)}});
  FetchFrom(server.Url("/config"));
  ASSERT_EQ(server.RequestCount(), 1);
  // The copy was fetched a moment ago, far younger than 3 * 3600 = 10800, so the fetch succeeds
  // and the request count stays at 1. The service asking is a new one, so the copy's age cannot
  // have been remembered by the old object.
  EXPECT_EQ(FetchFrom(server.Url("/config"), 3 * 3600).status, FetchStatus::Success);
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 5);
  FetchFrom(server.Url("/config"), 0);  // no lifetime: asked again
  EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(RemoteConfigHttpTest, BadAnswersFailTheFetchAndKeepTheLastGoodValues) {
  struct Case {
    const char* name;
    Reply reply;
    const char* reason;  // a part of the failure's reason
  };
  // The oversized document is 9 bytes over the limit: 7 for the opening brace, key and quote, 2
  // for the closing pair. It is sent twice because a chunked reply does not declare its length up
  // front, so the limit must also hold while the body is arriving.
  const Case cases[] = {
      {"server error", Reply::Answer(500, "oops"), "HTTP 500"},
      {"empty body", Reply::Answer(200, ""), "not valid JSON"},
      {"not JSON", Reply::Answer(200, "<html>hello</html>"), "not valid JSON"},
      {"a list", Reply::Answer(200, "[1, 2, 3]"), "not a JSON object"},
      {"too deep", Reply::Answer(200, std::string(5000, '[') + std::string(5000, ']')), "nested deeper"},
      {"too large", Reply::Answer(200, "{\"k\": \"" + std::string(RemoteConfig::MAX_DOCUMENT_BYTES, 'x') + "\"}"),
       "larger than the limit"},
      {"too large, undeclared", Reply::Answer(200, "{\"k\": \"" + std::string(RemoteConfig::MAX_DOCUMENT_BYTES, 'x') + "\"}",
                                              LocalHttpServer::Framing::Chunked),
       "larger than the limit"},
      {"hangs", Reply::Hang(), "Timeout"},
  };
  LocalHttpServer good({{"/config", Reply::Answer(200, GOOD)}});
  for (const Case& c : cases) {
    // Drops the copy kept by the previous case, so the 5 expected below can only come from the
    // good fetch made in this round.
    engine::Prefs::DeleteAll();
    FetchFrom(good.Url("/config"));
    LocalHttpServer bad({{"/config", c.reply}});
    // This is a new service with no values of its own; it reads 5 afterwards only if the bad
    // answer left the kept copy untouched.
    const FetchInfo info = FetchFrom(bad.Url("/config"));
    EXPECT_EQ(info.status, FetchStatus::Failure) << c.name;
    EXPECT_NE(info.failureReason.find(c.reason), std::string::npos) << c.name << ": " << info.failureReason;
    EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 5) << c.name;
  }
}

TEST_F(RemoteConfigHttpTest, AThrottledFetchSaysUntilWhen) {
  LocalHttpServer server({{"/config", Reply::Answer(429, "slow down")}});
  const FetchInfo info = FetchFrom(server.Url("/config"));
  EXPECT_EQ(info.status, FetchStatus::Failure);
  // ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(info.throttledUntil.has_value());
  // The moment itself depends on the clock, so only the length of a UTC timestamp is compared, 20
  // characters.
  EXPECT_EQ(info.throttledUntil->size(), std::string("2024-01-01T00:00:00Z").size());
}

TEST_F(RemoteConfigHttpTest, WrongValueTypesReadAsTheirDefaults) {
  LocalHttpServer server(
      {{"/config", Reply::Answer(200, R"({"config_show_rate_game": "many", "config_check_internet": [true],
                                           "config_level_start_show_inter_ads": {"a": 1}})")}});
  // The document is a proper JSON object, so the fetch succeeds; a value of the wrong type matters
  // only when that key is read.
  EXPECT_EQ(FetchFrom(server.Url("/config")).status, FetchStatus::Success);
  EXPECT_EQ(config->GetInt("config_show_rate_game", 1000), 1000);
  EXPECT_TRUE(config->GetBool("config_check_internet", true));
  EXPECT_EQ(config->GetInt("config_level_start_show_inter_ads", 3), 3);
}

TEST_F(RemoteConfigHttpTest, AnUnreadableKeptCopyIsIgnoredWithALogLine) {
  // Written before the service below is constructed, since that is when the kept copy is read.
  engine::Prefs::SetString(RemoteConfig::CACHE_KEY, "{ broken");
  // Capturing has to begin before the construction that logs the line.
  engine::LogCapture log;
  RemoteConfig fresh(dir / RemoteConfig::FILE_NAME, settings, &http);
  EXPECT_TRUE(log.Contains(RemoteConfig::CACHE_KEY));
  EXPECT_TRUE(fresh.Keys().empty());
}

}  // namespace

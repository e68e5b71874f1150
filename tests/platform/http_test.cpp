/*
 * Runs the HTTP client against a real server on the loopback address and checks what its callbacks
 * receive. Transfers happen on a worker thread, but results are handed over on the main thread as
 * the engine steps, so a test has to pump the engine before it can look at a response. The fixture
 * holds the engine, the settings and a server with fixed routes, while each test creates its own
 * client. The server's request and abandoned counters show what really went over the wire, which
 * the client's own answers cannot prove.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "platform/local_http_server.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"

using namespace platform;
using testing_support::FRAME;
using testing_support::LocalHttpServer;
using testing_support::PumpUntil;

namespace {

// Holds every byte value from 0 to 255 twice. That includes zero, CR and LF, so handling the body
// as a C string or as text lines would alter it.
std::string BinaryPayload() {
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>(i % 256));
  return bytes;
}

// The body limit given to the client. The routes are sized around it: CAP bytes must pass, CAP + 1
// and CAP * 4 must be refused.
constexpr size_t CAP = 4096;

// The server is built anew for each test, so its counters start at zero and a released hang does
// not carry over. Clients are locals of the test bodies and are therefore gone before the engine,
// settings and server they use.
class HttpTest : public ::testing::Test {
 protected:
  // The requests go to 127.0.0.1; a proxy from the environment must not take them.
  static constexpr const char* PROXY_VARIABLES[] = {"http_proxy", "HTTP_PROXY", "https_proxy",
                                                    "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
  // Static because the suite-level functions are static. Holds only the variables that were set,
  // so that the others stay unset afterwards.
  static inline std::vector<std::pair<std::string, std::string>> savedProxies;

  // Runs once, before any client exists. The value is copied into a string before unsetenv, since
  // the pointer from getenv need not stay valid after it.
  static void SetUpTestSuite() {
    for (const char* name : PROXY_VARIABLES) {
      if (const char* value = std::getenv(name)) savedProxies.emplace_back(name, value);
      unsetenv(name);
    }
  }
  static void TearDownTestSuite() {
    for (const auto& [name, value] : savedProxies) setenv(name.c_str(), value.c_str(), 1);
    savedProxies.clear();
  }

  // The timeouts are upper bounds that matter only when a transfer stalls. The timeout test lowers
  // the total one for itself.
  HttpOptions Options() const {
    HttpOptions options;
    options.maxBodyBytes = CAP;
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 15000;
    return options;
  }

  // Turns the callback into a plain return value by pumping the engine until the answer is in. If
  // the wait gives up, the result is empty and the check here is not fatal, so callers assert on
  // the optional before they dereference it.
  std::optional<HttpTextResponse> GetText(Http& http, const std::string& url) {
    std::optional<HttpTextResponse> response;
    http.GetText(url, [&](const HttpTextResponse& r) { response = r; });
    EXPECT_TRUE(PumpUntil(engine, [&] { return response.has_value(); }));
    return response;
  }

  engine::Engine engine;
  PlatformSettings settings;
  using Reply = LocalHttpServer::Reply;
  using Framing = LocalHttpServer::Framing;
  // A path not listed here gets the server's 404 with "no such page". The three big routes differ
  // in what the client can know beforehand: one declares its length, one ends when the connection
  // closes, and one is chunked.
  LocalHttpServer server{{
      {"/list", Reply::Answer(200, R"({"App":[]})")},
      {"/image", Reply::Answer(200, BinaryPayload())},
      {"/server-error", Reply::Answer(500, "try later")},
      {"/just-fits", Reply::Answer(200, std::string(CAP, 'x'))},
      {"/big-declared", Reply::Answer(200, std::string(CAP + 1, 'x'))},
      {"/big-close", Reply::Answer(200, std::string(CAP * 4, 'x'), Framing::Close)},
      {"/big-chunked", Reply::Answer(200, std::string(CAP * 4, 'x'), Framing::Chunked)},
      {"/to-list", Reply::Redirect("/list")},
      {"/to-file", Reply::Redirect("file:///etc/hostname")},
      {"/hang", Reply::Hang()},
  }};
};

TEST_F(HttpTest, TextArrivesOnTheMainThreadAtALaterFrame) {
  Http http(settings, Options());
  const std::thread::id mainThread = std::this_thread::get_id();
  std::optional<HttpTextResponse> response;
  std::thread::id deliveredOn;
  http.GetText(server.Url("/list"), [&](const HttpTextResponse& r) {
    response = r;
    deliveredOn = std::this_thread::get_id();
  });
  // The request still counts as pending once the call has returned. The count drops to 0 only
  // after the callback has been delivered.
  EXPECT_EQ(http.PendingCount(), 1);
  ASSERT_TRUE(PumpUntil(engine, [&] { return response.has_value(); }));
  EXPECT_EQ(deliveredOn, mainThread);
  EXPECT_TRUE(response->Succeeded()) << response->error;
  EXPECT_EQ(response->statusCode, 200);
  EXPECT_EQ(response->text, R"({"App":[]})");
  EXPECT_EQ(http.PendingCount(), 0);
}

TEST_F(HttpTest, BytesArriveExactly) {
  Http http(settings, Options());
  std::optional<HttpBytesResponse> response;
  http.GetBytes(server.Url("/image"), [&](const HttpBytesResponse& r) { response = r; });
  ASSERT_TRUE(PumpUntil(engine, [&] { return response.has_value(); }));
  ASSERT_TRUE(response->Succeeded()) << response->error;
  const std::string expected = BinaryPayload();
  EXPECT_EQ(response->bytes, std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(HttpTest, ErrorAnswersCarryTheirStatusAndBody) {
  Http http(settings, Options());
  const auto missing = GetText(http, server.Url("/nothing-here"));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_EQ(missing->statusCode, 404);
  // An error status fills in error, yet the body is still delivered, so a caller can read the
  // server's explanation.
  EXPECT_EQ(missing->error, "HTTP 404");
  EXPECT_EQ(missing->text, "no such page");
  const auto failing = GetText(http, server.Url("/server-error"));
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->statusCode, 500);
  EXPECT_FALSE(failing->Succeeded());
}

TEST_F(HttpTest, RefusedConnectionIsAnErrorWithoutStatus) {
  Http http(settings, Options());
  // The port was bound once to get a free number and then closed, so nothing accepts the
  // connection. Status 0 means no HTTP answer was received.
  const auto response = GetText(http, "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/list");
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->Succeeded());
  EXPECT_EQ(response->statusCode, 0);
  // The first letter is left out so that the check matches whether or not the word is capitalised.
  EXPECT_NE(response->error.find("onnect"), std::string::npos) << response->error;
}

TEST_F(HttpTest, BodyOverTheCapIsRefusedHoweverItIsFramed) {
  Http http(settings, Options());
  const auto fits = GetText(http, server.Url("/just-fits"));
  ASSERT_TRUE(fits);
  EXPECT_TRUE(fits->Succeeded()) << fits->error;
  // The limit is inclusive: exactly 4096 bytes are accepted.
  EXPECT_EQ(fits->text.size(), CAP);
  // The first body declares 4097 bytes in its header. The other two send 16384 bytes without
  // announcing a total, so only counting while receiving can stop them. In the chunked one, with
  // pieces of 1000 bytes, the limit is passed in the fifth.
  for (const char* path : {"/big-declared", "/big-close", "/big-chunked"}) {
    SCOPED_TRACE(path);
    const auto response = GetText(http, server.Url(path));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->Succeeded());
    EXPECT_NE(response->error.find("larger than the limit"), std::string::npos) << response->error;
    EXPECT_TRUE(response->text.empty());
  }
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToWebUrls) {
  Http http(settings, Options());
  const auto followed = GetText(http, server.Url("/to-list"));
  ASSERT_TRUE(followed);
  EXPECT_TRUE(followed->Succeeded()) << followed->error;
  EXPECT_EQ(followed->text, R"({"App":[]})");
  // The first request is an ordinary one and is answered with a 302. It is the file: target of the
  // redirect that must be refused, with none of that file's text delivered.
  const auto refused = GetText(http, server.Url("/to-file"));
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_NE(refused->error.find("rotocol"), std::string::npos) << refused->error;
  EXPECT_TRUE(refused->text.empty());
}

TEST_F(HttpTest, UrlsThatAreNotHttpAreNeverSent) {
  Http http(settings, Options());
  // The last two look almost right: one has a single slash after the scheme, the other merely
  // begins with "http". A plain prefix test on "http" would let both through.
  for (const std::string& url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/list"),
                                std::string("gopher://127.0.0.1/"), std::string("not a url"), std::string(""),
                                std::string("http:/127.0.0.1/list"), std::string("httpx://127.0.0.1/")}) {
    SCOPED_TRACE(url);
    const auto response = GetText(http, url);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->Succeeded());
    EXPECT_NE(response->error.find("only http and https"), std::string::npos) << response->error;
  }
  // Replaces the four letters "http" of the server's URL with capitals and keeps the rest.
  const auto upper = GetText(http, "HTTP" + server.Url("/list").substr(4));
  ASSERT_TRUE(upper);
  EXPECT_TRUE(upper->Succeeded()) << upper->error;  // schemes are case-insensitive
  // The one request is the upper-case URL.
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(HttpTest, OfflineDeviceSendsNothing) {
  settings.network = false;
  Http http(settings, Options());
  const auto response = GetText(http, server.Url("/list"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->error, "no network");
  // The error alone could also come from a failed attempt; the zero count shows that no request
  // reached the server.
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(HttpTest, HeldRequestDoesNotHoldUpOthers) {
  Http http(settings, Options());
  std::optional<HttpTextResponse> held;
  http.GetText(server.Url("/hang"), [&](const HttpTextResponse& r) { held = r; });
  // The server counts a request once it has read the headers, so from here on the first transfer
  // is known to be held while the second one runs.
  ASSERT_TRUE(PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  const auto quick = GetText(http, server.Url("/list"));
  ASSERT_TRUE(quick);
  EXPECT_TRUE(quick->Succeeded()) << quick->error;
  EXPECT_FALSE(held.has_value());  // the server has not answered it yet
  EXPECT_EQ(http.PendingCount(), 1);
  // The release stays raised, so the held reply goes out whether or not the server thread was
  // already waiting for it.
  server.ReleaseHung();
  ASSERT_TRUE(PumpUntil(engine, [&] { return held.has_value(); }));
  EXPECT_TRUE(held->Succeeded()) << held->error;
  EXPECT_EQ(held->text, "released");
}

TEST_F(HttpTest, RequestNeverAnsweredTimesOut) {
  HttpOptions options = Options();
  options.totalTimeoutMs = 200;  // the server never answers, so no speed of machine beats it
  Http http(settings, options);
  std::optional<HttpTextResponse> hung;
  http.GetText(server.Url("/hang"), [&](const HttpTextResponse& r) { hung = r; });
  ASSERT_TRUE(PumpUntil(engine, [&] { return hung.has_value(); }));
  EXPECT_FALSE(hung->Succeeded());
  EXPECT_EQ(hung->statusCode, 0);
  EXPECT_NE(hung->error.find("imeout"), std::string::npos) << hung->error;
}

TEST_F(HttpTest, DestroyingTheClientAbortsTransfersAndDropsTheirCallbacks) {
  // Declared outside the block so that it outlives the client; a late callback would then set a
  // live variable and be noticed.
  bool called = false;
  {
    Http http(settings, Options());
    http.GetText(server.Url("/hang"), [&](const HttpTextResponse&) { called = true; });
    // Without this wait the client could be destroyed before its request was sent, and there would
    // be no transfer to cut.
    ASSERT_TRUE(PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  }  // joins the worker; the hung transfer is cut, not waited out
  // The server counts a held connection as abandoned when its read finds the client's end closed,
  // which proves the socket was really shut.
  ASSERT_TRUE(PumpUntil(engine, [&] { return server.AbandonedCount() == 1; }));
  // Gives a callback that was already queued several frames in which to show itself.
  for (int i = 0; i < 10; ++i) engine.Step(FRAME);
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, ManyRequestsAtOnceAllComeBack) {
  Http http(settings, Options());
  constexpr int COUNT = 24;
  int ok = 0, failed = 0;
  for (int i = 0; i < COUNT; ++i) {
    // Every third request asks for an unlisted path: of 24, 8 get a 404 and 16 get the list. The
    // plain counters need no lock, because callbacks run on the main thread.
    http.GetText(server.Url(i % 3 == 2 ? "/missing" : "/list"), [&](const HttpTextResponse& r) {
      (r.Succeeded() ? ok : failed) += 1;
    });
  }
  ASSERT_TRUE(PumpUntil(engine, [&] { return ok + failed == COUNT; }));
  EXPECT_EQ(ok, COUNT * 2 / 3);
  EXPECT_EQ(failed, COUNT / 3);
  EXPECT_EQ(http.PendingCount(), 0);
}

}  // namespace

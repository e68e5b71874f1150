// The small device services: notifications, in-app review, installed-app probe, URLs,
// vibration and network state, each recorded in the events file.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/device.h"
#include "platform/in_app_review.h"
#include "platform/notifications.h"
#include "platform/package_probe.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"
#include "platform/record_log.h"
#include "platform/scratch_dir.h"

using namespace platform;
using testing_support::ReadFile;
using testing_support::RunUntil;
using testing_support::ScratchDir;
using Clock = std::chrono::system_clock;

namespace {

// GoogleTest builds a new fixture object for each test, so the scratch directory, the settings and
// the event counts start fresh every time. dir must stay declared before events: the log's path is
// built from it, and members are destroyed in reverse order, so the log goes before its directory.
class PlatformDeviceTest : public ::testing::Test {
 protected:
  // Reads the whole file again on each call, so the count reflects what has reached the disk and
  // not what RecordLog holds in memory. An empty file gives 0.
  int FileLines() const {
    std::istringstream in(ReadFile(events.file()));
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  ScratchDir dir;
  engine::Engine engine;
  PlatformSettings settings;
  RecordLog events{dir / "platform_events.jsonl"};
};

// A negative value puts the fire time in the past: InHours(-1) is already an hour overdue when it
// is sent.
LocalNotification InHours(int hours, std::string title = "Free spin!") {
  return LocalNotification{std::move(title), "Your lucky wheel is ready", "icon_small", "icon_large",
                           Clock::now() + std::chrono::hours(hours)};
}

TEST_F(PlatformDeviceTest, NotificationIsScheduledUpdatedAndCancelledOnARegisteredChannel) {
  Notifications notifications(events);
  notifications.RegisterChannel({"channel_lucky", "Spin Channel", 3, "Spin notifications"});

  const int id = notifications.Send(InHours(24), "channel_lucky");
  // Send returns 0 when it refuses a notification, as the unregistered channel test shows, so the
  // id has to be checked before the rest of the test relies on it.
  ASSERT_NE(id, 0);
  EXPECT_EQ(notifications.Status(id), NotificationStatus::Scheduled);
  notifications.Update(id, InHours(30, "Spin again"), "channel_lucky");
  // This has to be a fatal check, because the next line dereferences the pointer.
  ASSERT_NE(notifications.Find(id), nullptr);
  EXPECT_EQ(notifications.Find(id)->title, "Spin again");
  // Still 1: the update replaced the entry under the same id and did not schedule a second one.
  EXPECT_EQ(notifications.ScheduledCount(), 1);

  notifications.Cancel(id);
  EXPECT_EQ(notifications.Status(id), NotificationStatus::Unknown);
  EXPECT_EQ(notifications.Find(id), nullptr);

  const std::deque<RecordLog::Record> sent = events.Where("action", "send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["channel"], "channel_lucky");
  EXPECT_EQ(sent[0]["title"], "Free spin!");
  EXPECT_EQ(events.Where("action", "update").size(), 1u);
  EXPECT_EQ(events.Where("action", "cancel").size(), 1u);
  // Status, Find and ScheduledCount were also called above, so a total of four shows that queries
  // write nothing to the file.
  EXPECT_EQ(FileLines(), 4);  // register, send, update, cancel
}

TEST_F(PlatformDeviceTest, NotificationPastItsFireTimeIsDelivered) {
  Notifications notifications(events);
  notifications.RegisterChannel({"channel_open_app", "Open App Channel", 3, "Open App notifications"});
  // An overdue notification is accepted and gets an id. No engine frame is stepped in this test,
  // so the Delivered state below does not depend on one.
  const int past = notifications.Send(InHours(-1), "channel_open_app");
  const int future = notifications.Send(InHours(24), "channel_open_app");
  EXPECT_EQ(notifications.Status(past), NotificationStatus::Delivered);
  EXPECT_EQ(notifications.Status(future), NotificationStatus::Scheduled);
  // Only the future notification counts; the delivered one has left the total although its status
  // can still be asked for.
  EXPECT_EQ(notifications.ScheduledCount(), 1);
  notifications.CancelAll();
  EXPECT_EQ(notifications.Status(past), NotificationStatus::Unknown);
  EXPECT_EQ(notifications.Status(future), NotificationStatus::Unknown);
  EXPECT_EQ(notifications.Status(12345), NotificationStatus::Unknown);
}

TEST_F(PlatformDeviceTest, NotificationOnAnUnregisteredChannelIsNotSent) {
  Notifications notifications(events);
  // The capture has to exist before Send runs, or the message naming the missing channel would be
  // missed.
  engine::LogCapture log;
  EXPECT_EQ(notifications.Send(InHours(24), "channel_lucky"), 0);
  EXPECT_TRUE(log.Contains("channel_lucky"));
  EXPECT_TRUE(events.Where("action", "send").empty());
}

// One row of the review table. The length of expected also tells the test how many callbacks to
// wait for: two when request is set, one otherwise.
struct ReviewCase {
  const char* name;
  bool network;
  bool request;
  std::vector<int> expected;  // request's code (when asked), then launch's
};

TEST_F(PlatformDeviceTest, ReviewFlowReportsAnErrorCodeForEachStep) {
  const std::vector<ReviewCase> cases = {
      {"online", true, true, {InAppReview::NO_ERROR, InAppReview::NO_ERROR}},
      {"offline", false, true, {InAppReview::NETWORK_ERROR, InAppReview::INVALID_REQUEST}},
      {"launch without a request", true, false, {InAppReview::INVALID_REQUEST}},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.network = c.network;
    // A new object for each row, so a request granted in one row cannot make the launch in a later
    // row valid. The events log is shared by all rows.
    InAppReview review(settings, events);
    std::vector<int> codes;
    if (c.request) {
      review.RequestReviewFlow([&](int error) { codes.push_back(error); });
      // The request's answer is awaited before launching, so codes holds exactly one entry when
      // the launch starts. The callbacks capture codes by reference, which is why both steps are
      // waited for before the row's locals go away.
      ASSERT_TRUE(RunUntil(engine, [&] { return codes.size() == 1; }, 2));
    }
    review.LaunchReviewFlow([&](int error) { codes.push_back(error); });
    // In the online row codes has 1 entry against 2 expected, and in the row without a request 0
    // against 1. Equal sizes here would mean the callback ran before LaunchReviewFlow returned.
    EXPECT_TRUE(codes.size() < c.expected.size());  // not inside the call
    ASSERT_TRUE(RunUntil(engine, [&] { return codes.size() == c.expected.size(); }, 2));
    EXPECT_EQ(codes, c.expected);
  }
  // Each step leaves one record, failed ones included: 2 online, 2 offline and 1 for the lone
  // launch.
  EXPECT_EQ(events.Where("service", "review").size(), 5u);
}

TEST_F(PlatformDeviceTest, SecondLaunchNeedsAFreshRequest) {
  InAppReview review(settings, events);
  std::vector<int> codes;
  review.RequestReviewFlow([&](int e) { codes.push_back(e); });
  // Launched without waiting for the request's callback, unlike the table test. The first launch
  // is still expected to succeed and to use up the request, which leaves the second with
  // INVALID_REQUEST.
  review.LaunchReviewFlow([&](int e) { codes.push_back(e); });
  review.LaunchReviewFlow([&](int e) { codes.push_back(e); });
  ASSERT_TRUE(RunUntil(engine, [&] { return codes.size() == 3; }, 3));
  EXPECT_EQ(codes, (std::vector<int>{InAppReview::NO_ERROR, InAppReview::NO_ERROR, InAppReview::INVALID_REQUEST}));
}

// One row of the probe table: the file's content, the answer expected for the puzzle package, and
// whether reading the file should log a complaint. A missing file is an ordinary state and logs
// nothing.
struct ProbeCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file
  bool puzzleInstalled;
  bool logged;
};

TEST_F(PlatformDeviceTest, InstalledAppsComeFromTheDataDirFile) {
  const std::vector<ProbeCase> cases = {
      {"no file", std::nullopt, false, false},
      {"listed", R"(["com.example.racer", "com.example.puzzle"])", true, false},
      {"not listed", R"(["com.example.racer"])", false, false},
      {"empty list", "[]", false, false},
      {"not json", "com.example.puzzle", false, true},
      {"an object", R"({"installed": ["com.example.puzzle"]})", false, true},
      {"odd entries skipped", R"([1, null, "com.example.puzzle"])", true, true},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has its own directory, so a file written for one row is not found by the next.
    ScratchDir caseDir;
    if (c.file) caseDir.Write(PackageProbe::FILE_NAME, *c.file);
    PackageProbe probe(caseDir / PackageProbe::FILE_NAME, events);
    // Two queries follow, and the log is checked after both. The limit of two lines leaves room
    // for the two odd entries, 1 and null, in the last row.
    engine::LogCapture log;
    EXPECT_EQ(probe.IsInstalled("com.example.puzzle"), c.puzzleInstalled);
    EXPECT_FALSE(probe.IsInstalled("com.example.unknown"));
    EXPECT_EQ(!log.lines().empty(), c.logged);
    EXPECT_LE(log.lines().size(), 2u);  // an unchanged file is not read (or reported) again
  }
}

TEST_F(PlatformDeviceTest, InstalledAppsFileIsReadAgainWhenItChanges) {
  const auto file = dir / PackageProbe::FILE_NAME;
  dir.Write(PackageProbe::FILE_NAME, R"(["com.example.racer"])");
  PackageProbe probe(file, events);
  EXPECT_FALSE(probe.IsInstalled("com.example.puzzle"));
  dir.Write(PackageProbe::FILE_NAME, R"(["com.example.puzzle"])");
  // Two writes in quick succession can get the same modification time on a coarse file system
  // clock. Moving it two seconds ahead makes the change visible to a probe that compares times.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_TRUE(probe.IsInstalled("com.example.puzzle"));
  std::filesystem::remove(file);
  // Deleting the file withdraws the earlier answer; the last list read is not kept.
  EXPECT_FALSE(probe.IsInstalled("com.example.puzzle"));

  const std::deque<RecordLog::Record> asked = events.Where("service", "packages");
  // Each query leaves a record, whether or not the file had to be read again. Index 1 is the query
  // made after the rewrite.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1]["package"], "com.example.puzzle");
  EXPECT_EQ(asked[1]["installed"], true);
}

TEST_F(PlatformDeviceTest, OpenedUrlsAreRecordedNotOpened) {
  UrlOpener urls(events);
  const std::string link = "https://store.example/details?id=com.example.puzzle&c=x&af_adset=EndGame_SceneLevel";
  urls.Open(link);
  // An empty URL is dropped before it reaches either the opened list or the events file, so both
  // hold just the link.
  urls.Open("");
  EXPECT_EQ(urls.opened(), (std::vector<std::string>{link}));
  const std::deque<RecordLog::Record> recorded = events.Where("service", "url");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["url"], link);
}

TEST_F(PlatformDeviceTest, VibrationIsRecordedAndPassedToTheHook) {
  Vibration vibration(events);
  std::vector<int> rumbled;
  vibration.Vibrate(125);
  // The hook is set after the first call, so 125 appears in the requests but is never replayed to
  // the hook. The zero-length call reaches neither the hook nor the records.
  vibration.SetHook([&](int ms) { rumbled.push_back(ms); });
  vibration.Vibrate(75);
  vibration.Vibrate(0);  // nothing to feel
  EXPECT_EQ(vibration.requests(), (std::vector<int>{125, 75}));
  EXPECT_EQ(rumbled, (std::vector<int>{75}));
  EXPECT_EQ(events.Where("service", "vibration").size(), 2u);
}

// The first query counts as a change because nothing was reported before it. The five queries read
// true, true, false, false, true, and the repeats are dropped, which leaves the three records
// checked below.
TEST_F(PlatformDeviceTest, NetworkStateFollowsTheSettingsAndRecordsOnlyChanges) {
  NetworkState network(settings, events);
  EXPECT_TRUE(network.IsReachable());
  EXPECT_TRUE(network.IsReachable());
  settings.network = false;
  EXPECT_FALSE(network.IsReachable());
  EXPECT_FALSE(network.IsReachable());
  settings.network = true;
  EXPECT_TRUE(network.IsReachable());
  const std::deque<RecordLog::Record> changes = events.Where("service", "network");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0]["reachable"], true);
  EXPECT_EQ(changes[1]["reachable"], false);
  EXPECT_EQ(changes[2]["reachable"], true);
}

TEST_F(PlatformDeviceTest, MemoryKeepsTheNewestRecordsWhileTheFileKeepsAll) {
  // Appends n from 0 to MEMORY_LIMIT + 4. The five oldest, 0 to 4, fall out of memory, so the
  // front is 5 and the back is MEMORY_LIMIT + 4, while the file keeps a line for each append.
  for (size_t i = 0; i < RecordLog::MEMORY_LIMIT + 5; ++i) events.Append({{"n", i}});
  ASSERT_EQ(events.records().size(), RecordLog::MEMORY_LIMIT);
  EXPECT_EQ(events.records().front()["n"], 5);
  EXPECT_EQ(events.records().back()["n"], RecordLog::MEMORY_LIMIT + 4);
  EXPECT_EQ(FileLines(), static_cast<int>(RecordLog::MEMORY_LIMIT + 5));
}

}  // namespace

// The more-games panel against the shipped promotion server and against servers that misbehave.

#include "services/more_game_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/assets/content.h"
#include "engine/core/random.h"
#include "platform/local_http_server.h"
#include "promo_server.h"
#include "services/app_info_item.h"
#include "services/creative_cache.h"
#include "services/services_fixture.h"

using namespace hh;
using testing_support::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

namespace {

// The full path with its query, since the misbehaving list servers register their answer under
// exactly this request.
const std::string LIST_PATH = "/api/cross_promotion?PackageName=com.hideandhunt.game&Platform=0";

// Runs panels against a real HTTP server on this machine. The content root is needed for the
// built-in app list, and the fixed random seed makes the choice of apps repeatable from run to
// run.
class MoreGamePanelTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  MoreGamePanelTest() {
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::Random::InitState(3);
    server.Start();
    settings().promotionServerUrl = server.Url();
  }

  // A panel with `slots` slots, started on the next frame.
  MoreGamePanel& MakePanel(int slots) {
    engine::GameObject& root = engine.CreateGameObject("MoreGames");
    MoreGamePanel& panel = root.AddComponent<MoreGamePanel>();
    for (int i = 0; i < slots; ++i) {
      engine::GameObject& slot = engine.CreateGameObject("Slot" + std::to_string(i), &root.transform());
      panel.listGames.push_back(&slot.AddComponent<AppInfoItem>());
    }
    return panel;
  }
  std::vector<AppInfoItem*> Items(MoreGamePanel& panel) {
    std::vector<AppInfoItem*> items;
    for (const auto& slot : panel.listGames) items.push_back(slot.Get());
    return items;
  }
  // Settled means that no slot is still loading and that a list is present. The second condition
  // matters because slots that have not begun to load would otherwise pass before the list has
  // arrived.
  bool AllSettled(MoreGamePanel& panel) {
    for (AppInfoItem* item : Items(panel)) {
      if (item->nowState == AppInfoItem::State::Loading) return false;
    }
    return MoreGamePanel::data().has_value();
  }
  // A failed ASSERT returns from this helper alone, so the calling test carries on and may report
  // further failures.
  void Settle(MoreGamePanel& panel) {
    ASSERT_TRUE(testing_support::PumpUntil(engine, [&] { return AllSettled(panel); }));
  }
  // Collects the package names of slots that are active and have an app. Being a set, it hides
  // repeats, so a size equal to the slot count also proves that no app is shown twice.
  std::set<std::string> Shown(MoreGamePanel& panel) {
    std::set<std::string> shown;
    for (AppInfoItem* item : Items(panel)) {
      if (item->gameObject().activeSelf() && item->info) shown.insert(item->info->PackageName);
    }
    return shown;
  }
  std::string CreativePath(const std::string& package, int version) {
    return "/creatives/" + package + "-v" + std::to_string(version) + ".png";
  }

  promo::PromoServer server;
};

TEST_F(MoreGamePanelTest, ThreeSlotsShowThreeDistinctAppsOfFiveAndAReshuffleShowsOthers) {
  MoreGamePanel& panel = MakePanel(3);
  // Matches the two seconds stepped before each reshuffle check below.
  panel.timeToLoadPromo = 2;
  Settle(panel);
  std::set<std::string> everShown = Shown(panel);
  EXPECT_EQ(everShown.size(), 3u);
  for (AppInfoItem* item : Items(panel)) {
    EXPECT_EQ(item->nowState, AppInfoItem::State::Playing) << item->info->PackageName;
    EXPECT_TRUE(item->IsFrameShown());
  }
  EXPECT_EQ(server.Requests("/api/cross_promotion"), 1);
  for (int reshuffle = 0; reshuffle < 6; ++reshuffle) {
    Seconds(2);
    Settle(panel);
    EXPECT_EQ(Shown(panel).size(), 3u);
    for (const std::string& package : Shown(panel)) everShown.insert(package);
  }
  // Three slots cannot show five apps at once, so more than three names over the run means that a
  // reshuffle brought in a new one.
  EXPECT_GT(everShown.size(), 3u);
  EXPECT_EQ(server.Requests("/api/cross_promotion"), 1);  // the list is fetched once per run
}

TEST_F(MoreGamePanelTest, WithEveryPromotedAppInstalledNoSlotIsShown) {
  std::string installed = "[";
  for (const promo::PromotedApp& app : promo::DefaultApps()) installed += "\"" + app.packageName + "\",";
  // Turns the trailing comma into the closing bracket, which makes a valid JSON array as long as
  // there is at least one promoted app.
  installed.back() = ']';
  dir.Write(platform::PackageProbe::FILE_NAME, installed);
  MoreGamePanel& panel = MakePanel(3);
  Settle(panel);
  EXPECT_TRUE(Shown(panel).empty());
}

TEST_F(MoreGamePanelTest, AKeptCreativeIsReadFromTheDeviceUntilItsVersionRises) {
  const std::string racers = "com.hideandhunt.tinyracers";
  // Five slots for five apps, so each creative is needed and the request counts below do not
  // depend on the random choice.
  MakePanel(5);
  Settle(*engine.FindObjectOfType<MoreGamePanel>());
  EXPECT_EQ(server.Requests(CreativePath(racers, 1)), 1);
  // The file name ends in the app's Id, not its version, as the com.example.x7 check further down
  // shows for Id 7 and version 1. The version is therefore kept apart, in the preferences.
  EXPECT_TRUE(std::filesystem::exists(dir / "AppPromotion" / "Image" / (racers + "1")));
  EXPECT_EQ(engine::Prefs::GetInt(std::string(CreativeCache::VERSION_KEY_PREFIX) + racers), 1);

  // The next run: the server has a new creative for one app.
  server.SetVersion(racers, 2);
  NewRun();
  MoreGamePanel& again = MakePanel(5);
  Settle(again);
  EXPECT_EQ(server.Requests(CreativePath(racers, 2)), 1);
  // The same server has counted both runs, so a total of one means that the second run made no
  // request for this picture.
  EXPECT_EQ(server.Requests(CreativePath("com.hideandhunt.blockdrop", 1)), 1);  // read from the device
  EXPECT_EQ(engine::Prefs::GetInt(std::string(CreativeCache::VERSION_KEY_PREFIX) + racers), 2);
  EXPECT_EQ(Shown(again).size(), 5u);
}

TEST_F(MoreGamePanelTest, OfflineTheKeptListServesAndOnAFirstStartTheBuiltInOne) {
  settings().network = false;
  MoreGamePanel& first = MakePanel(3);
  Seconds(0.1f);
  ASSERT_TRUE(MoreGamePanel::data().has_value());
  EXPECT_EQ(MoreGamePanel::data()->App.size(), 3u);  // the built-in list
  EXPECT_EQ(Shown(first).size(), 3u);
  EXPECT_EQ(server.Requests("/api/cross_promotion"), 0);

  settings().network = true;
  // The data dir and the preferences outlive the services, so what one run stores is there for the
  // next. NewRun also copies the current settings, which carries the network switch over.
  NewRun();
  Settle(MakePanel(1));
  EXPECT_EQ(MoreGamePanel::data()->App.size(), 5u);
  settings().network = false;
  NewRun();
  MakePanel(1);
  Seconds(0.1f);
  // Five apps rather than the built-in three show that the stored answer is preferred when there
  // is no network.
  EXPECT_EQ(MoreGamePanel::data()->App.size(), 5u);  // the list kept from the last answer
}

TEST_F(MoreGamePanelTest, ATapOpensTheStoreLinkWithTheCampaign) {
  MoreGamePanel& panel = MakePanel(1);
  Settle(panel);
  AppInfoItem& item = *Items(panel).front();
  item.OnOpenButtonClick();
  ASSERT_EQ(services->urls().opened().size(), 1u);
  // The package and creative type are taken from the slot, because which of the five apps it shows
  // is a random choice.
  const std::string expected = "https://store.example.org/app?id=" + item.info->PackageName +
                               "&c=com.hideandhunt.game&af_adset=EndGame_SceneLevel&af_ad=" +
                               CreativeTypeName(item.info->Type);
  EXPECT_EQ(services->urls().opened().front(), expected);
}

// A list server whose answer may name a picture on a second server.
struct BadServerCase {
  const char* name;
  std::function<Reply(const std::string& pictureUrl)> list;
  Reply picture;
  size_t apps;  // in the list the panel ends up with (3: the built-in one)
  bool kept;    // whether the answer was kept for offline starts
  bool shown;   // whether the one slot shows a picture
};

// A list with one valid entry, apart from what the caller passes in. Id 7 ends up in the name of
// the cached picture and is what the file checks below look for.
Reply OneApp(const std::string& package, const std::string& pictureUrl) {
  return Reply::Answer(200, R"({"App": [{"Version": 1, "Id": 7, "PackageName": ")" + package +
                                R"(", "Name": "X", "Url": "https://store.example.org/x", "Creative": ")" + pictureUrl +
                                R"(", "Type": 0}]})");
}

// Each case starts from an empty cache with its own pair of servers. Failures of the list itself
// (an error status, broken JSON, no answer) fall back to the three built-in apps and store
// nothing. A well-formed list is stored even when its entries are dropped, which gives a count of
// 0, or when the picture turns out to be unusable, which gives a count of 1 and an empty slot.
TEST_F(MoreGamePanelTest, MisbehavingServersFallBackAndNeverWriteOutsideTheCache) {
  const Reply png = Reply::Answer(200, promo::DrawCreative(0x808080, 1, 8, 8));
  // Both helpers return a function of the picture address: fixed ignores it and gives the same
  // reply each time, app builds a one-entry list around it.
  auto fixed = [](Reply reply) { return [reply](const std::string&) { return reply; }; };
  auto app = [](const char* package) { return [package](const std::string& url) { return OneApp(package, url); }; };
  const BadServerCase cases[] = {
      {"server error", fixed(Reply::Answer(503, "busy")), png, 3, false, false},
      {"garbage list", fixed(Reply::Answer(200, "{\"App\": [1, 2")), png, 3, false, false},
      {"hangs", fixed(Reply::Hang()), png, 3, false, false},
      {"wrong types", fixed(Reply::Answer(200, R"({"App": [{"PackageName": 5, "Version": "two"}]})")), png, 0, true, false},
      {"escaping name", app("../../../escape"), png, 0, true, false},
      {"not a picture", app("com.example.x"), Reply::Answer(200, "<html>no</html>"), 1, true, false},
      {"huge picture", app("com.example.x"), Reply::Answer(200, std::string(AppInfoItem::MAX_PICTURE_BYTES + 1, 'x')),
       1, true, false},
      {"picture gone", app("com.example.x"), Reply::Answer(404, ""), 1, true, false},
      {"good", app("com.example.x"), png, 1, true, true},
  };
  for (const BadServerCase& c : cases) {
    // NewRun keeps the preferences and the data dir, so a list or picture stored by the previous
    // case would otherwise be served in this one.
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dir / "AppPromotion");
    // The picture server must exist first, because its address is written into the list that the
    // second server hands out.
    LocalHttpServer pictures({{"/pic.png", c.picture}});
    LocalHttpServer lists({{LIST_PATH, c.list(pictures.Url("/pic.png"))}});
    settings().promotionServerUrl = lists.Url("");
    NewRun(platform::HttpOptions{1000, 2000});
    MoreGamePanel& panel = MakePanel(1);
    Settle(panel);
    Seconds(0.2f);
    ASSERT_TRUE(MoreGamePanel::data().has_value()) << c.name;
    EXPECT_EQ(MoreGamePanel::data()->App.size(), c.apps) << c.name;
    EXPECT_EQ(Items(panel).front()->IsFrameShown(), c.shown) << c.name;
    // The picture is stored exactly when it is shown, so the case's shown value answers for both;
    // for the other package names the file is simply absent.
    EXPECT_EQ(std::filesystem::exists(dir / "AppPromotion" / "Image" / "com.example.x7"), c.shown) << c.name;
    EXPECT_EQ(engine::Prefs::HasKey(MoreGamePanel::JSON_CACHE_KEY), c.kept) << c.name;
    // Wherever the escaping name would have led from the picture folder, nothing is there.
    for (std::filesystem::path at = dir / "AppPromotion" / "Image"; at != at.root_path(); at = at.parent_path()) {
      EXPECT_FALSE(std::filesystem::exists(at / "escape7")) << c.name << ": " << at;
    }
    // NewRun replaces the services but not the engine, so without this the old panel would live on
    // into the next case, after its servers are gone.
    panel.gameObject().engine().Destroy(panel.gameObject());
    Seconds(0.1f);
  }
}

}  // namespace

/*
 * Fills a panel's slots with random promoted apps from a list that all panels of a run share.
 * Start takes the shared list if there is one, else requests it when online, else uses the stored
 * or built-in text. Text from each source passes through OnLoadAdData, which parses and shares it,
 * and then HandleData, which draws the slots. A coroutine repeats that last step on a timer.
 */
#include "services/more_game_panel.h"

#include <fstream>
#include <sstream>

#include "core/package_utils.h"
#include "engine/assets/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "platform/services.h"
#include "services/app_info_item.h"

namespace hh {

namespace {

// The list belongs to the run, i.e. to the services it was fetched with.
struct SharedList {
  // Without services the current run is also 0, which matches this initial value, but the list is
  // still empty then.
  uint64_t run = 0;
  std::optional<AppPromotion> list;
};

SharedList& Shared() {
  static SharedList shared;
  return shared;
}

uint64_t CurrentRun() { return platform::Services::HasCurrent() ? platform::Services::Current().runId() : 0; }

}  // namespace

const std::optional<AppPromotion>& MoreGamePanel::data() {
  static const std::optional<AppPromotion> none;
  // A list left by an earlier run is ignored by its run number, not erased; the next load
  // overwrites it.
  return Shared().run == CurrentRun() ? Shared().list : none;
}

std::string MoreGamePanel::BuiltInList() {
  std::ifstream in(engine::Content::DataFile("PromoteDefault"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MoreGamePanel::ListUrl(const std::string& serverUrl) {
  // LIST_PATH begins with a slash, so trailing ones are cut first: "host//" becomes "host" and
  // then "host/api/cross_promotion".
  std::string base = serverUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + LIST_PATH + "?PackageName=" + AppInfoItem::PACKAGE_NAME + "&Platform=0";
}

void MoreGamePanel::Start() {
  started_ = true;
  type = TypeMoreGamePanel::EndGame_SceneLevel;
  // Slots start hidden and HandleData shows those it fills, so a slot that gets no app stays out
  // of sight.
  for (const auto& slot : listGames) {
    if (AppInfoItem* item = slot.Get()) item->gameObject().SetActive(false);
  }
  if (data()) {
    HandleData();
  } else if (platform::Services::HasCurrent() && platform::Services::Current().network().IsReachable()) {
    RequestList();
  } else {
    UseOfflineList();
  }
  StartCoroutine(Reshuffle());
}

void MoreGamePanel::OnEnable() {
  // Before Start has run nothing is launched here, because Start launches the loop itself and
  // there would be two.
  if (started_) StartCoroutine(Reshuffle());
}

// Only an answer that reads as a list is kept: a broken one would otherwise stand in for the
// built-in list at every offline start.
void MoreGamePanel::RequestList() {
  const std::string& server = platform::Services::Current().settings().promotionServerUrl;
  if (server.empty()) {
    OnLoadAdData(PromoteDefault);
    return;
  }
  const std::string url = ListUrl(server);
  // The response may arrive after the panel is destroyed; the handle then gives null and the
  // answer is dropped.
  engine::Handle<MoreGamePanel> self(this);
  platform::Services::Current().http().GetText(
      url,
      [self, url](const platform::HttpTextResponse& response) {
        MoreGamePanel* panel = self.Get();
        if (!panel) return;
        if (!response.Succeeded()) {
          engine::Log::Info("Cross-promotion: " + url + ": " + response.error + "; the built-in list is shown");
          return panel->OnLoadAdData(panel->PromoteDefault);
        }
        if (!AppPromotion::Parse(response.text, url)) return panel->OnLoadAdData(panel->PromoteDefault);
        engine::Prefs::SetString(JSON_CACHE_KEY, response.text);
        engine::Prefs::Save();
        panel->OnLoadAdData(response.text);
      },
      platform::HttpRequestLimits{MAX_LIST_BYTES, 0});
}

void MoreGamePanel::UseOfflineList() {
  const std::string cached = engine::Prefs::GetString(JSON_CACHE_KEY, "");
  OnLoadAdData(cached.empty() ? PromoteDefault : cached);
}

void MoreGamePanel::OnLoadAdData(const std::string& jsonData) {
  if (jsonData.empty()) return;
  std::optional<AppPromotion> list = AppPromotion::Parse(jsonData, "the cross-promotion list");
  if (!list) return;
  // The list is stamped with the run and replaces the one for every panel, but only this panel's
  // slots are redrawn now.
  Shared() = SharedList{CurrentRun(), std::move(list)};
  HandleData();
}

void MoreGamePanel::HandleData() {
  const std::optional<AppPromotion>& list = data();
  if (!list || list->App.empty()) return;
  // A working copy, since apps are struck off below and the shared list must stay whole.
  std::vector<PromotionConfig> apps = list->App;
  // Goes backwards so that an erase does not shift entries still to be checked; with three apps it
  // visits 2, 1, 0.
  for (size_t i = apps.size(); i-- > 0;) {
    if (PackageUtils::CheckInstalled(apps[i].PackageName)) apps.erase(apps.begin() + long(i));
  }
  for (const auto& slot : listGames) {
    AppInfoItem* item = slot.Get();
    // Each drawn app leaves the copy, so it is not drawn again in this pass. With two apps and
    // three live slots, the third is left as it was.
    if (apps.empty()) break;
    if (!item) continue;
    const int pick = engine::Random::Range(0, static_cast<int>(apps.size()));
    const PromotionConfig app = apps[size_t(pick)];
    apps.erase(apps.begin() + pick);
    item->gameObject().SetActive(true);
    item->LoadInfo(app, type);
  }
}

// Real time: the panel reshuffles on a paused screen too.
engine::Routine MoreGamePanel::Reshuffle() {
  // The interval is read again each round; zero or less ends the loop instead of spinning without
  // a wait.
  while (timeToLoadPromo > 0) {
    co_await engine::WaitRealtime{timeToLoadPromo};
    HandleData();
  }
}

}  // namespace hh

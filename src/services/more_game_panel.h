#pragma once
// A more-games panel: its slots show other apps of ours, each drawn at random from the promotion
// list less the apps already installed, reshuffled every `timeToLoadPromo` seconds while it is
// shown. The list is fetched once per run from the promotion server (the settings'
// "promotionServerUrl"); a good answer is kept in the preference store for offline starts, and
// anything else falls back to the kept copy or, failing that, the built-in list.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "services/app_promotion.h"

namespace platform {
class Services;
}

namespace hh {

class AppInfoItem;

class MoreGamePanel : public engine::Component {
 public:
  static constexpr const char* JSON_CACHE_KEY = "VantorPromoJsonCache";
  static constexpr const char* LIST_PATH = "/api/cross_promotion";
  static constexpr size_t MAX_LIST_BYTES = 512u << 10;

  void Start() override;
  void OnEnable() override;

  void OnLoadAdData(const std::string& jsonData);
  void HandleData();

  // The list request's address on the promotion server at `serverUrl`.
  static std::string ListUrl(const std::string& serverUrl);
  // The list shared by every panel of this run; none before the first one has loaded.
  static const std::optional<AppPromotion>& data();
  // The built-in list shipped with the game (content/data/PromoteDefault.json).
  static std::string BuiltInList();

  std::vector<engine::Handle<AppInfoItem>> listGames;
  TypeMoreGamePanel type = TypeMoreGamePanel::EndGame_SceneLevel;
  std::string PromoteDefault = BuiltInList();
  float timeToLoadPromo = 30;

 private:
  void RequestList();
  void UseOfflineList();
  engine::Routine Reshuffle();

  bool started_ = false;
};

}  // namespace hh

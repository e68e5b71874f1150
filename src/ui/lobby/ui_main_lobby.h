#pragma once
// The lobby over the level's view: PLAY (large on the first two levels), QUICK PLAY, the
// level number, the shops (skins, event), the lucky wheel and the gift box (from level 2), the
// more-games panel, and a line that says why a level cannot be played when it cannot.
//
// The gift box asks for a rewarded video, retrying for two seconds behind the waiting overlay;
// when the video pays, the first gift is a locked skin (or hat) the wheel does not give, later
// ones such an item one time in five, and gold otherwise.

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "progression/economy_tables.h"
#include "progression/rewarded_video.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace hh {

class PlayerDataManager;

class UiMainLobby : public UICanvas {
 public:
  static constexpr int SMALL_PLAY_FROM_LEVEL = 3;
  static constexpr int SPIN_AND_GIFT_FROM_LEVEL = 2;
  static constexpr float GIFT_WAIT_SECONDS = 15;
  static constexpr int GIFT_ITEM_ROLL_FROM = 80;  // a roll 0..99 at least this gives an item
  static constexpr int GIFT_GOLD_MIN = 200, GIFT_GOLD_MAX = 999;

  engine::Handle<engine::ui::Button> btnHide;  // play
  engine::Handle<engine::ui::Button> btnQuickPlay;
  engine::Handle<engine::ui::Button> btnLuckySpin;
  engine::Handle<engine::ui::Button> btnSkin;
  engine::Handle<engine::ui::Button> btnShop;
  engine::Handle<engine::ui::Button> btnGift;
  engine::Handle<engine::ui::Button> btnMoreGames;
  engine::Handle<engine::ui::RectTransform> txtBtnPlay;
  engine::Handle<engine::ui::Text> txtCurrentLevel;
  engine::Handle<engine::ui::Text> txtProblem;
  bool isFistOpen = true;

  engine::ui::Button* BtnPlay() const { return btnHide.Get(); }

  void Build();
  void Update() override;
  // The lobby stays; back does nothing here.
  void OnBackPressed() override {}

  void Init();
  void OnClickBtnPlay();
  void OnClickBtnQuickPlay();
  void OnClickBtnSpin();
  void OnClickShopSkin();
  void OnClickBtnShopEvent();
  void OnClickBtnGift();
  void OnClickBtnMoreGames();
  void ActiveMainLobby() { Show(true); }
  void ShowAniHide() { Show(false); }
  void Hack();

  // The gift a paid video brings: an item, or nothing (gold instead). `roll` is 0..99, `pick`
  // chooses among the candidates (0..1).
  struct GiftItem {
    TypeEquipment type = TypeEquipment::SKIN;
    int id = 0;
  };
  static std::optional<GiftItem> ChooseGift(const EconomyTables& tables, const PlayerDataManager& data, bool first,
                                            int roll, float pick);
  void OnGiftVideo(int amount);

 protected:
  void OnOpened() override { Init(); }

 private:
  void StartPlay();
  void UpdateGift();

  RetryingRewardRequest giftRequest_;
};

}  // namespace hh

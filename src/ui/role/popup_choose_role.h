#pragma once
// The role choice before a match: a scrolling row of role cards, four in view, arrows either
// side, and NO THANKS. A card costs a rewarded video and fixes the player's role (and, for a
// human, the weapon) for the coming match; NO THANKS leaves the role to the level. The deck is
// four monsters and seven humans, shuffled on the first showing; every later showing turns it
// by four, so the next page of cards comes to the front.

#include <optional>
#include <vector>

#include "core/types.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "ui/framework/ui_canvas.h"
#include "weapons/weapon_user_group.h"

namespace engine::ui {
class Button;
class ScrollRect;
}  // namespace engine::ui

namespace hh {

class RoleChooserItem;

class PopupChooseRole : public UICanvas {
 public:
  static constexpr int CARD_COUNT = 11;
  static constexpr int VISIBLE_CARDS = 4;
  static constexpr float SCROLL_SECONDS = 0.4f;
  static constexpr const char* CONTENT_FILE = "Screens";

  std::vector<engine::Handle<RoleChooserItem>> roleChooserItems;
  engine::Handle<engine::ui::Button> btNoThanks;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::GameObject> arrowLeft;
  engine::Handle<engine::GameObject> arrowRight;
  std::vector<WeaponUserGroup> HumanWeaponUserGroups;
  std::vector<WeaponUserGroup*> HumanWeaponUserGroupAvailables;
  std::vector<Role> choosableRoles;
  engine::Handle<RoleChooserItem> roleChosenItem;
  engine::TweenId currentTween;

  void Build();
  void Start() override;
  void Update() override;
  void Show(bool isShown, bool isHideMain = true) override;
  // Back is NO THANKS.
  void OnBackPressed() override { OnClickBtnNoThanks(); }

  // The groups human cards draw from, named in the screens' content file.
  void LoadGroups();
  void BuildCards();
  WeaponUserGroup* TakeRandomGroup();
  void OnRoleChosen(RoleChooserItem& item);
  void OnVideoReward(int amount);
  void OnClickBtnNoThanks();
  void OnClickArrowLeft();
  void OnClickArrowRight();

  // The scroll position, 0 (first cards) to 1 (last).
  float scrollValue();
  void SetScrollValue(float value);
  // Where an arrow takes the row from `value` with `steps` pages of one card.
  static float LeftTarget(float value, int steps);
  static float RightTarget(float value, int steps);

 private:
  void MakeDeck();
  void ScrollTo(float target);
  void KeepKeysOnVisibleCards();

  bool dealt_ = false;
  bool resetScroll_ = false;
  bool groupsLoaded_ = false;
};

}  // namespace hh

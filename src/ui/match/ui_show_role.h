#pragma once
// The role reveal before the count-down: a band across the screen in the side's colour with the
// role's portrait and name (for a human, the weapon and its name), and a line that says which
// side the player is on and what that side does.

#include <vector>

#include "core/types.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class UiShowRole : public UICanvas {
 public:
  std::vector<engine::Handle<engine::GameObject>> listObjRoleReveal;
  engine::Handle<engine::ui::Image> imgBackground;
  engine::Handle<engine::ui::Text> txtRole;
  engine::Handle<engine::ui::Text> txtYouAre;
  engine::Handle<engine::ui::Text> txtSide;
  engine::Handle<engine::ui::Image> imgWeapon;
  engine::ui::Color humanColor;
  engine::ui::Color zombieColor;

  void Build();
  void Show(bool isShown, bool isHideMain = true) override;
  // Fills the reveal for a player of `role` holding `weaponUser` (its template name; empty
  // for none) called `weaponName`.
  void Init(Role role, const std::string& weaponUser, const std::string& weaponName);

 private:
  void InitFromLevel();
};

}  // namespace hh

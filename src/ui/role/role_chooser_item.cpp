/*
 * Fills one card of the role choice and answers a tap on it. Init sets colour, caption and
 * portrait from the role; for a human it then replaces the caption and portrait with those of a
 * weapon user drawn from the popup's groups. OnClick hands that weapon user to the level's combat
 * director, then tells the popup which card was tapped.
 */
#include "ui/role/role_chooser_item.h"

#include <stdexcept>

#include "characters/role_data.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_manager.h"
#include "game/rules/combat_director.h"
#include "ui/framework/screen_context.h"
#include "ui/role/popup_choose_role.h"
#include "weapons/weapon_user_group.h"

namespace hh {

void RoleChooserItem::Init(Role newRole) {
  role = newRole;
  const std::vector<RoleData>& table = RoleData::Table();
  const size_t index = static_cast<size_t>(role);
  const engine::Vector4 colour = index < table.size() ? table[index].Color() : engine::Vector4(1);
  if (engine::ui::Button* b = button.Get()) {
    if (auto* background = b->gameObject().GetComponent<engine::ui::Image>()) {
      background->color = {colour.x, colour.y, colour.z, 0.5f};
    }
  }
  if (engine::ui::Text* t = textMesh.Get()) t->text = screen::Capitals(RoleName(role));
  if (role != Role::Human) {
    // Cleared so that a card turned from a human into a monster does not keep its old weapon user.
    wp = nullptr;
    if (engine::ui::Image* picture = imageRole.Get()) picture->sprite = RoleName(role);
    return;
  }
  // A human card needs popupChooseRole set before Init: with no popup there is no group, and Init
  // throws.
  PopupChooseRole* popup = popupChooseRole.Get();
  WeaponUserGroup* group = popup ? popup->TakeRandomGroup() : nullptr;
  if (!group) throw std::runtime_error("no weapon-user group left for a human card");
  wp = group->GetRandomWeaponUser();
  if (!wp) throw std::runtime_error("an empty weapon-user group");
  if (engine::ui::Image* picture = imageRole.Get()) picture->sprite = wp->name();
  if (engine::ui::Text* t = textMesh.Get()) t->text = screen::Capitals(screen::WeaponNameOf(*wp));
}

void RoleChooserItem::OnClick() {
  screen::ButtonSound();
  if (LevelManager* level = screen::Level()) {
    if (CombatDirector* director = level->combatDirector.Get()) director->PlayerWeaponUser = wp;
  }
  if (PopupChooseRole* popup = popupChooseRole.Get()) popup->OnRoleChosen(*this);
}

}  // namespace hh

#pragma once
// One card of the role choice: the role's portrait and name on its colour, or, for a human, the
// weapon the card comes with. Tapping it asks for the video that buys the role.

#include <stdexcept>

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Template;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

class PopupChooseRole;
class WeaponUserGroup;

class RoleChooserItem : public engine::Component {
 public:
  engine::Handle<engine::ui::Button> button;
  engine::Handle<engine::ui::Image> imageRole;
  engine::Handle<engine::ui::Text> textMesh;
  engine::Handle<PopupChooseRole> popupChooseRole;
  const engine::Template* wp = nullptr;  // a human card's weapon user; none for a monster
  Role role = Role::Human;
  int WeaponIndex = 0;

  // Throws std::runtime_error when a human card finds no weapon-user group left.
  void Init(Role newRole);
  void OnClick();
};

}  // namespace hh

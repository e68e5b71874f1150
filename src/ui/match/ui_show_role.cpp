/*
 * Lays out the role band and fills it anew each time it is shown. Show has InitFromLevel read the
 * role and the weapon from the level, and that hands plain values to Init, which alone picks the
 * colour, the picture and the texts. Init writes through the handles set by Build, so Build has to
 * run first; an empty handle is skipped.
 */
#include "ui/match/ui_show_role.h"

#include "core/enum_uti.h"
#include "engine/core/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_manager.h"
#include "game/rules/combat_director.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {
constexpr engine::Vector2 CENTRE{0.5f, 0.5f};
}

void UiShowRole::Build() {
  takesFocus = false;
  humanColor = theme::HUMAN;
  zombieColor = theme::MONSTER;
  engine::GameObject& root = gameObject();
  engine::ui::Image& band = widgets::Panel(root, "Band", {0.5f, 0.5f}, {0, 0}, {4000, 420}, humanColor, "");
  // The band is 4000 units wide, so it must not catch pointer hits meant for what lies under it.
  band.raycastTarget = false;
  imgBackground = &band;
  animatedPanel = &band.gameObject();
  engine::GameObject& reveal = widgets::Element(band.gameObject(), "Reveal", CENTRE, {0, 0}, {1600, 420});
  listObjRoleReveal.emplace_back(&reveal);
  widgets::Panel(reveal, "PortraitBack", CENTRE, {-480, 0}, {330, 330}, theme::TITLE_BAR, "Circle").raycastTarget = false;
  imgWeapon = &widgets::Picture(reveal, "Portrait", "Human", CENTRE, {-480, 0}, {300, 300});
  txtYouAre = &widgets::Label(reveal, "YouAre", "YOU ARE", CENTRE, {160, 130}, {900, 70}, theme::HEADING_SIZE, theme::TEXT_DARK,
                 engine::ui::TextAnchor::MiddleLeft);
  txtRole = &widgets::Label(reveal, "Role", "", CENTRE, {160, 20}, {900, 150}, theme::TITLE_SIZE * 1.6f, theme::TEXT,
                            engine::ui::TextAnchor::MiddleLeft);
  // Two lines when it must: the side's motto is longer than a weapon's name.
  txtSide = &widgets::Label(reveal, "Side", "", CENTRE, {160, -140}, {900, 110}, theme::BODY_SIZE, theme::TEXT_DARK,
                            engine::ui::TextAnchor::MiddleLeft);
  txtSide->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
}

void UiShowRole::Show(bool isShown, bool isHideMain) {
  UICanvas::Show(isShown, isHideMain);
  // Only showing reads the level; hiding leaves the last contents as they are.
  if (isShown) InitFromLevel();
}

void UiShowRole::InitFromLevel() {
  const LevelManager* level = screen::Level();
  // With no level the reveal falls back to a plain human. A missing director or weapon gives empty
  // names, which Init takes as no weapon.
  const Role role = level ? level->playerRole : Role::Human;
  const CombatDirector* director = level ? level->combatDirector.Get() : nullptr;
  const engine::Template* weapon = director ? director->PlayerWeaponUser : nullptr;
  Init(role, weapon ? weapon->name() : "", weapon ? screen::WeaponNameOf(*weapon) : "");
}

void UiShowRole::Init(Role role, const std::string& weaponUser, const std::string& weaponName) {
  // By side: a monster of any kind is told so in the monsters' colour.
  const bool human = EnumUti::IsHuman(role);
  const engine::ui::Color color = human ? humanColor : zombieColor;
  if (engine::ui::Image* band = imgBackground.Get()) band->color = color;
  for (const auto& object : listObjRoleReveal) {
    if (engine::GameObject* o = object.Get()) o->SetActive(true);
  }
  // Narrower than the test for the colour: a role that counts as human but is not Role::Human gets
  // the humans' colour and motto, yet its own name and portrait.
  const bool showWeapon = role == Role::Human && !weaponUser.empty();
  // The sprite is chosen by name. A human with weapon user "A" called "Axe" gets picture "A" and
  // the weapon's name as the title; with an empty weapon user both come from RoleName.
  if (engine::ui::Image* picture = imgWeapon.Get()) picture->sprite = showWeapon ? weaponUser : RoleName(role);
  if (engine::ui::Text* text = txtRole.Get()) text->text = screen::Capitals(showWeapon ? weaponName : RoleName(role));
  if (engine::ui::Text* text = txtYouAre.Get()) text->text = showWeapon ? "YOU ARE A HUMAN WITH A" : "YOU ARE";
  if (engine::ui::Text* text = txtSide.Get()) {
    text->text = human ? "ON THE HUMANS' SIDE: HIDE, RUN AND FIGHT BACK" : "ON THE MONSTERS' SIDE: HUNT THE HUMANS DOWN";
  }
}

}  // namespace hh

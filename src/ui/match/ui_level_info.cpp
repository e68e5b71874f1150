/*
 * Shows both sides' head counts, the match clock and a plate with the player's own side.
 * Everything is polled: Update runs UpdateUI and then writes the clock, both reading the level
 * afresh each frame. UpdateUI stands apart from the clock, so it can also be called alone to bring
 * the counts and the plate up to date. Without a level the widgets keep what they last showed.
 */
#include "ui/match/ui_level_info.h"

#include <cmath>
#include <cstdio>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {
using engine::ui::TextAnchor;
constexpr engine::Vector2 TOP{0.5f, 1};
}  // namespace

void UILevelInfo::Build() {
  takesFocus = false;
  // Kept as fields because the plate switches between them whenever the player's side changes.
  humanBg = theme::HUMAN.WithAlpha(0.85f);
  zombieBg = theme::MONSTER.WithAlpha(0.85f);
  engine::ui::Image& strip = widgets::Panel(gameObject(), "Strip", TOP, {0, -16}, {600, 100}, theme::STRIP);
  // Lets the pointer pass through the strip to whatever lies beneath it.
  strip.raycastTarget = false;
  engine::GameObject& s = strip.gameObject();
  humanCountIcon = &widgets::Picture(s, "HumansIcon", "Human", {0, 0.5f}, {16, 0}, {70, 70});
  humanCountTxt = &widgets::Label(s, "Humans", "0", {0, 0.5f}, {96, 0}, {110, 90}, 60, theme::HUMAN, TextAnchor::MiddleLeft);
  timeTxt = &widgets::Label(s, "Clock", "0:00", {0.5f, 0.5f}, {0, 0}, {200, 90}, 60, theme::TEXT);
  zombieCountIcon = &widgets::Picture(s, "MonstersIcon", "Kira", {1, 0.5f}, {-16, 0}, {70, 70});
  zombieCountTxt =
      &widgets::Label(s, "Monsters", "0", {1, 0.5f}, {-96, 0}, {110, 90}, 60, theme::MONSTER, TextAnchor::MiddleRight);

  // The offset of 126 clears the strip above, whose own offset of 16 and height of 100 end at 116,
  // leaving a gap of 10.
  engine::ui::Image& you = widgets::Panel(gameObject(), "Player", TOP, {0, -126}, {260, 64}, humanBg);
  you.raycastTarget = false;
  playerBg = &you;
  playerSection = &you.gameObject();
  playerRoleIcon = &widgets::Picture(you.gameObject(), "Icon", "Human", {0, 0.5f}, {10, 0}, {50, 50});
  playerTxt = &widgets::Label(you.gameObject(), "Text", "YOU", {0, 0.5f}, {70, 0}, {180, 64}, theme::BODY_SIZE,
                              theme::TEXT, TextAnchor::MiddleLeft);
}

void UILevelInfo::UpdateUI() {
  const LevelManager* level = screen::Level();
  if (!level) return;
  if (engine::ui::Text* t = humanCountTxt.Get()) t->text = std::to_string(level->HumanCount);
  if (engine::ui::Text* t = zombieCountTxt.Get()) t->text = std::to_string(level->ZombieCount);
  const Character* hero = level->Player();
  // Before the player's character exists, the role stored in the level decides the side;
  // afterwards the character's own role counts, so a change of side shows on the next frame.
  const bool human = EnumUti::IsHuman(hero ? hero->role : level->playerRole);
  if (engine::ui::Image* bg = playerBg.Get()) bg->color = human ? humanBg : zombieBg;
  if (engine::ui::Text* t = playerTxt.Get()) t->color = theme::TEXT;
  if (engine::ui::Image* icon = playerRoleIcon.Get()) icon->sprite = human ? "Human" : "Kira";
  // The plate is up only while the match is open and goes away once there is a result.
  const bool undecided = level->Result() == LevelResult::NotDecided;
  engine::GameObject* section = playerSection.Get();
  if (section && section->activeSelf() != undecided) section->SetActive(undecided);
}

void UILevelInfo::Update() {
  UpdateUI();
  const LevelManager* level = screen::Level();
  if (engine::ui::Text* t = timeTxt.Get(); t && level) t->text = ClockText(level->GameTime());
}

std::string UILevelInfo::ClockText(float seconds) {
  // Rounding up keeps 0:00 off the clock until the time is really used up: 0.2 s still reads 0:01,
  // and 61.2 s becomes 62 and reads 1:02. Negative and non-finite times read 0:00.
  const int whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
  // Enough for any int: the largest gives eight digits of minutes, a colon, two digits and the
  // terminator, 12 characters in all.
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace hh

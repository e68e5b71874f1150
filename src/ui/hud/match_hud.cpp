#include "ui/hud/match_hud.h"

#include <cmath>
#include <cstdio>

#include "characters/character.h"
#include "characters/health.h"
#include "core/enum_uti.h"
#include "core/fsm.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::RectOf;
using engine::ui::Text;

constexpr Color HUMAN_COLOR = Color::FromRgba32(0x4FB3FFFF);
constexpr Color MONSTER_COLOR = Color::FromRgba32(0xFF5A4FFF);
constexpr Color PANEL_COLOR = Color::FromRgba32(0x10141CB0);

bool MatchStateShown(int state) {
  return state == static_cast<int>(GameState::PRE_START_GAME) || state == static_cast<int>(GameState::IN_GAME);
}

Image& Panel(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
             const char* sprite = "") {
  GameObject& element = engine::ui::CreateElement(parent, name);
  RectOf(element).Place(anchor, position, size, anchor);
  Image& image = element.AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  image.raycastTarget = false;  // the HUD never takes the look drag
  return image;
}

Text& Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
            engine::ui::TextAnchor alignment) {
  GameObject& element = engine::ui::CreateElement(parent, name);
  RectOf(element).Place(anchor, position, size, anchor);
  Text& text = element.AddComponent<Text>();
  text.fontSize = fontSize;
  text.fontStyle = engine::ui::FontStyle::Bold;
  text.alignment = alignment;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  return text;
}

}  // namespace

MatchHudReading ReadMatch() {
  MatchHudReading r;
  const LevelManager* level = LevelManager::Instance();
  if (!level) return r;
  Character* player = level->Player();
  const GameManager* game = GameManager::Instance();
  const bool stateKnown = game && game->GameStateController;
  r.inMatch = stateKnown ? MatchStateShown(game->GameStateController->GetCurrentState()) : player != nullptr;
  r.humans = level->HumanCount;
  r.monsters = level->ZombieCount;
  r.secondsLeft = level->GameTime();
  if (player) {
    const Health& health = player->GetHealth();
    r.hasPlayer = true;
    r.health = health.CurrentHealth();
    r.maxHealth = health.MaxHealth;
    r.playerIsHuman = EnumUti::IsHuman(player->role);
  }
  return r;
}

std::string ClockText(float seconds) {
  const int whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

std::string HealthText(float health) {
  return std::to_string(std::isfinite(health) && health > 0 ? static_cast<long>(health) : 0L);
}

MatchHud& MatchHud::Create(engine::Engine& engine) {
  GameObject& root = engine::ui::CreateCanvas(engine, "MatchHud", SORTING_ORDER);
  engine.DontDestroyOnLoad(root);
  MatchHud& hud = root.AddComponent<MatchHud>();
  hud.Build();
  return hud;
}

void MatchHud::Build() {
  using engine::ui::TextAnchor;
  GameObject& root = gameObject();
  canvas = root.GetComponent<engine::ui::Canvas>();

  Image& strip = Panel(root, "LevelStrip", {0.5f, 1}, {0, -16}, {560, 96}, PANEL_COLOR, "RoundedRect");
  strip.type = engine::ui::ImageType::Sliced;
  GameObject& s = strip.gameObject();
  Panel(s, "HumansIcon", {0, 0.5f}, {24, 0}, {44, 44}, HUMAN_COLOR, "Circle");
  humansText = &Label(s, "Humans", {0, 0.5f}, {80, 0}, {120, 80}, 56, TextAnchor::MiddleLeft);
  clockText = &Label(s, "Clock", {0.5f, 0.5f}, {0, 0}, {200, 80}, 60, TextAnchor::MiddleCenter);
  Panel(s, "MonstersIcon", {1, 0.5f}, {-24, 0}, {44, 44}, MONSTER_COLOR, "Circle");
  monstersText = &Label(s, "Monsters", {1, 0.5f}, {-80, 0}, {120, 80}, 56, TextAnchor::MiddleRight);

  Image& bar = Panel(root, "Health", {0, 0}, {40, 40}, {460, 56}, PANEL_COLOR);
  healthBar = &bar.gameObject();
  Image& fill = Panel(bar.gameObject(), "Fill", {0, 0}, {6, 6}, {448, 44}, HUMAN_COLOR);
  fill.type = engine::ui::ImageType::Filled;
  fill.fillMethod = engine::ui::FillMethod::Horizontal;
  healthFill = &fill;
  healthText = &Label(bar.gameObject(), "Value", {0.5f, 0.5f}, {0, 0}, {440, 56}, 40, TextAnchor::MiddleCenter);

  Show(MatchHudReading{});
}

void MatchHud::Update() { Show(ReadMatch()); }

void MatchHud::Show(const MatchHudReading& r) {
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(r.inMatch);
  if (!r.inMatch) return;
  if (Text* t = humansText.Get()) t->text = std::to_string(r.humans);
  if (Text* t = monstersText.Get()) t->text = std::to_string(r.monsters);
  if (Text* t = clockText.Get()) t->text = ClockText(r.secondsLeft);
  if (GameObject* bar = healthBar.Get()) bar->SetActive(r.hasPlayer);
  if (Image* fill = healthFill.Get()) {
    fill->fillAmount = r.maxHealth > 0 ? r.health / r.maxHealth : 0;
    fill->color = r.playerIsHuman ? HUMAN_COLOR : MONSTER_COLOR;
  }
  if (Text* t = healthText.Get()) t->text = HealthText(r.health);
}

}  // namespace hh

/*
 * Creates the widgets of the control canvas in code and stores a handle to each in the
 * controller's public fields. Picture makes an image element; Button adds a touch control and
 * labels to one, and Booster adds a hint, an icon and a cooldown to a Button. Build is meant to
 * run once per controller, since only the Canvas is checked for and a second call would add every
 * widget again. PlaceAtScreenPoint serves later, moving the joystick picture while the stick is in
 * use.
 */
#include "controls/player_controller_layout.h"

#include <string>

#include "collectibles/booster_buttons.h"
#include "collectibles/button_cooldown.h"
#include "controls/player_controller.h"
#include "controls/rotation_joystick.h"
#include "engine/core/game_object.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control_button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace hh {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::RectOf;
using engine::ui::Text;

// The last byte of each colour is its alpha: A0 is 160 of 255, so this background is about 63%
// opaque.
constexpr Color BUTTON_COLOR = Color::FromRgba32(0x10141CA0);
constexpr Color FIRE_COLOR = Color::FromRgba32(0xD8443AC0);
constexpr Color LABEL_COLOR = Color::FromRgba32(0xFFFFFFE8);
constexpr Color KEY_COLOR = Color::FromRgba32(0xF2C14EFF);
constexpr Color CROSSHAIR_COLOR = Color::FromRgba32(0xFFFFFFD8);
constexpr Color MONSTER_CROSSHAIR_COLOR = Color::FromRgba32(0xFF5A4FD8);
constexpr Color VIDEO_COLOR = Color::FromRgba32(0xF2A93BFF);
constexpr Color HINT_COLOR = Color::FromRgba32(0xFFE066FF);
constexpr Color COOLDOWN_COLOR = Color::FromRgba32(0x000000A0);
// Anchors are fractions of the parent with y pointing up, so offsets from the bottom right go
// negative in x and positive in y: FIRE at {-210, 230} lies 210 left of the corner and 230 above
// it.
constexpr Vector2 BOTTOM_RIGHT{1, 0};
constexpr Vector2 TOP_LEFT{0, 1};
constexpr Vector2 CENTRE{0.5f, 0.5f};

// Touches are off unless asked for, so the rings, icons and shades laid over a button do not take
// the press meant for it.
Image& Picture(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
               const char* sprite, bool takesTouches = false) {
  GameObject& element = engine::ui::CreateElement(parent, name);
  RectOf(element).Place(anchor, position, size);
  Image& image = element.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = takesTouches;
  return image;
}

Text& Label(GameObject& parent, const std::string& text, Vector2 position, float fontSize, Color color) {
  GameObject& element = engine::ui::CreateElement(parent, "Label");
  // The box height follows the font, 24 giving 33.6, while the width is fixed at 240; a longer
  // text overflows sideways instead of wrapping.
  RectOf(element).Place(CENTRE, position, {240, fontSize * 1.4f});
  Text& label = element.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.fontStyle = engine::ui::FontStyle::Bold;
  label.alignment = engine::ui::TextAnchor::MiddleCenter;
  label.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  label.color = color;
  return label;
}

// Empty when the control has no binding or its key is None; Button then leaves out the key label.
std::string KeyOf(std::string_view control) {
  const engine::ControlBinding* binding = engine::Input::controls().settings().Find(control);
  return binding && binding->key != engine::Key::None ? engine::KeyName(binding->key) : std::string();
}

// A round touch button that presses `control`, with its name and its key.
GameObject& Button(GameObject& canvas, std::string_view control, const char* caption, Vector2 anchor, Vector2 position,
                   float diameter, Color color = BUTTON_COLOR) {
  // The view need not end in a null character, so a temporary string supplies the C string and
  // lives until the call returns. The background is the part that takes touches.
  Image& background = Picture(canvas, std::string(control).c_str(), anchor, position, {diameter, diameter}, color,
                              "Circle", true);
  GameObject& button = background.gameObject();
  button.AddComponent<engine::ui::ControlButton>().control = std::string(control);
  Label(button, caption, {0, 0}, diameter * 0.2f, LABEL_COLOR);
  // Caption size and key position scale with the button: a diameter of 230 gives a caption of 46
  // and puts the key 69 below the centre. The key's own size stays 24.
  if (const std::string key = KeyOf(control); !key.empty()) Label(button, key, {0, -diameter * 0.3f}, 24, KEY_COLOR);
  return button;
}

// A plus of four short bars with a gap in the middle, so the target stays visible.
GameObject& GunCrosshair(GameObject& canvas) {
  GameObject& cross = engine::ui::CreateElement(canvas, "Crosshair", {60, 60});
  // A bar's centre is at gap + length / 2 = 9 + 8 = 17, so it covers 9 to 25 from the middle and
  // the whole cross measures 50 inside its 60 box.
  const float gap = 9, length = 16, width = 4;
  const Vector2 bars[4][2] = {{{0, gap + length / 2}, {width, length}},
                              {{0, -gap - length / 2}, {width, length}},
                              {{gap + length / 2, 0}, {length, width}},
                              {{-gap - length / 2, 0}, {length, width}}};
  for (const auto& bar : bars) Picture(cross, "Bar", CENTRE, bar[0], bar[1], CROSSHAIR_COLOR, "");
  return cross;
}

// T must offer suggestHand, videoIcon, cooldown and Init, which are wired here in that order.
template <class T>
void Booster(GameObject& canvas, engine::Handle<GameObject>& slot, std::string_view control, const char* caption,
             int row) {
  constexpr float DIAMETER = 112, SPACING = 128;
  // Rows go down from the top left: row 0 is at y = -230 and row 4 at -230 - 4 * 128 = -742.
  // Spacing 128 against diameter 112 leaves 16 between neighbours.
  GameObject& button = Button(canvas, control, caption, TOP_LEFT, {86, -230 - SPACING * static_cast<float>(row)}, DIAMETER);
  T& booster = button.AddComponent<T>();
  Image& hint = Picture(button, "SuggestHand", CENTRE, {0, 0}, {DIAMETER * 1.3f, DIAMETER * 1.3f}, HINT_COLOR, "Ring");
  booster.suggestHand = &hint.gameObject();
  Image& video = Picture(button, "VideoIcon", CENTRE, {DIAMETER * 0.38f, DIAMETER * 0.38f}, {44, 30}, VIDEO_COLOR,
                         "RoundedRect");
  Label(video.gameObject(), "AD", {0, 0}, 20, Color::FromRgba32(0x2A1A08FF));
  booster.videoIcon = &video.gameObject();
  Image& shade = Picture(button, "Cooldown", CENTRE, {0, 0}, {DIAMETER, DIAMETER}, COOLDOWN_COLOR, "Circle");
  shade.type = engine::ui::ImageType::Filled;
  // No fill means nothing is shaded, so the button starts out looking ready.
  shade.fillAmount = 0;
  ButtonCooldown& cooldown = button.AddComponent<ButtonCooldown>();
  // This is the same ControlButton that PlayerController::Pressed checks, so disabling it blocks
  // keys and fingers alike.
  cooldown.button = button.GetComponent<engine::ui::ControlButton>();
  cooldown.shade = &shade;
  booster.cooldown = &cooldown;
  // Init comes after the hint, icon and cooldown are set, so it can rely on them. The controller's
  // slot is filled only afterwards.
  booster.Init();
  slot = &button;
}

}  // namespace

void PlayerControllerLayout::Build(PlayerController& c) {
  namespace control = engine::control;
  GameObject& canvas = c.gameObject();
  // A canvas already on the object keeps its own sorting order; only one created here gets
  // SORTING_ORDER.
  if (!canvas.GetComponent<engine::ui::Canvas>()) canvas.AddComponent<engine::ui::Canvas>().sortingOrder = PlayerController::SORTING_ORDER;
  canvas.AddComponent<RotationJoystick>();

  c.FireButton = &Button(canvas, control::ATTACK, "FIRE", BOTTOM_RIGHT, {-210, 230}, 230, FIRE_COLOR);
  c.JumpButton = &Button(canvas, control::JUMP, "JUMP", BOTTOM_RIGHT, {-440, 120}, 140);
  c.ReloadButton = &Button(canvas, control::RELOAD, "RELOAD", BOTTOM_RIGHT, {-450, 300}, 120);
  c.ScopeButton = &Button(canvas, control::SCOPE, "SCOPE", BOTTOM_RIGHT, {-170, 470}, 120);
  c.SwitchWeaponButton = &Button(canvas, control::SWITCH_WEAPON, "SWAP", BOTTOM_RIGHT, {-340, 500}, 110);
  // The skill buttons are created active like the rest; FitTo hides them for a player who is not a
  // giant when the canvas comes up.
  c.SkillQ = &Button(canvas, control::SKILL_Q, "SKILL", BOTTOM_RIGHT, {-640, 120}, 130);
  c.SkillR = &Button(canvas, control::SKILL_R, "SMASH", BOTTOM_RIGHT, {-640, 290}, 130);

  Booster<FreezeButton>(canvas, c.FreezeButton, control::FREEZE, "FREEZE", 0);
  Booster<SpeedButton>(canvas, c.SpeedButton, control::SPEED, "SPEED", 1);
  Booster<VisionButton>(canvas, c.VisionButton, control::VISION, "VISION", 2);
  Booster<InvisibleButton>(canvas, c.InvisibleButton, control::INVISIBLE, "GHOST", 3);
  Booster<BuffMagazineButton>(canvas, c.BuffMagazineButton, control::BUFF_MAGAZINE, "AMMO", 4);

  c.crosshair = &GunCrosshair(canvas);
  c.NonGunCrosshair = &Picture(canvas, "NonGunCrosshair", CENTRE, {0, 0}, {34, 34}, MONSTER_CROSSHAIR_COLOR, "Ring").gameObject();
  // The gun crosshair is the one left on until FitTo chooses by side.
  c.NonGunCrosshair->SetActive(false);

  // The {0, 0} anchor matters: PlaceAtScreenPoint computes offsets from the parent's lower left
  // corner. The zero position is only a placeholder until the stick is first active.
  Image& base = Picture(canvas, "JoystickBase", {0, 0}, {0, 0}, {220, 220}, CROSSHAIR_COLOR.WithAlpha(0.35f), "Ring");
  c.joystickBase = &base.gameObject();
  c.joystickKnob = &Picture(canvas, "JoystickKnob", {0, 0}, {0, 0}, {96, 96}, CROSSHAIR_COLOR.WithAlpha(0.5f), "Circle").gameObject();
  base.gameObject().SetActive(false);
  c.joystickKnob->SetActive(false);
}

// Does nothing for an empty handle or an element without a parent rectangle.
void PlayerControllerLayout::PlaceAtScreenPoint(const engine::Handle<GameObject>& element, Vector2 screen) {
  GameObject* object = element.Get();
  if (!object) return;
  engine::ui::RectTransform& rect = RectOf(*object);
  const engine::ui::RectTransform* parent = rect.parentRect();
  if (!parent) return;
  const engine::ui::UiRect area = parent->rect();  // relative to the parent's pivot
  // ScreenToLocal measures from the parent's pivot, while the position counts from its corner, so
  // the corner is subtracted. In a 1920 x 1080 parent with a central pivot the corner is (-960,
  // -540), and local (-760, -340) becomes (200, 200).
  rect.anchoredPosition = parent->ScreenToLocal(screen) - Vector2(area.x, area.y);
}

}  // namespace hh

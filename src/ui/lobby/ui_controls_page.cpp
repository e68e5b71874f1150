// The controls page of the settings: every control with its key (and mouse button) and its pad
// button, read from the bindings in force, so a rebound key shows as it is.

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/ui_setting.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
constexpr Vector2 CENTRE{0.5f, 0.5f};

// One row of the page: the control's id, used to look up its binding, and the words shown for it.
// A new control needs an entry in ACTIONS to appear.
struct Named {
  std::string_view control;
  const char* action;
};
// In the order a new player needs them.
constexpr Named ACTIONS[] = {
    {engine::control::ATTACK, "Attack / fire"},   {engine::control::SCOPE, "Aim"},
    {engine::control::JUMP, "Jump"},              {engine::control::RELOAD, "Reload"},
    {engine::control::SWITCH_WEAPON, "Switch weapon"}, {engine::control::SKILL_Q, "Giant's skill"},
    {engine::control::SKILL_R, "Giant's smash"},  {engine::control::FREEZE, "Booster: freeze"},
    {engine::control::SPEED, "Booster: speed"},   {engine::control::VISION, "Booster: vision"},
    {engine::control::INVISIBLE, "Booster: invisible"}, {engine::control::BUFF_MAGAZINE, "Booster: magazine"},
    {engine::control::TAB, "Big radar (hold)"},   {engine::control::PAUSE, "Pause"},
};

// Joins what is bound with slashes: a key named F with mouse button 0 gives "F / left mouse", and
// the mouse button alone gives "Left mouse", capitalised because it starts the text. Mouse buttons
// other than 0 and 1 add nothing, and a control with nothing bound shows "-".
std::string KeyboardText(const engine::ControlBinding& binding) {
  std::string text = binding.key != engine::Key::None ? engine::KeyName(binding.key) : "";
  if (binding.mouseButton == 0) text += text.empty() ? "Left mouse" : " / left mouse";
  if (binding.mouseButton == 1) text += text.empty() ? "Right mouse" : " / right mouse";
  // The wheel is no field of the binding read here, so it is added by the control's id.
  if (binding.control == engine::control::SWITCH_WEAPON) text += " / mouse wheel";
  return text.empty() ? "-" : text;
}

// Triggers are tested first, so a binding with both a trigger and a button shows the trigger. Any
// other trigger value falls through to the button, where a negative number means none and shows
// "-".
std::string GamepadText(const engine::ControlBinding& binding) {
  constexpr int TRIGGER_LEFT = 4, TRIGGER_RIGHT = 5;
  if (binding.gamepadTrigger == TRIGGER_RIGHT) return "RT";
  if (binding.gamepadTrigger == TRIGGER_LEFT) return "LT";
  return binding.gamepadButton >= 0 ? UIControlsPage::PadButtonName(binding.gamepadButton) : "-";
}

}  // namespace

// The button number is the index into the table, so the order of the names must not change: 0 is
// "A", 9 is "LB", 14 is "D-pad right". Numbers outside it still get a text, so 15 becomes "Button
// 15".
std::string UIControlsPage::PadButtonName(int button) {
  static const char* const names[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "Left stick", "Right stick",
                                      "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
  return button >= 0 && button < static_cast<int>(std::size(names)) ? names[button] : "Button " + std::to_string(button);
}

// Builds the list anew from the live settings on each call and keeps nothing. Arrows, Look and
// Menus are fixed words that do not follow a rebinding.
std::vector<UIControlsPage::Line> UIControlsPage::Lines() {
  const engine::ControlSettings& settings = engine::Input::controls().settings();
  auto key = [&](std::string_view control) { return engine::KeyName(settings.GetKeyBinding(control)); };
  std::vector<Line> lines;
  // The four key names are joined with nothing between them, in the order forward, left, back,
  // right, so W, A, S and D read "WASD / arrows".
  lines.push_back({"Move", key(engine::control::MOVE_FORWARD) + key(engine::control::MOVE_LEFT) +
                               key(engine::control::MOVE_BACK) + key(engine::control::MOVE_RIGHT) + " / arrows",
                   "Left stick"});
  lines.push_back({"Look", "Mouse", "Right stick"});
  for (const Named& named : ACTIONS) {
    // A control the settings do not hold is left out, and the lines after it move up.
    if (const engine::ControlBinding* binding = settings.Find(named.control)) {
      lines.push_back({named.action, KeyboardText(*binding), GamepadText(*binding)});
    }
  }
  lines.push_back({"Menus", "Arrows, Tab, Enter, Esc", "D-pad, A, B"});
  return lines;
}

// The base class is set up before the page registers itself, and OnDestroy undoes the two in
// reverse order.
void UIControlsPage::Awake() {
  UICanvas::Awake();
  instance_ = this;
}

void UIControlsPage::OnDestroy() {
  // Another page may have registered since, and its handle must survive this one's end.
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void UIControlsPage::Build() {
  BuildBackground();
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {1600, 1000}, theme::PANEL);
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Label(c, "Title", "CONTROLS", {0.5f, 1}, {0, -20}, {900, 100}, theme::TITLE_SIZE, theme::TEXT);
  engine::Handle<UIControlsPage> self(this);
  engine::ui::Button& close = widgets::IconButton(c, "Close", std::string(pictures::CLOSE), "", {1, 1}, {-20, -20},
                                                  {96, 96}, widgets::ButtonStyle::Muted, [self] {
                                                    if (UIControlsPage* page = self.Get()) page->OnBackPressed();
                                                  });
  defaultSelection = &close.gameObject();
  widgets::Picture(c, "KeyboardIcon", std::string(pictures::KEYBOARD), {0.5f, 1}, {30, -140}, {80, 80}, theme::TEXT_DIM);
  widgets::Picture(c, "GamepadIcon", std::string(pictures::GAMEPAD), {0.5f, 1}, {530, -140}, {80, 80}, theme::TEXT_DIM);
  // The three columns are separate labels, so their rows line up because they share the same top,
  // height, text size and line spacing; change these here for all of them and not for one. The
  // widths leave 20 between columns: 60 + 560 = 620 before 640, and 640 + 500 = 1140 before 1160.
  auto column = [&c](const char* name, float x, float width, engine::ui::Color color) {
    engine::ui::Text& text = widgets::Label(c, name, "", {0, 1}, {x, -230}, {width, 740}, theme::SMALL_SIZE, color,
                                            engine::ui::TextAnchor::UpperLeft);
    text.lineSpacing = 1.15f;
    return engine::Handle<engine::ui::Text>(&text);
  };
  actionColumn_ = column("Actions", 60, 560, theme::TEXT);
  keyboardColumn_ = column("Keyboard", 640, 500, theme::PRIMARY);
  gamepadColumn_ = column("Gamepad", 1160, 400, theme::HUMAN);
}

// Build leaves the columns empty and they are filled here, so a key rebound since the last opening
// shows correctly.
void UIControlsPage::OnOpened() {
  std::string actions, keyboard, gamepad;
  // Each line adds exactly one line break to all three texts, which keeps a control, its key and
  // its pad button on the same row; a name with a line break of its own would shift its column.
  for (const Line& line : Lines()) {
    actions += line.action + "\n";
    keyboard += line.keyboard + "\n";
    gamepad += line.gamepad + "\n";
  }
  if (engine::ui::Text* t = actionColumn_.Get()) t->text = actions;
  if (engine::ui::Text* t = keyboardColumn_.Get()) t->text = keyboard;
  if (engine::ui::Text* t = gamepadColumn_.Get()) t->text = gamepad;
}

}  // namespace hh

/*
 * Builds the settings card and carries each press through to the place where that setting lives:
 * the sound settings, the input controls, the player's data or the preference store. Build names
 * each row, and those names tie the card together: RefreshValues walks them, asks ValueText for
 * the current text and lets SetValue find the label by path. The steps and toggles of the rows
 * change their setting first and then call RefreshValues, so the card shows what was stored, not
 * what was asked for. The three big switches work apart from this, through ShowToggle.
 */
#include "ui/lobby/ui_setting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_settings.h"
#include "progression/player_data_manager.h"
#include "services/app_info_item.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;

constexpr Vector2 CENTRE{0.5f, 0.5f};
// With centres at -360 and 360 and a width of 680, the two columns leave a gap of 40 in the
// middle. Rows start at y 110 and go down by 100: 110, 10, -90, -190.
constexpr float ROW_HEIGHT = 100, ROW_WIDTH = 680, COLUMN_X = 360, FIRST_ROW_Y = 110;
struct WindowSize {
  int width, height;
};
// Keep these in rising order: StepWindowSize treats the next index as the next larger window.
constexpr WindowSize WINDOW_SIZES[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

PlayerDataManager* Data() { return PlayerDataManager::Instance(); }
engine::ControlSettings& Controls() { return engine::Input::controls().settings(); }

// Rounds instead of cutting off, because repeated steps of 0.1 gather float error: 0.699999 shows
// as 70%, where a plain cast would show 69%.
std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100))) + "%"; }

// A row of a column: its label on the left; the caller puts the control on the right.
engine::GameObject& Row(engine::GameObject& card, const std::string& name, const std::string& label, int column,
                        int index) {
  const float x = column == 0 ? -COLUMN_X : COLUMN_X;
  engine::ui::Image& row = widgets::Panel(card, name, CENTRE, {x, FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(index)},
                                          {ROW_WIDTH, ROW_HEIGHT - 12}, theme::PANEL_LIGHT);
  // The panel is only a background and must not catch the pointer.
  row.raycastTarget = false;
  widgets::Label(row.gameObject(), "Label", label, {0, 0.5f}, {24, 0}, {400, ROW_HEIGHT}, theme::BODY_SIZE * 0.9f,
                 theme::TEXT, engine::ui::TextAnchor::MiddleLeft);
  return row.gameObject();
}

// "-  value  +" on the right of a row.
void Stepper(engine::GameObject& row, std::function<void(int)> step) {
  // Both buttons keep their own copy of `step` and differ only in the direction they pass, -1 or
  // 1.
  widgets::TextButton(row, "Minus", "-", {1, 0.5f}, {-236, 0}, {72, 72}, ButtonStyle::Secondary, [step] { step(-1); });
  // The name "Value" is what SetValue looks for. The text stays empty until RefreshValues fills
  // it, and may overflow its 150 units so that a long value such as 2560x1440 stays on one line.
  widgets::Label(row, "Value", "", {1, 0.5f}, {-92, 0}, {150, ROW_HEIGHT}, theme::SMALL_SIZE * 0.85f, theme::TEXT)
      .horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  widgets::TextButton(row, "Plus", "+", {1, 0.5f}, {-10, 0}, {72, 72}, ButtonStyle::Secondary, [step] { step(1); });
}

// An on/off button on the right of a row, its caption the value.
void Switch(engine::GameObject& row, std::function<void()> toggle) {
  engine::ui::Button& button =
      widgets::TextButton(row, "Switch", "", {1, 0.5f}, {-10, 0}, {236, 72}, ButtonStyle::Secondary, std::move(toggle));
  // The caption is stretched over the whole button.
  engine::ui::RectOf(widgets::CaptionOf(button)->gameObject()).Stretch();
  // Renamed so that SetValue finds the caption at "<row>/Switch/Value".
  widgets::CaptionOf(button)->gameObject().name = "Value";
}

// A wide switch with an icon, and the on-state colour behind it.
engine::ui::Button& BigSwitch(engine::GameObject& card, const std::string& name, std::string_view icon, float x,
                              std::function<void()> toggle, engine::Handle<engine::GameObject>& bg,
                              engine::Handle<engine::ui::Text>& text, engine::Handle<engine::ui::Image>& iconImage) {
  engine::ui::Button& button =
      widgets::TextButton(card, name, "", CENTRE, {x, 250}, {440, 100}, ButtonStyle::Muted, std::move(toggle));
  // The coloured panel covers the whole button; ShowToggle turns it on and off, and the Muted
  // style shows through when it is off. It is no raycast target, so it does not take the pointer
  // from the button.
  engine::ui::Image& on = widgets::Panel(button.gameObject(), "On", CENTRE, {0, 0}, {440, 100}, theme::VIDEO);
  on.raycastTarget = false;
  bg = &on.gameObject();
  // Over the on-state colour; the button's own (empty) caption stays under it.
  text = &widgets::Label(button.gameObject(), "State", "", {0, 0.5f}, {100, 0}, {330, 100}, theme::BODY_SIZE, theme::TEXT,
                         engine::ui::TextAnchor::MiddleLeft);
  iconImage = &widgets::Picture(button.gameObject(), "Icon", std::string(icon), {0, 0.5f}, {20, 0}, {64, 64}, theme::TEXT);
  return button;
}

void SetValue(engine::GameObject& card, const std::string& row, const std::string& value) {
  // A stepper row keeps its text at "MasterVolume/Value", a switch row at "InvertY/Switch/Value".
  // Both paths are tried, and the one that is not there is passed over, so callers need not know
  // the kind of row.
  if (auto* text = engine::ui::FindUi<engine::ui::Text>(card, row + "/Value")) text->text = value;
  if (auto* text = engine::ui::FindUi<engine::ui::Text>(card, row + "/Switch/Value")) text->text = value;
}

// Finds the listed size nearest to the stored width; the height plays no part. The strict
// comparison keeps the earlier entry on a tie: 1440 is 160 away from both 1280 and 1600, and gives
// 1280. With nothing stored, the default of 1280 gives index 0.
int WindowSizeIndex() {
  const int width = engine::Prefs::GetInt(DesktopDisplayKeys::WIDTH, 1280);
  int best = 0;
  for (int i = 0; i < static_cast<int>(std::size(WINDOW_SIZES)); ++i) {
    if (std::abs(WINDOW_SIZES[i].width - width) < std::abs(WINDOW_SIZES[best].width - width)) best = i;
  }
  return best;
}

// Call this after the other display keys are written: the desktop reacts to the revision, so
// moving it first could make it read old values.
void TellTheDesktop() { engine::Prefs::SetInt(DesktopDisplayKeys::REVISION, engine::Prefs::GetInt(DesktopDisplayKeys::REVISION) + 1); }

}  // namespace

void UISetting::Awake() {
  UICanvas::Awake();
  instance_ = this;
}

void UISetting::OnDestroy() {
  // Clears the shared instance only if it is still this one, so that destroying an old screen does
  // not unregister a newer one.
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void UISetting::Build() {
  BuildBackground();
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, {1500, 960}, theme::PANEL);
  // RefreshValues finds this panel again by its name, "Card".
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Label(c, "Title", "SETTINGS", {0.5f, 1}, {0, -20}, {900, 100}, theme::TITLE_SIZE, theme::TEXT);
  engine::Handle<UISetting> self(this);
  // The handlers hold a handle, not `this`, so a press after the screen is gone has no effect.
  auto call = [self](void (UISetting::*method)()) {
    return [self, method] {
      if (UISetting* s = self.Get()) (s->*method)();
    };
  };
  widgets::IconButton(c, "Close", std::string(pictures::CLOSE), "", {1, 1}, {-20, -20}, {96, 96}, ButtonStyle::Muted,
                      call(&UISetting::Close));

  // Each big switch reads the stored setting at the moment of the press and asks for its opposite,
  // so it keeps no state of its own. Without player data the press is ignored.
  btnMusic = &BigSwitch(c, "Music", pictures::MUSIC, -480, [self] {
    if (UISetting* s = self.Get(); s && Data()) s->SetMusic(!Data()->GetMusicSetting());
  }, bgMusic, txtMusic, iconMusic);
  btnSound = &BigSwitch(c, "Sound", pictures::SOUND, 0, [self] {
    if (UISetting* s = self.Get(); s && Data()) s->SetSound(!Data()->GetSoundSetting());
  }, bgSound, txtSound, iconSound);
  btnVibrate = &BigSwitch(c, "Vibration", pictures::VIBRATE, 480, [self] {
    if (UISetting* s = self.Get(); s && Data()) s->SetVibrate(!Data()->GetVibrateSetting());
  }, bgVibrate, txtVibrate, iconVibrate);

  // The same wrapping as `call`, for methods that take the direction a Stepper passes.
  auto step = [self](void (UISetting::*method)(int)) {
    return [self, method](int direction) {
      if (UISetting* s = self.Get()) (s->*method)(direction);
    };
  };
  // Binds the volume's number, so that one method serves all three volume rows.
  auto volume = [self](int which) {
    return [self, which](int direction) {
      if (UISetting* s = self.Get()) s->StepVolume(which, direction);
    };
  };
  // The row names here must match those in ValueText and RefreshValues, or the row's value stays
  // blank. The two numbers are the column (0 left, 1 right) and the place in it from the top.
  Stepper(Row(c, "MasterVolume", "Volume", 0, 0), volume(0));
  Stepper(Row(c, "MusicVolume", "Music volume", 0, 1), volume(1));
  Stepper(Row(c, "EffectsVolume", "Effects volume", 0, 2), volume(2));
  Switch(Row(c, "MuteOnFocusLoss", "Mute when away", 0, 3), call(&UISetting::ToggleMuteOnFocusLoss));
  Stepper(Row(c, "MouseSensitivity", "Mouse speed", 1, 0), step(&UISetting::StepMouseSensitivity));
  Switch(Row(c, "InvertY", "Invert look", 1, 1), call(&UISetting::ToggleInvertY));
  Switch(Row(c, "Fullscreen", "Full screen", 1, 2), call(&UISetting::ToggleFullscreen));
  Stepper(Row(c, "WindowSize", "Window", 1, 3), step(&UISetting::StepWindowSize));

  engine::ui::Button& controls = widgets::IconButton(c, "Controls", std::string(pictures::KEYBOARD), "CONTROLS",
                                                     {0.5f, 0}, {-260, 40}, {440, 130}, ButtonStyle::Primary, [] {
                                                       screen::ButtonSound();
                                                       if (UIControlsPage* page = UIControlsPage::Instance()) page->Show(true);
                                                     });
  btnRateUs = &widgets::IconButton(c, "RateUs", std::string(pictures::STAR), "RATE US", {0.5f, 0}, {260, 40},
                                   {440, 130}, ButtonStyle::Secondary, call(&UISetting::Rate));
  defaultSelection = &controls.gameObject();
}

// The music and sound switches show what is stored; vibration shows its state once it is touched.
void UISetting::Start() {
  // Paints the three switches from the stored settings; without player data they keep the empty
  // captions from Build.
  if (const PlayerDataManager* data = Data()) {
    ShowToggle(txtMusic, bgMusic, "Music", data->GetMusicSetting());
    ShowToggle(txtSound, bgSound, "Sound", data->GetSoundSetting());
    ShowToggle(txtVibrate, bgVibrate, "Vibration", data->GetVibrateSetting());
  }
  RefreshValues();
}

void UISetting::ShowToggle(const engine::Handle<engine::ui::Text>& text, const engine::Handle<engine::GameObject>& bg,
                           const char* name, bool on) {
  // Gives captions such as "Music On" and "Sound Off", with the coloured panel active only for on.
  if (engine::ui::Text* t = text.Get()) t->text = std::string(name) + (on ? " On" : " Off");
  if (engine::GameObject* b = bg.Get()) b->SetActive(on);
}

void UISetting::SetMusic(bool isOn) {
  ShowToggle(txtMusic, bgMusic, "Music", isOn);
  // The choice goes to both the game and the sound manager, each if it exists. The next press
  // flips whatever GetMusicSetting returns by then, not the caption.
  if (GameManager* game = screen::Game()) game->ToggleMusic(isOn);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->SettingMusic(isOn);
  screen::ButtonSound();
}

void UISetting::SetSound(bool isOn) {
  ShowToggle(txtSound, bgSound, "Sound", isOn);
  if (GameManager* game = screen::Game()) game->ToggleSound(isOn);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->SettingFxSound(isOn);
  screen::ButtonSound();
}

void UISetting::SetVibrate(bool isOn) {
  ShowToggle(txtVibrate, bgVibrate, "Vibration", isOn);
  // Vibration has no manager to tell, so it is written straight to the player's data.
  if (PlayerDataManager* data = Data()) data->SetVibrateSetting(isOn);
  screen::ButtonSound();
}

void UISetting::Rate() {
  screen::ButtonSound();
  // Without platform services the press only makes its sound.
  if (platform::Services::HasCurrent()) {
    platform::Services::Current().urls().Open(std::string("market://details?id=") + AppInfoItem::PACKAGE_NAME);
  }
}

void UISetting::Open() {
  Show(true);
  screen::ButtonSound();
}

// Over the pause screen the game stays paused: the player goes back to it, not to the match.
void UISetting::Close() {
  // The screen hides itself before the list of shown screens is read, so the list tells what
  // remains behind it.
  Show(false);
  const std::vector<UICanvas*> shown = ShownScreens(gameObject().engine());
  // The pause screen is recognised by its object's name; if that name changes, closing the
  // settings would resume the match behind it.
  const bool overPause = std::any_of(shown.begin(), shown.end(), [](const UICanvas* s) { return s->gameObject().name == "UIPauseGame"; });
  if (GameManager* game = screen::Game(); game && !overPause) game->Resume();
  screen::ButtonSound();
}

void UISetting::StepMouseSensitivity(int direction) {
  const float now = Controls().mouseSensitivity();
  // Steps are ratios, so they feel alike at low and high speeds: from 1, plus gives 1.25 and minus
  // 0.8. At the edge the clamp cuts the step short: 1.8 times 1.25 is 2.25, held at 2.
  const float next = direction > 0 ? now * SENSITIVITY_STEP : now / SENSITIVITY_STEP;
  Controls().SetMouseSensitivity(std::clamp(next, MIN_SENSITIVITY, MAX_SENSITIVITY));
  RefreshValues();
}

void UISetting::ToggleInvertY() {
  Controls().SetInvertY(!Controls().invertY());
  RefreshValues();
}

void UISetting::ToggleFullscreen() {
  engine::Prefs::SetInt(DesktopDisplayKeys::FULLSCREEN, engine::Prefs::GetInt(DesktopDisplayKeys::FULLSCREEN) ? 0 : 1);
  TellTheDesktop();
  RefreshValues();
}

void UISetting::StepWindowSize(int direction) {
  const int count = static_cast<int>(std::size(WINDOW_SIZES));
  // Steps from the nearest listed size, so an odd stored width joins the list: 1700 counts as
  // 1600, and plus gives 1920x1080. At either end the index stays put and the same size is written
  // again.
  const int index = std::clamp(WindowSizeIndex() + direction, 0, count - 1);
  engine::Prefs::SetInt(DesktopDisplayKeys::WIDTH, WINDOW_SIZES[index].width);
  engine::Prefs::SetInt(DesktopDisplayKeys::HEIGHT, WINDOW_SIZES[index].height);
  TellTheDesktop();
  RefreshValues();
}

void UISetting::StepVolume(int which, int direction) {
  // The direction is -1 or 1, so a press moves the volume by a tenth down or up.
  const float delta = VOLUME_STEP * static_cast<float>(direction);
  if (which == 0) SoundSettings::SetMasterVolume(SoundSettings::MasterVolume() + delta);
  if (which == 1) SoundSettings::SetMusicVolume(SoundSettings::MusicVolume() + delta);
  if (which == 2) SoundSettings::SetEffectsVolume(SoundSettings::EffectsVolume() + delta);
  RefreshValues();
}

void UISetting::ToggleMuteOnFocusLoss() {
  SoundSettings::SetMuteOnFocusLoss(!SoundSettings::MuteOnFocusLoss());
  RefreshValues();
}

std::string UISetting::ValueText(const std::string& row) const {
  char text[32];
  if (row == "MouseSensitivity") {
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(Controls().mouseSensitivity()));
    return text;
  }
  if (row == "InvertY") return Controls().invertY() ? "On" : "Off";
  if (row == "Fullscreen") return engine::Prefs::GetInt(DesktopDisplayKeys::FULLSCREEN) ? "On" : "Off";
  if (row == "WindowSize") {
    // Shows the nearest listed size, which is also where the next step starts from, even if the
    // stored width is not in the list.
    const WindowSize size = WINDOW_SIZES[WindowSizeIndex()];
    std::snprintf(text, sizeof text, "%dx%d", size.width, size.height);
    return text;
  }
  if (row == "MasterVolume") return Percent(SoundSettings::MasterVolume());
  if (row == "MusicVolume") return Percent(SoundSettings::MusicVolume());
  if (row == "EffectsVolume") return Percent(SoundSettings::EffectsVolume());
  if (row == "MuteOnFocusLoss") return SoundSettings::MuteOnFocusLoss() ? "On" : "Off";
  // An unknown row name gives an empty text, which SetValue would write as a blank value.
  return "";
}

void UISetting::RefreshValues() {
  engine::Transform* card = transform().Find("Card");
  // Before Build has made the card there is nothing to fill in.
  if (!card) return;
  // All rows are rewritten after any change, so no caller has to say which one it touched.
  for (const char* row : {"MouseSensitivity", "InvertY", "Fullscreen", "WindowSize", "MasterVolume", "MusicVolume",
                          "EffectsVolume", "MuteOnFocusLoss"}) {
    SetValue(card->gameObject(), row, ValueText(row));
  }
}

}  // namespace hh

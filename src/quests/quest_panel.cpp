/*
 * Builds the quest panel as a small tree of UI elements and gives quests a handle-based way to
 * change it. BuildQuestPanel creates the background, icon, mission line, progress bar and
 * count-down ring, and keeps handles to the parts that change later. The setters write through
 * those handles and skip an element that is gone, while the getters then answer with empty text,
 * zero or false. Hiding works on whole branches, so parent and child relations matter as much as
 * positions.
 */
#include "quests/quest_panel.h"

#include "engine/core/game_object.h"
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
using engine::ui::TextAnchor;

constexpr Color BACKGROUND = Color::FromRgba32(0x10141CC8);
constexpr Color BAR_BACKGROUND = Color::FromRgba32(0xFFFFFF30);
constexpr Color ICON_COLOR = Color::FromRgba32(0x3FA9F5FF);

// The anchor also goes in as the last argument of Place, and offsets are measured from that edge:
// the icon sits at +20 from the left, the ring at -20 from the right.
Image& Picture(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
               const char* sprite) {
  GameObject& element = engine::ui::CreateElement(parent, name);
  RectOf(element).Place(anchor, position, size, anchor);
  Image& image = element.AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  image.raycastTarget = false;  // the panel never takes the look drag
  return image;
}

Text& Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
            TextAnchor alignment) {
  GameObject& element = engine::ui::CreateElement(parent, name);
  RectOf(element).Place(anchor, position, size, anchor);
  Text& text = element.AddComponent<Text>();
  text.fontSize = fontSize;
  text.fontStyle = engine::ui::FontStyle::Bold;
  text.alignment = alignment;
  return text;
}

// Switches the whole game object, so the children of the picture, such as its label, appear and
// vanish with it.
void Activate(const engine::Handle<Image>& image, bool shown) {
  if (Image* i = image.Get()) i->gameObject().SetActive(shown);
}

}  // namespace

// The caller must keep the returned panel, as it holds the handles through which the elements are
// updated. The parent owns the elements themselves.
QuestPanel BuildQuestPanel(GameObject& parent, const std::string& name, const std::string& iconLabel) {
  QuestPanel panel;
  Image& back = Picture(parent, name.c_str(), {0.5f, 0.5f}, {0, 0}, {QuestPanel::WIDTH, QuestPanel::HEIGHT},
                        BACKGROUND, "RoundedRect");
  back.type = engine::ui::ImageType::Sliced;
  GameObject& root = back.gameObject();
  panel.root = &root;

  Image& icon = Picture(root, "Icon", {0, 0.5f}, {20, 8}, {84, 84}, ICON_COLOR, "Circle");
  Label(icon.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {84, 84}, 26, TextAnchor::MiddleCenter).text = iconLabel;
  // Starts hidden until a quest calls ShowIcon(true), as FindQuest does when the card is taken.
  icon.gameObject().SetActive(false);
  panel.icon = &icon;

  Text& mission = Label(root, "Mission", {0.5f, 0.5f}, {0, 14}, {560, 110}, 40, TextAnchor::MiddleCenter);
  panel.mission = &mission;

  Image& bar = Picture(root, "Progress", {0.5f, 0}, {0, 16}, {560, 16}, BAR_BACKGROUND, "RoundedRect");
  bar.type = engine::ui::ImageType::Sliced;
  // The fill must stay a direct child of the bar, because ShowProgress reaches the bar through the
  // fill's parent. Both are 560 wide, so a fill amount of 0.5 covers 280.
  Image& fill = Picture(bar.gameObject(), "Fill", {0, 0.5f}, {0, 0}, {560, 16}, quest_colors::GOLD, "");
  fill.type = engine::ui::ImageType::Filled;
  fill.fillMethod = engine::ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  panel.progress = &fill;

  Image& ring = Picture(root, "CountdownImage", {1, 0.5f}, {-20, 0}, {110, 110}, quest_colors::GREEN, "Ring");
  ring.type = engine::ui::ImageType::Filled;
  ring.fillMethod = engine::ui::FillMethod::Radial360;
  ring.fillOrigin = engine::ui::ORIGIN_360_TOP;
  panel.countdownImage = &ring;
  // A child of the ring, so ShowCountdown needs to switch just the ring to hide the digits as
  // well.
  panel.countdown = &Label(ring.gameObject(), "Countdown", {0.5f, 0.5f}, {0, 0}, {110, 110}, 30, TextAnchor::MiddleCenter);
  return panel;
}

// Const, like the other setters, because it changes the element behind the handle and not the
// panel's own fields; a const copy of the panel can still update the screen.
void QuestPanel::SetMission(const std::string& text) const {
  if (Text* t = mission.Get()) t->text = text;
}

void QuestPanel::SetMissionColor(Color color) const {
  if (Text* t = mission.Get()) t->color = color;
}

std::string QuestPanel::MissionText() const {
  const Text* t = mission.Get();
  return t ? t->text : std::string();
}

// The value is passed on unclamped, so callers are expected to give a share from 0 to 1.
void QuestPanel::SetProgress(float fill) const {
  if (Image* i = progress.Get()) i->fillAmount = fill;
}

float QuestPanel::Progress() const {
  const Image* i = progress.Get();
  return i ? i->fillAmount : 0;
}

// The bar is the fill's parent: it goes with its background.
void QuestPanel::ShowProgress(bool shown) const {
  if (Image* i = progress.Get()) {
    if (engine::Transform* bar = i->transform().parent()) bar->gameObject().SetActive(shown);
  }
}

void QuestPanel::ShowIcon(bool shown) const { Activate(icon, shown); }

// Reads the icon's own switch, so the answer does not tell whether a parent is hidden.
bool QuestPanel::IconShown() const {
  const Image* i = icon.Get();
  return i && i->gameObject().activeSelf();
}

void QuestPanel::ShowCountdown(bool shown) const { Activate(countdownImage, shown); }

bool QuestPanel::CountdownShown() const {
  const Image* i = countdownImage.Get();
  return i && i->gameObject().activeSelf();
}

// Text and ring are checked separately, so one is still updated when the other is gone. The two
// colours are independent, and fill is the share of the ring that is drawn.
void QuestPanel::SetCountdown(const std::string& text, Color textColor, float fill, Color fillColor) const {
  if (Text* t = countdown.Get()) {
    t->text = text;
    t->color = textColor;
  }
  if (Image* i = countdownImage.Get()) {
    i->fillAmount = fill;
    i->color = fillColor;
  }
}

std::string QuestPanel::CountdownText() const {
  const Text* t = countdown.Get();
  return t ? t->text : std::string();
}

}  // namespace hh

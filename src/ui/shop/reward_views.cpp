/*
 * Builds three reward panels as widget trees once, then copies the economy's state onto them every
 * frame. Each Build adds its view to the frame's content object and keeps handles to the widgets
 * that change later. A press only plays a sound and calls the popup or chest logic in the economy;
 * the outcome is seen when the next Update reads that logic back. The economy is reached through
 * the view's link, and while the link yields none, presses do nothing further and Update leaves
 * the widgets as they are.
 */
#include "ui/shop/reward_views.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/profile.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/item_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using store_view::SetShown;
using store_view::SetSprite;
using store_view::SetText;
using widgets::ButtonStyle;

constexpr Vector2 CENTRE{0.5f, 0.5f};
constexpr Vector2 WIDE_BUTTON{420, 110};
constexpr Vector2 CHEST_SIZE{230, 180};
constexpr Vector2 CHEST_GAP{24, 18};

// Gold wins over the item: with asGold set, the type and id are not looked at and the coins
// picture is used.
std::string PictureName(const RewardEndGame& reward, bool asGold) {
  return asGold ? item_pictures::COINS : item_pictures::Name(reward.Type, reward.Id);
}

// Called from Update, so the text is assigned only when it differs. A button that is gone, or one
// without a caption, is passed over.
void SetCaption(const engine::Handle<engine::ui::Button>& button, std::string_view text) {
  engine::ui::Button* b = button.Get();
  engine::ui::Text* caption = b ? widgets::CaptionOf(*b) : nullptr;
  if (caption && caption->text != text) caption->text = std::string(text);
}

}  // namespace

// The gold form comes first, so 500 coins in place of an item read "+500 GOLD" whatever the item
// was. Other names count from one while ids count from zero: id 0 gives the kind's name followed
// by 1.
std::string RewardName(const RewardEndGame& reward, bool asGold) {
  if (asGold) return "+" + std::to_string(reward.NumberCoinReplace) + " GOLD";
  if (reward.Type == TypeEquipment::SKIN) {
    const std::vector<SkinLook>& looks = EconomyTables::Shared().skins.skinTextures;
    // Both ends are checked before the cast, since a negative id would turn into a huge index. A
    // skin id outside the table drops through to the kind and number below.
    if (reward.Id >= 0 && reward.Id < static_cast<int>(looks.size())) return looks[static_cast<size_t>(reward.Id)].name;
  }
  return std::string(TypeEquipmentName(reward.Type)) + " " + std::to_string(reward.Id + 1);
}

// --- The reward popup ----------------------------------------------------------------------

RewardPopupView& RewardPopupView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  RewardPopupView& view = root.AddComponent<RewardPopupView>();
  // The click callbacks can outlive a frame, so they hold a handle to the view and not a
  // reference.
  engine::Handle<RewardPopupView> self(&view);
  view.heading = &widgets::Label(root, "Heading", "", {0.5f, 1}, {0, -10}, {1400, 80}, theme::HEADING_SIZE, theme::GOLD);
  widgets::Panel(root, "Well", CENTRE, {0, 80}, {380, 380}, theme::PANEL_LIGHT).raycastTarget = false;
  view.picture = &widgets::Picture(root, "Picture", "", CENTRE, {0, 80}, {340, 340});
  view.name = &widgets::Label(root, "Name", "", CENTRE, {0, -160}, {1000, 70}, theme::HEADING_SIZE, theme::TEXT);
  // Half a button plus 20 is 230, so a pair sits 460 apart; with buttons 420 wide that leaves a
  // gap of 40 between them.
  const float y = 40, x = WIDE_BUTTON.x / 2 + 20;
  view.claim = &widgets::TextButton(root, "Claim", "CLAIM", {0.5f, 0}, {-x, y}, WIDE_BUTTON, ButtonStyle::Primary,
                                    store_view::Call(self, &RewardPopupView::OnClickClaim));
  view.x2 = &store_view::TagButton(root, "X2", pictures::VIDEO, "x2", {0.5f, 0}, {x, y}, WIDE_BUTTON, ButtonStyle::Video,
                                   store_view::Call(self, &RewardPopupView::OnClickX2));
  // These two take the same places as CLAIM and x2. Update must keep showing one pair and hiding
  // the other, or the buttons would overlap.
  view.video = &store_view::TagButton(root, "Video", pictures::VIDEO, "GET IT", {0.5f, 0}, {-x, y}, WIDE_BUTTON,
                                      ButtonStyle::Video, store_view::Call(self, &RewardPopupView::OnClickVideo));
  view.noThanks = &widgets::TextButton(root, "NoThanks", "NO THANKS", {0.5f, 0}, {x, y}, WIDE_BUTTON, ButtonStyle::Muted,
                                       store_view::Call(self, &RewardPopupView::OnClickNoThanks));
  frame.defaultSelection = &view.claim->gameObject();
  return view;
}

void RewardPopupView::OnDestroy() { link_.Release(); }

// Claiming plays the reward sound, where the other three buttons play the plain click.
void RewardPopupView::OnClickClaim() {
  screen::RewardSound();
  if (Economy* economy = link_.Get()) economy->popupReward.OnClickClaim();
}

void RewardPopupView::OnClickX2() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->popupReward.OnClickX2();
}

void RewardPopupView::OnClickVideo() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->popupReward.OnClickVideo();
}

void RewardPopupView::OnClickNoThanks() {
  screen::ButtonSound();
  // NO THANKS has no call of its own in the logic; it is the popup's close.
  if (Economy* economy = link_.Get()) economy->popupReward.OnClickClose();
}

void RewardPopupView::Update() {
  Economy* economy = link_.Get();
  if (!economy) return;
  const PopupRewardEndGame& popup = economy->popupReward;
  // This one flag picks the heading and the pair of buttons: CLAIM and x2 when set, GET IT and NO
  // THANKS when not.
  const bool won = popup.ShowsClaim();
  SetText(heading, won ? "YOU WON" : "A REWARD FOR YOUR WINS");
  // The picture and the name are given the same gold flag, so a coins picture goes with the amount
  // and an item's picture with its name.
  SetSprite(picture, PictureName(popup.reward(), popup.ShowsGold()));
  SetText(name, RewardName(popup.reward(), popup.ShowsGold()));
  SetShown(claim, won);
  SetShown(x2, won);
  SetShown(video, !won);
  SetShown(noThanks, !won);
}

// --- The key chests ------------------------------------------------------------------------

ChestKeyView& ChestKeyView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  ChestKeyView& view = root.AddComponent<ChestKeyView>();
  engine::Handle<ChestKeyView> self(&view);

  engine::ui::Image& well = widgets::Panel(root, "Prize", {0, 0.5f}, {0, 0}, {400, 750}, theme::PANEL_LIGHT);
  well.raycastTarget = false;
  widgets::Label(well.gameObject(), "Title", "PRIZE", {0.5f, 1}, {0, -20}, {380, 70}, theme::HEADING_SIZE, theme::GOLD);
  view.prize = &widgets::Picture(well.gameObject(), "Picture", "", {0.5f, 1}, {0, -100}, {300, 300});
  view.prizeName = &widgets::Label(well.gameObject(), "Name", "", {0.5f, 1}, {0, -410}, {380, 60}, theme::BODY_SIZE, theme::TEXT);
  widgets::Label(well.gameObject(), "Hint", "Watch a video for more keys: the next chest holds the prize",
                 {0.5f, 1}, {0, -470}, {370, 160}, theme::SMALL_SIZE, theme::TEXT_DIM);
  engine::GameObject& keyRow = widgets::Element(well.gameObject(), "Keys", {0.5f, 0}, {0, 30}, {380, 80});
  // The icons step by 62 from 4: the sixth starts at 314 and ends at 370, inside the row's 380. A
  // change to MAX_KEYS_SHOWN or the icon size has to keep to that width.
  for (int i = 0; i < MAX_KEYS_SHOWN; ++i) {
    view.keys.emplace_back(&widgets::Picture(keyRow, "Key" + std::to_string(i), std::string(pictures::KEY_FULL), {0, 0.5f},
                                             {static_cast<float>(i) * 62 + 4, 0}, {56, 56}, theme::KEY));
  }

  const int count = EconomyTables::Shared().chestKey.numberChests;
  // Rounds up, so a part-filled last row still counts: with three columns, 9 chests take 3 rows
  // and 10 take 4.
  const int rows = (count + COLUMNS - 1) / COLUMNS;
  // Gaps lie only between chests, one fewer than the columns or rows. Three columns are 3 * 230 +
  // 2 * 24 = 738 wide, and three rows are 3 * 180 + 2 * 18 = 576 tall.
  const Vector2 grid(COLUMNS * CHEST_SIZE.x + (COLUMNS - 1) * CHEST_GAP.x,
                     static_cast<float>(rows) * CHEST_SIZE.y + static_cast<float>(rows - 1) * CHEST_GAP.y);
  engine::GameObject& chests = widgets::Element(root, "Chests", {0, 0.5f}, {440, 0}, grid);
  for (int i = 0; i < count; ++i) {
    // Fills row by row from the top left, with y falling as the rows go down. Chest 4 is in column
    // 1 of row 1, at (254, -198).
    const Vector2 at(static_cast<float>(i % COLUMNS) * (CHEST_SIZE.x + CHEST_GAP.x),
                     -static_cast<float>(i / COLUMNS) * (CHEST_SIZE.y + CHEST_GAP.y));
    Chest chest;
    // The index is captured by value, because the loop variable is gone by the time a press comes.
    chest.button = &store_view::PictureButton(chests, "Chest" + std::to_string(i), item_pictures::ChestName(false), {0, 1}, at,
                                              CHEST_SIZE, [self, i] {
                                                if (ChestKeyView* v = self.Get()) v->OnClickChest(i);
                                              });
    engine::ui::Image& strip = widgets::Panel(chest.button->gameObject(), "Strip", {0.5f, 0}, {0, 0}, {CHEST_SIZE.x, 50},
                                              theme::STRIP);
    // The strip lies over the button's foot and must not take the pointer from it.
    strip.raycastTarget = false;
    chest.strip = &strip.gameObject();
    chest.gold = &widgets::FillLabel(strip.gameObject(), "Gold", "", theme::BODY_SIZE, theme::GOLD);
    // The position in this list is the chest's index in the logic too; Update pairs the two lists
    // by it and OnClickChest passes it on.
    view.chests.push_back(chest);
  }

  constexpr Vector2 SIDE_BUTTON{380, 110};
  // The side column ends at 1580 and so starts at 1200. The chest grid runs from 440 to 1178,
  // which leaves 22 between them; wider chests or another column would need this moved.
  constexpr float SIDE_LEFT = 1580 - SIDE_BUTTON.x;
  view.video = &store_view::TagButton(root, "Video", pictures::VIDEO, "+3 KEYS", {0, 0.5f}, {SIDE_LEFT, 140}, SIDE_BUTTON,
                                      ButtonStyle::Video, store_view::Call(self, &ChestKeyView::OnClickVideo));
  view.done = &widgets::TextButton(root, "Done", "DONE", {0, 0.5f}, {SIDE_LEFT, 0}, SIDE_BUTTON, ButtonStyle::Primary,
                                   store_view::Call(self, &ChestKeyView::OnClickDone));
  view.close = &widgets::TextButton(root, "Close", "NO THANKS", {0, 0.5f}, {SIDE_LEFT, -140}, SIDE_BUTTON, ButtonStyle::Muted,
                                    store_view::Call(self, &ChestKeyView::OnClickClose));
  // The number of chests comes from the economy's tables, and front() on an empty list is
  // undefined, so with none the frame's default selection is left alone.
  if (!view.chests.empty()) frame.defaultSelection = &view.chests.front().button->gameObject();
  return view;
}

void ChestKeyView::OnDestroy() { link_.Release(); }

// The view only supplies a fresh random value for each press; what the chest holds is settled in
// the chest logic.
void ChestKeyView::OnClickChest(int index) {
  screen::RewardSound();
  if (Economy* economy = link_.Get()) economy->chestKey.OpenChest(index, engine::Random::value());
}

void ChestKeyView::OnClickClose() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->chestKey.OnClickClose();
}

void ChestKeyView::OnClickVideo() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->chestKey.OnClickVideo();
}

void ChestKeyView::OnClickDone() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->chestKey.OnClickDone();
}

void ChestKeyView::Update() {
  Economy* economy = link_.Get();
  if (!economy) return;
  const PopupChestKey& logic = economy->chestKey;
  const std::optional<RewardEndGame>& reward = logic.reward();
  SetShown(prize, reward.has_value());
  // The reward is optional and may be read only when there is one.
  if (reward) {
    SetSprite(prize, item_pictures::Name(reward->Type, reward->Id));
    // The prize keeps its item name here even where the chest pays gold for it, hence the false.
    // Once its chest is open the name gives way to TAKEN.
    SetText(prizeName, logic.IsOpenPrize() ? "TAKEN" : RewardName(*reward, false));
  }
  const int held = economy->shopCharacter.profile().GetKey();
  // Icon i stands for key i + 1: with 4 held, icons 0 to 3 show. Holding more than there are icons
  // simply shows them all.
  for (size_t i = 0; i < keys.size(); ++i) SetShown(keys[i], static_cast<int>(i) < held);
  const std::vector<PopupChestKey::Chest>& states = logic.chests();
  // The widgets were made from the table's count, while the states come from the logic and may be
  // fewer. A chest without a state gets null and is hidden.
  for (size_t i = 0; i < chests.size(); ++i) RefreshChest(chests[i], i < states.size() ? &states[i] : nullptr, logic);
  SetShown(close, logic.ShowsClose());
  // The label is the logic's to change, so the caption given in Build lasts only until the first
  // refresh.
  SetCaption(close, logic.closeLabel());
  SetShown(video, logic.ShowsVideo());
  SetShown(done, logic.ShowsDone());
}

// Brings one chest's button, picture and gold strip into line with its state. The null state has
// to be dealt with first, as the rest reads through it.
void ChestKeyView::RefreshChest(Chest& chest, const PopupChestKey::Chest* state, const PopupChestKey& logic) {
  SetShown(chest.button, state != nullptr);
  engine::ui::Button* button = chest.button.Get();
  if (!state || !button) return;
  // An open chest stops taking presses, so it cannot be opened a second time from here.
  button->SetInteractable(!state->open);
  std::string picture = item_pictures::ChestName(state->open);
  // The open prize chest trades its chest picture for the prize, or for coins when it holds gold
  // in the prize's place. Other open chests keep the open chest picture.
  if (state->open && state->prize && logic.reward()) picture = PictureName(*logic.reward(), state->gold > 0);
  if (engine::ui::Image* image = store_view::PictureOf(*button); image && image->sprite != picture) image->sprite = picture;
  // The chest must be open as well as hold gold, so the strip never gives away what a closed one
  // holds.
  const bool paid = state->open && state->gold > 0;
  SetText(chest.gold, paid ? "+" + std::to_string(state->gold) : "");
  SetShown(chest.strip, paid);
}

// --- The next reward -----------------------------------------------------------------------

ShowRewardsView& ShowRewardsView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  ShowRewardsView& view = root.AddComponent<ShowRewardsView>();
  widgets::Panel(root, "Well", CENTRE, {0, 120}, {400, 400}, theme::PANEL_LIGHT).raycastTarget = false;
  view.picture = &widgets::Picture(root, "Picture", "", CENTRE, {0, 120}, {360, 360});
  view.name = &widgets::Label(root, "Name", "", CENTRE, {0, -130}, {1000, 70}, theme::HEADING_SIZE, theme::TEXT);
  widgets::Label(root, "Hint", "Win matches to fill the bar", CENTRE, {0, -200}, {1000, 60}, theme::BODY_SIZE, theme::TEXT_DIM);
  view.fill = &widgets::Bar(root, "Bar", {0.5f, 0}, {0, 70}, {1000, 60}, theme::VIDEO);
  // Same anchor and offset as the bar, which puts the percentage at the bar's middle.
  view.percent = &widgets::Label(root, "Percent", "", {0.5f, 0}, {0, 70}, {300, 60}, theme::BODY_SIZE, theme::TEXT);
  return view;
}

void ShowRewardsView::OnDestroy() { link_.Release(); }

// The bar's fill and the percentage text both come from the same progress object, so the view does
// no counting of its own. The item's picture and name are touched only while there is a reward to
// read.
void ShowRewardsView::Update() {
  Economy* economy = link_.Get();
  if (!economy) return;
  const PopupShowRewards& progress = economy->showRewards;
  const std::optional<RewardEndGame>& reward = progress.reward();
  SetShown(picture, reward.has_value());
  if (reward) {
    SetSprite(picture, item_pictures::Name(reward->Type, reward->Id));
    SetText(name, RewardName(*reward, false));
  }
  if (engine::ui::Image* bar = fill.Get()) bar->fillAmount = progress.fill();
  SetText(percent, progress.PercentText());
}

}  // namespace hh

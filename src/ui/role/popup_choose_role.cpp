/*
 * Offers the player a scrolling row of role cards before a match and starts the match with the
 * role picked, once a video has paid for it. Build makes the screen and a fixed set of cards once;
 * each Show(true) deals roles onto those same cards through BuildCards. A card click goes to
 * OnRoleChosen, then through the video request to OnVideoReward, which writes the choice to the
 * level and changes the game state; the No Thanks button changes state without a forced role.
 * Update keeps the arrows and the cards' buttons in step with the scroll position. Callbacks hold
 * handles instead of plain pointers, as they may run after the popup is gone.
 */
#include "ui/role/popup_choose_role.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/list_ulti.h"
#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "services/analytics.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/role/role_chooser_item.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;

constexpr Vector2 CENTRE{0.5f, 0.5f};
constexpr Vector2 CARD_SIZE{360, 500};
constexpr float CARD_SPACING = 30;
// Cards plus the gaps between them: the last card has no gap after it, hence the subtraction.
// Three cards would give 3 * 390 - 30 = 1140.
constexpr float VIEW_WIDTH = PopupChooseRole::VISIBLE_CARDS * (CARD_SIZE.x + CARD_SPACING) - CARD_SPACING;
// A small margin at both ends, so that a scroll position resting a hair off 0 or 1 still counts as
// the end and hides that arrow.
constexpr float ARROW_VISIBLE_FROM = 0.01f, ARROW_VISIBLE_TO = 0.99f;

// Builds one empty card and wires its parts to its RoleChooserItem. The picture and the blank name
// are placeholders until BuildCards calls Init with a role. The card keeps a plain pointer to the
// popup it belongs to.
RoleChooserItem& BuildCard(engine::GameObject& content, int index, PopupChooseRole& popup) {
  engine::GameObject& card = engine::ui::CreateElement(content, "Card" + std::to_string(index), CARD_SIZE);
  auto& back = card.AddComponent<engine::ui::Image>();
  back.sprite = "RoundedRect";
  back.type = engine::ui::ImageType::Sliced;
  RoleChooserItem& item = card.AddComponent<RoleChooserItem>();
  auto& button = card.AddComponent<engine::ui::Button>();
  engine::Handle<RoleChooserItem> handle(&item);
  // The handle is looked up at the time of the click, so a click that arrives after the item has
  // been destroyed does nothing.
  button.onClick.Subscribe([handle] {
    if (RoleChooserItem* i = handle.Get()) i->OnClick();
  });
  item.button = &button;
  item.popupChooseRole = &popup;
  // The well and the price strip below are no raycast targets, so that a press on them counts for
  // the card's button behind them.
  widgets::Panel(card, "Well", {0.5f, 1}, {0, -30}, {300, 300}, theme::TITLE_BAR.WithAlpha(0.7f), "Circle").raycastTarget = false;
  item.imageRole = &widgets::Picture(card, "Picture", "Human", {0.5f, 1}, {0, -40}, {280, 280});
  item.textMesh = &widgets::Label(card, "Name", "", {0.5f, 0}, {0, 110}, {340, 70}, theme::HEADING_SIZE * 0.8f, theme::TEXT);
  engine::ui::Image& price = widgets::Panel(card, "Price", {0.5f, 0}, {0, 22}, {260, 70}, theme::VIDEO);
  price.raycastTarget = false;
  widgets::Picture(price.gameObject(), "Video", std::string(pictures::VIDEO), {0, 0.5f}, {20, 0}, {56, 56}, theme::TEXT);
  widgets::Label(price.gameObject(), "Text", "PLAY", {1, 0.5f}, {-24, 0}, {160, 60}, theme::BODY_SIZE, theme::TEXT,
                 engine::ui::TextAnchor::MiddleRight);
  return item;
}

}  // namespace

// Makes the tree of elements and fills the members that the other methods read: scroll, the cards,
// both arrows and the decline button. The cards sit in a content row inside a masked view, and the
// ScrollRect moves that row.
void PopupChooseRole::Build() {
  engine::GameObject& root = gameObject();
  widgets::Fill(root, "Scrim").AddComponent<engine::ui::Image>().color = theme::SCRIM;
  widgets::Label(root, "Title", "CHOOSE YOUR ROLE", CENTRE, {0, 420}, {1600, 110}, theme::TITLE_SIZE, theme::TEXT);
  widgets::Label(root, "Subtitle", "Watch a video to play the card's role in this match", CENTRE, {0, 340},
                 {1600, 60}, theme::BODY_SIZE, theme::TEXT_DIM);

  engine::GameObject& view = widgets::Element(root, "View", CENTRE, {0, 20}, {VIEW_WIDTH, CARD_SIZE.y});
  view.AddComponent<engine::ui::RectMask>();
  view.AddComponent<engine::ui::Image>().color = engine::ui::Color::Clear();  // catches the drag between cards
  engine::GameObject& content = widgets::Element(view, "Content", {0, 0.5f}, {0, 0}, {100, CARD_SIZE.y});
  auto& row = content.AddComponent<engine::ui::HorizontalLayoutGroup>();
  row.spacing = CARD_SPACING;
  row.childAlignment = engine::ui::TextAnchor::MiddleLeft;
  // The row's width follows from its cards, so the 100 given to Content above is just a starting
  // value. The scroll range depends on this width, which is why BuildCards puts off the return to
  // the left end.
  content.AddComponent<engine::ui::ContentSizeFitter>().horizontalFit = engine::ui::FitMode::PreferredSize;
  auto& scrollRect = view.AddComponent<engine::ui::ScrollRect>();
  scrollRect.horizontal = true;
  scrollRect.vertical = false;
  scrollRect.content = &engine::ui::RectOf(content);
  scroll = &scrollRect;
  // All cards are made here once and reused for each deal; BuildCards switches them on or off and
  // gives them new roles.
  for (int i = 0; i < CARD_COUNT; ++i) roleChooserItems.emplace_back(&BuildCard(content, i, *this));

  engine::Handle<PopupChooseRole> self(this);
  // The arrows' centres lie 90 outside the view; with a width of 120 that leaves 30 between the
  // arrow and the cards.
  const float arrowX = VIEW_WIDTH / 2 + 90;
  arrowLeft = &widgets::IconButton(root, "ArrowLeft", std::string(pictures::ARROW_LEFT), "", CENTRE, {-arrowX, 20},
                                   {120, 160}, ButtonStyle::Secondary, [self] {
                                     if (PopupChooseRole* p = self.Get()) p->OnClickArrowLeft();
                                   })
                   .gameObject();
  arrowRight = &widgets::IconButton(root, "ArrowRight", std::string(pictures::ARROW_RIGHT), "", CENTRE, {arrowX, 20},
                                    {120, 160}, ButtonStyle::Secondary, [self] {
                                      if (PopupChooseRole* p = self.Get()) p->OnClickArrowRight();
                                    })
                    .gameObject();
  btNoThanks = &widgets::TextButton(root, "NoThanks", "NO THANKS", CENTRE, {0, -390}, {460, 110}, ButtonStyle::Muted,
                                    [self] {
                                      if (PopupChooseRole* p = self.Get()) p->OnClickBtnNoThanks();
                                    });
  // Declining is selected first, so a confirm key pressed straight away does not start a video.
  defaultSelection = &btNoThanks->gameObject();
}

void PopupChooseRole::Start() { LoadGroups(); }

// Reads the weapon groups for human cards from the content file, one file per listed name. It is
// called from Start and from BuildCards, as either may come first; the flag makes the second call
// return at once.
void PopupChooseRole::LoadGroups() {
  if (groupsLoaded_) return;
  // Set before reading, so a missing or broken file is reported once and not on each opening.
  groupsLoaded_ = true;
  const auto file = engine::Content::DataFile(CONTENT_FILE);
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  // Without the file the list of groups stays empty, and TakeRandomGroup then returns null.
  if (!json) {
    engine::Log::Problem(error + "; the role choice has no human cards");
    return;
  }
  engine::JsonReader reader(*json, file.string());
  const std::optional<engine::JsonObject> popup = reader.Root().Object("PopupChooseRole");
  // A missing section counts as an empty list of names, so the loop below simply does not run.
  const std::vector<std::string> names = popup ? popup->Strings("HumanWeaponUserGroups") : std::vector<std::string>{};
  for (const std::string& e : reader.errors()) engine::Log::Problem(e);
  // The popup reads its own copies, over this engine's templates.
  for (const std::string& name : names) {
    const auto groupFile = engine::Content::DataFile("weapons/" + name);
    std::optional<engine::Json> groupJson = engine::ReadJsonFile(groupFile, error);
    WeaponUserGroup group;
    // FromJson runs only if the file could be read; either failure leaves its reason in `error`. A
    // bad group is logged and skipped, and the remaining names are still loaded.
    if (!groupJson || !WeaponUserGroup::FromJson(*groupJson, gameObject().engine().templates(), group, error)) {
      engine::Log::Problem(file.string() + ": PopupChooseRole, field 'HumanWeaponUserGroups': group '" + name +
                           "' cannot be used: " + error);
      continue;
    }
    HumanWeaponUserGroups.push_back(std::move(group));
  }
}

void PopupChooseRole::Show(bool isShown, bool isHideMain) {
  UICanvas::Show(isShown, isHideMain);
  // New cards are dealt on opening and not on closing, so a card picked earlier keeps its role
  // while the popup is being hidden.
  if (isShown) BuildCards();
}

// Prepares the order of roles for this opening. The first time it makes one card for each of four
// monsters, fills up with humans and shuffles; later openings turn the same deck onward, so the
// player sees other cards first.
void PopupChooseRole::MakeDeck() {
  if (!dealt_) {
    choosableRoles = {Role::Kira, Role::Vora, Role::Fyra, Role::Rixa};
    // Needs CARD_COUNT to be at least the four roles above, since the count is unsigned and would
    // wrap below zero. With 10 cards this adds 6 humans.
    choosableRoles.insert(choosableRoles.end(), CARD_COUNT - choosableRoles.size(), Role::Human);
    ListUlti::Shuffle(choosableRoles);
    dealt_ = true;
    return;
  }
  // Moves the cards that were in front to the back, one at a time: with three visible, A B C D E
  // becomes D E A B C. Nothing is lost or dealt twice.
  for (int i = 0; i < VISIBLE_CARDS && !choosableRoles.empty(); ++i) {
    std::rotate(choosableRoles.begin(), choosableRoles.begin() + 1, choosableRoles.end());
  }
}

// Deals the deck onto the cards. The order matters: groups are loaded, the pool is refilled and
// the deck is turned before the first Init, so that cards are set up against a full pool and the
// new order.
void PopupChooseRole::BuildCards() {
  LoadGroups();
  resetScroll_ = true;
  HumanWeaponUserGroupAvailables.clear();
  // The pool holds pointers into HumanWeaponUserGroups. They stay valid because LoadGroups fills
  // that list a single time, before this loop; adding groups later could move them.
  for (WeaponUserGroup& group : HumanWeaponUserGroups) HumanWeaponUserGroupAvailables.push_back(&group);
  MakeDeck();
  for (size_t i = 0; i < roleChooserItems.size(); ++i) {
    RoleChooserItem* item = roleChooserItems[i].Get();
    if (!item) continue;
    const bool dealt = i < choosableRoles.size();
    // Also brings back a card that was switched off after a failed Init on an earlier opening.
    item->gameObject().SetActive(dealt);
    if (!dealt) continue;
    // A card that cannot be set up is logged and hidden on its own, and the loop carries on with
    // the rest.
    try {
      item->Init(choosableRoles[i]);
    } catch (const std::exception& e) {
      engine::Log::Problem("index " + std::to_string(i) + " " + e.what());
      item->gameObject().SetActive(false);  // a card without its weapon cannot be played
    }
  }
}

// Draws a random group and removes it from the pool, so two cards of one deal do not get the same
// entry. Returns null once the pool is empty; the caller has to handle that. The group stays owned
// by the popup.
WeaponUserGroup* PopupChooseRole::TakeRandomGroup() {
  if (HumanWeaponUserGroupAvailables.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(HumanWeaponUserGroupAvailables.size()));
  WeaponUserGroup* group = HumanWeaponUserGroupAvailables[static_cast<size_t>(index)];
  HumanWeaponUserGroupAvailables.erase(HumanWeaponUserGroupAvailables.begin() + index);
  return group;
}

// Remembers the card and asks for a video; nothing in the game changes until OnVideoReward gets
// the answer.
void PopupChooseRole::OnRoleChosen(RoleChooserItem& item) {
  roleChosenItem = &item;
  engine::Handle<PopupChooseRole> self(this);
  screen::RequestVideo("video_reward_choose_role", [self](int amount) {
    if (PopupChooseRole* popup = self.Get()) popup->OnVideoReward(amount);
  });
}

void PopupChooseRole::OnVideoReward(int amount) {
  RoleChooserItem* item = roleChosenItem.Get();
  // No reward, a card that has been destroyed, or a popup closed while the video ran: in each case
  // the choice is dropped and the game is left as it is.
  if (amount <= 0 || !item || !IsShow()) return;
  Show(false);
  LevelManager* level = screen::Level();
  GameManager* game = screen::Game();
  if (screen::IsLevelLoading() || !level || !game) return;
  // The choice is written before the state change, so that whatever SHOW_ROLE starts already finds
  // the forced role and weapon.
  level->isForcePlayerRole = true;
  level->playerRole = item->role;
  level->playerWeaponIndex = item->WeaponIndex;
  game->GameStateController->ChangeState(GameState::SHOW_ROLE);
  Analytics::LogChooseRole(item->role);
}

// Goes on without a chosen role. While a level is loading the press is ignored and the popup stays
// open, so the player can press again.
void PopupChooseRole::OnClickBtnNoThanks() {
  if (screen::IsLevelLoading()) return;
  LevelManager* level = screen::Level();
  GameManager* game = screen::Game();
  // Clears a choice left from an earlier match, which would otherwise be forced again.
  if (level) level->isForcePlayerRole = false;
  if (game) game->GameStateController->ChangeState(GameState::SHOW_ROLE);
  Show(false);
}

// The scroll position from 0 at the left end to 1 at the right; 0 as well when the scroll view no
// longer exists.
float PopupChooseRole::scrollValue() {
  engine::ui::ScrollRect* s = scroll.Get();
  return s ? s->horizontalNormalizedPosition() : 0;
}

void PopupChooseRole::SetScrollValue(float value) {
  if (engine::ui::ScrollRect* s = scroll.Get()) s->SetHorizontalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
}

// The position one card to the left, where `steps` is the number of cards that do not fit in the
// view and one card is 1 / steps. With 4 steps, 0.5 gives floor(1) / 4 = 0.25, and 0.1 gives
// -0.25, which is raised to 0. From between two stops it passes the nearer one: 0.6 also gives
// 0.25. If all cards fit, the answer is the left end.
float PopupChooseRole::LeftTarget(float value, int steps) {
  if (steps <= 0) return 0;
  const float s = static_cast<float>(steps);
  return std::max(std::floor(value * s - 1) / s, 0.0f);
}

// The counterpart to the right: with 4 steps both 0.5 and 0.6 give 0.75, and 0.9 gives 1. From the
// right end the sum would be 1.25 and is held at 1.
float PopupChooseRole::RightTarget(float value, int steps) {
  if (steps <= 0) return 1;
  const float s = static_cast<float>(steps);
  return std::min(std::floor(value * s + 1) / s, 1.0f);
}

// The size is made an int before the subtraction, so a deck smaller than the view gives a negative
// count, caught by the targets, and not a huge unsigned one. Each step moves by one card and its
// gap, 390 units.
void PopupChooseRole::OnClickArrowLeft() { ScrollTo(LeftTarget(scrollValue(), static_cast<int>(choosableRoles.size()) - VISIBLE_CARDS)); }

void PopupChooseRole::OnClickArrowRight() {
  ScrollTo(RightTarget(scrollValue(), static_cast<int>(choosableRoles.size()) - VISIBLE_CARDS));
}

void PopupChooseRole::ScrollTo(float target) {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // Ends a slide still under way, as two tweens would both write the position. The new one starts
  // from wherever the row is now, so quick presses do not make it jump.
  tweens.Kill(currentTween);
  engine::Handle<PopupChooseRole> self(this);
  currentTween = tweens.Float(GetInstanceId(), scrollValue(), target, SCROLL_SECONDS, [self](float value) {
    if (PopupChooseRole* p = self.Get()) p->SetScrollValue(value);
  }).SetUpdate(true).id();
}

// Runs each frame because the position can change by dragging as well as by the arrows' tween.
void PopupChooseRole::Update() {
  if (resetScroll_) {  // a frame after the cards changed, once the row has its new width
    resetScroll_ = false;
    SetScrollValue(0);
  }
  const float value = scrollValue();
  // The arrow is switched only when its state differs from what the position asks for, not on each
  // frame. The right arrow below works the same way with the other end.
  if (engine::GameObject* left = arrowLeft.Get(); left && left->activeSelf() != (value > ARROW_VISIBLE_FROM)) {
    left->SetActive(value > ARROW_VISIBLE_FROM);
  }
  if (engine::GameObject* right = arrowRight.Get(); right && right->activeSelf() != (value < ARROW_VISIBLE_TO)) {
    right->SetActive(value < ARROW_VISIBLE_TO);
  }
  KeepKeysOnVisibleCards();
}

// The keys reach only the cards in view; the arrows bring the others in.
void PopupChooseRole::KeepKeysOnVisibleCards() {
  const engine::ui::ScrollRect* s = scroll.Get();
  if (!s) return;
  // View and cards are compared in screen coordinates, where the scrolling is already included.
  const engine::ui::UiRect view = engine::ui::RectOf(s->gameObject()).ScreenRect();
  for (const auto& handle : roleChooserItems) {
    RoleChooserItem* item = handle.Get();
    engine::ui::Button* button = item ? item->button.Get() : nullptr;
    if (!button || !item->gameObject().activeInHierarchy()) continue;
    const engine::Vector2 centre = engine::ui::RectOf(item->gameObject()).ScreenRect().center();
    // The card's centre decides: a card at least half inside the view sideways can be pressed, one
    // further out cannot. Its button is touched only when that answer changes.
    const bool inView = centre.x >= view.x && centre.x <= view.xMax();
    if (button->interactable() != inView) button->SetInteractable(inView);
  }
}

}  // namespace hh

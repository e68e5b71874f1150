// The role choice: the deck of cards and how it turns between showings, the human cards'
// weapons, what a card bought with a video and NO THANKS lead to, and the arrows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level_manager.h"
#include "game/rules/combat_director.h"
#include "services/analytics.h"
#include "ui/role/popup_choose_role.h"
#include "ui/role/role_chooser_item.h"
#include "ui/screens_fixture.h"

namespace {

// Deals the role cards from the shipped content and follows what a card, NO THANKS or an arrow
// leads to. Open brings the game to the lobby, changes the state to CHOOSE_ROLE and only then
// shows the popup, because the choices are judged by the state they move on to. The tests work on
// the cards that are active, as the popup's list may also hold unused ones. A click on a card sets
// off an advert, and the role is fixed in the level only once that has played.
struct RoleChoiceTest : ::testing::Test, screens_test::ScreensFixture {
  // The human cards take their weapons from the weapon groups, so this fixture boots with the
  // shipped content instead of the small one.
  RoleChoiceTest() : ScreensFixture(ShippedContent) {}
  hh::PopupChooseRole& popup = Make<hh::PopupChooseRole>("PopupChooseRole");

  void Open() {
    ASSERT_TRUE(RunUntilLobby());
    game().GameStateController->ChangeState(hh::GameState::CHOOSE_ROLE);
    popup.Show(true);
    Frames(2);
  }
  std::vector<hh::RoleChooserItem*> Dealt() {
    std::vector<hh::RoleChooserItem*> cards;
    // Empty handles and cards that are switched off are skipped; what is left is the hand the
    // player sees, in list order.
    for (const auto& h : popup.roleChooserItems) {
      if (h && h->gameObject().activeSelf()) cards.push_back(h.Get());
    }
    return cards;
  }
  hh::RoleChooserItem& FirstCardOf(hh::Role role) {
    for (hh::RoleChooserItem* card : Dealt()) {
      if (card->role == role) return *card;
    }
    // This records the failure without stopping the test, and a reference still has to be
    // returned, so the first card stands in.
    ADD_FAILURE() << "no card of the role";
    return *Dealt().front();
  }
};

TEST(RoleChoiceScroll, ArrowsMoveOneCardAndStopAtTheEnds) {
  struct Case {
    float from;
    bool right;
    float to;
  };
  // The row has seven steps, eleven cards less the four in view, so an arrow moves the scroll
  // value by 1/7. From half a step in, the left arrow goes to 0 and not below it.
  for (const Case& c : {Case{0, true, 1 / 7.0f}, Case{1 / 7.0f, true, 2 / 7.0f}, Case{1, true, 1}, Case{1 / 7.0f, false, 0},
                        Case{0, false, 0}, Case{1, false, 6 / 7.0f}, Case{0.5f / 7, false, 0}}) {
    const float to = c.right ? hh::PopupChooseRole::RightTarget(c.from, 7) : hh::PopupChooseRole::LeftTarget(c.from, 7);
    EXPECT_NEAR(to, c.to, 1e-5f) << c.from << (c.right ? " right" : " left");
  }
}

TEST_F(RoleChoiceTest, TheFirstShowingDealsFourMonstersAndSevenHumansWithSevenGroups) {
  Open();
  const std::vector<hh::RoleChooserItem*> cards = Dealt();
  ASSERT_EQ(cards.size(), 11u);
  const auto humans = std::count_if(cards.begin(), cards.end(), [](auto* c) { return c->role == hh::Role::Human; });
  EXPECT_EQ(humans, 7);
  for (hh::RoleChooserItem* card : cards) {
    // The rule holds both ways: a human card must have a weapon and a monster card must not.
    EXPECT_EQ(card->wp != nullptr, card->role == hh::Role::Human);
    if (card->wp) {
      EXPECT_EQ(card->imageRole->sprite, card->wp->name());
    }
  }
  EXPECT_TRUE(popup.HumanWeaponUserGroupAvailables.empty());  // every human card took its own group

  const std::vector<hh::Role> first = popup.choosableRoles;
  popup.Show(false);
  popup.Show(true);
  // Each showing turns the deck by four: the first place takes the role that was fifth, and the
  // last place wraps round to the one that was fourth.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(popup.choosableRoles[i], first[(i + 4) % first.size()]);
}

TEST_F(RoleChoiceTest, FewerGroupsThanHumanCardsLeavesTheExtraCardsOutWithALogLine) {
  ASSERT_TRUE(RunUntilLobby());
  // The groups are loaded and cut to two before the popup is shown, so showing it must not load
  // the full list again.
  popup.LoadGroups();
  popup.HumanWeaponUserGroups.resize(2);
  // The capture has to exist before the cards are dealt, as the line is logged during Show.
  engine::LogCapture log;
  popup.Show(true);
  // The four monster cards need no group, so only the human cards shrink, from seven to two.
  EXPECT_EQ(Dealt().size(), 4u + 2u);
  EXPECT_TRUE(log.Contains("index "));
}

TEST_F(RoleChoiceTest, NoThanksLeavesTheRoleToTheLevelAndRevealsIt) {
  Open();
  // A forced role left in the level is the trap here: declining must drop it, or the reveal would
  // show that role again.
  level().isForcePlayerRole = true;
  level().playerRole = hh::Role::GiantToilet;  // what a card would have fixed
  popup.OnClickBtnNoThanks();
  EXPECT_FALSE(popup.IsShow());
  EXPECT_EQ(state(), hh::GameState::SHOW_ROLE);
  // The reveal drew the role (human or a killer role), not the one left over.
  EXPECT_NE(level().playerRole, hh::Role::GiantToilet);
}

TEST_F(RoleChoiceTest, ACardBoughtWithAVideoFixesTheRoleForTheMatch) {
  // The video is made ready before the click, so the click starts it instead of ending in the
  // dialog.
  ASSERT_TRUE(Until([&] { return AdsReady(); }));
  Open();
  FirstCardOf(hh::Role::Vora).OnClick();
  EXPECT_EQ(state(), hh::GameState::CHOOSE_ROLE);  // until the video has played
  ASSERT_TRUE(WatchAd());
  Frames(2);
  EXPECT_FALSE(popup.IsShow());
  EXPECT_NE(state(), hh::GameState::CHOOSE_ROLE);
  EXPECT_TRUE(level().isForcePlayerRole);
  EXPECT_EQ(level().playerRole, hh::Role::Vora);
  const auto& events = hh::Analytics::SentEvents();
  // The event carries the role's name, so the choice is also checked in what was sent to
  // analytics.
  EXPECT_NE(std::find(events.begin(), events.end(), "choose_role_Vora"), events.end());
}

TEST_F(RoleChoiceTest, AFailedVideoLeavesTheRoleButKeepsTheCardsWeapon) {
  services->settings().adsAvailable = false;
  Open();
  hh::RoleChooserItem& human = FirstCardOf(hh::Role::Human);
  human.OnClick();
  Seconds(1);
  EXPECT_EQ(DialogText(), "No Video!");
  EXPECT_TRUE(popup.IsShow());
  EXPECT_EQ(state(), hh::GameState::CHOOSE_ROLE);
  // The weapon is handed to the combat director by the click itself, before the video's outcome is
  // known, and a failure does not take it back.
  EXPECT_EQ(level().combatDirector->PlayerWeaponUser, human.wp);
}

TEST_F(RoleChoiceTest, TheArrowsScrollTheRowAndShowOnlyWhereThereIsMore) {
  Open();
  EXPECT_FALSE(popup.arrowLeft->activeSelf());
  EXPECT_TRUE(popup.arrowRight->activeSelf());
  popup.OnClickArrowRight();
  // The row glides to its target, so the value is read only after the whole scroll time and a
  // little more.
  Seconds(hh::PopupChooseRole::SCROLL_SECONDS + 0.1f);
  EXPECT_NEAR(popup.scrollValue(), 1 / 7.0f, 1e-3f);
  EXPECT_TRUE(popup.arrowLeft->activeSelf());
  // The keys reach only the four cards in view.
  int reachable = 0;
  // All the dealt cards stay active while scrolled, so it is the button's interactable flag that
  // keeps the keys from reaching a card out of view.
  for (hh::RoleChooserItem* card : Dealt()) reachable += card->button->interactable() ? 1 : 0;
  EXPECT_EQ(reachable, 4);
}

}  // namespace

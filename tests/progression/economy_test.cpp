// A visit to the lobby, as the autopilot will make it between matches: the free spin, the daily
// gift and the cheapest item the gold buys, all through the objects the screens draw.

#include "progression/economy.h"

#include <gtest/gtest.h>

#include "core/helper.h"
#include "engine/core/random.h"
#include "progression/economy_fixture.h"

using namespace hh;
using economy_test::EconomyTest;
using economy_test::FRAME;

namespace {

// Drives a whole Economy through the click handlers of its screens, with the store and profile
// that the base fixture sets up.
class EconomyVisitTest : public EconomyTest {
 protected:
  void SetUp() override {
    // The base goes first because the Economy below is built from its data and profile. The seed
    // and the clock are also set before that, so whatever the Economy reads while being built is
    // already repeatable.
    EconomyTest::SetUp();
    engine::Random::InitState(11);
    Helper::SetClock([] { return Helper::DateTime(std::chrono::local_days(std::chrono::year(2024) / 6 / 1)); });
    economy = std::make_unique<Economy>(*data, *profile, stats, 50, 50);
  }
  // Takes the fixed date away again, since the clock is shared state that would otherwise carry
  // over into later tests.
  void TearDown() override { Helper::SetClock({}); }
  void Tick(float seconds) {
    RunFor(seconds, [this](float dt) { economy->Update(dt); });
  }
  // Claims whatever the reward popup shows.
  void Claim() {
    // Prizes paid straight into the purse open no popup, so the tests can call this after any
    // prize without knowing which one was drawn.
    if (economy->popupReward.IsShown()) economy->popupReward.OnClickClaim();
  }

  Stats stats;
  std::unique_ptr<Economy> economy;
};

TEST_F(EconomyVisitTest, TheFreeSpinTheDailyGiftAndTheCheapestItemTheGoldBuys) {
  Tick(FRAME);
  ASSERT_TRUE(economy->dailyGift.IsUsable());
  economy->dailyGift.OnClick(engine::Random::value());
  Claim();
  const int afterGift = profile->GetGold();
  EXPECT_GE(afterGift, tables().dailyGift.goldMin);

  economy->luckyWheel.Show(true);
  ASSERT_TRUE(economy->luckyWheel.CanSpinFree());
  economy->luckyWheel.OnClickBtnFreeSpin();
  // The wheel pays when it stops, so the run goes slightly past the turning time before the prize
  // is claimed.
  Tick(LuckyWheel::TIME_ROTATE + 0.1f);
  Claim();
  EXPECT_FALSE(economy->luckyWheel.CanSpinFree());

  economy->shopCharacter.Show(true);
  // Points into the shop tab's own items and is used again after the purchase, so buying must not
  // rebuild that list.
  ItemSkinShop* cheapest = nullptr;
  for (TypeEquipment kind : {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL}) {
    for (const auto& item : economy->shopCharacter.TabOf(kind).items()) {
      // The strict comparison keeps the first of several items at the same price.
      if (item->IsShown(TypeButtonBehavior::UNLOCK_BY_COIN) && item->data().numberCoinUnlock <= profile->GetGold() &&
          (!cheapest || item->data().numberCoinUnlock < cheapest->data().numberCoinUnlock)) {
        cheapest = item.get();
      }
    }
  }
  ASSERT_NE(cheapest, nullptr);  // a daily gift alone buys something
  // Gold and price are read before the click, because the purchase changes the balance they are
  // compared with.
  const int gold = profile->GetGold();
  const int price = cheapest->data().numberCoinUnlock;
  cheapest->OnClickBtnBehaviour(static_cast<int>(TypeButtonBehavior::UNLOCK_BY_COIN));
  EXPECT_EQ(profile->GetGold(), gold - price);
  EXPECT_TRUE(data->GetUnlockSkin(cheapest->kind(), cheapest->data().idSkin));
}

TEST_F(EconomyVisitTest, AShopSpinButtonClosesTheShopAndShowsTheWheel) {
  economy->shopCharacter.Show(true);
  for (const auto& item : economy->shopCharacter.TabOf(TypeEquipment::HAT).items()) {
    // Only the first hat with a spin button is clicked, as that click closes the shop. If no hat
    // had one, the shop would stay open and the check below would fail.
    if (!item->IsShown(TypeButtonBehavior::SPIN)) continue;
    item->OnClickBtnBehaviour(static_cast<int>(TypeButtonBehavior::SPIN));
    break;
  }
  EXPECT_FALSE(economy->shopCharacter.IsShown());
  EXPECT_TRUE(economy->luckyWheel.IsShown());
}

TEST_F(EconomyVisitTest, TheChestIsOfferedFromThreeKeys) {
  // Two keys are one short; the single key added next makes 2 + 1 = 3, and the offer appears.
  profile->AddKey(2, "test");
  EXPECT_FALSE(economy->OffersChest());
  profile->AddKey(1, "test");
  EXPECT_TRUE(economy->OffersChest());
}

}  // namespace

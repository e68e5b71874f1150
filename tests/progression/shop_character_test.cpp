/*
 * Clicks through the character shop as a player would and checks the store, the gold, the buttons
 * and the preview after each step. The fixture fills four short price lists, builds the shop on
 * the test's store and profile, and opens it. A click goes to an item, which changes the store or
 * the gold, and the items then show the buttons that fit the new state. Video unlocks take time:
 * the shop has to be updated each frame while it waits, so those tests hand its Update to the
 * frame loop. The last test kills a forked process in the middle of a purchase and reads the
 * preferences file afterwards.
 */
#include "progression/shop_character.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/helper.h"
#include "engine/prefs/prefs.h"
#include "progression/economy_fixture.h"
#include "services/analytics.h"

using namespace hh;
using economy_test::EconomyTest;
using economy_test::FRAME;
using B = TypeButtonBehavior;

namespace {

// Makes one line of a price list. The ways to unlock are bits of one mask, so COIN and VIDEO
// together show both buttons, and an empty list adds no way at all.
DataShop Entry(int id, std::initializer_list<TypeUnlockSkin> ways, int coin, int videos = 0) {
  DataShop d;
  d.idSkin = id;
  for (TypeUnlockSkin way : ways) d.typeUnlock |= static_cast<int>(way);
  d.numberCoinUnlock = coin;
  d.numberVideoUnlock = videos;
  return d;
}

// Opens a fresh shop for each test, with just enough items to cover gold, videos, both together
// and the wheel.
class ShopTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // Ids are not positions: the third hat has id 3, so an item has to be looked up by id.
    shopTables.shop.listDataShopHats = {Entry(0, {TypeUnlockSkin::COIN}, 150), Entry(1, {TypeUnlockSkin::COIN, TypeUnlockSkin::VIDEO}, 200, 2),
                                        Entry(3, {TypeUnlockSkin::SPIN}, 0)};
    shopTables.shop.listDataShopSkins = {Entry(0, {}, 0), Entry(2, {TypeUnlockSkin::COIN}, 300)};
    shopTables.shop.listDataShopPets = {Entry(0, {TypeUnlockSkin::COIN}, 500)};
    shopTables.shop.listDataShopSkills = {Entry(0, {}, 0), Entry(2, {TypeUnlockSkin::VIDEO}, 0, 3)};
    shop = std::make_unique<ShopCharacter>(*data, *profile, shopTables);
    // Subscribed before Show(), so a message sent while the shop opens would be caught as well.
    shop->OnMessage.Subscribe([this](const std::string& text) { messages.push_back(text); });
    shop->Show(true);
  }

  // Finds an item by kind and skin id. Tests hold the reference across clicks, which works as long
  // as a redraw updates the item in place. After Init() they look the item up again.
  ItemSkinShop& Item(TypeEquipment kind, int id) {
    ItemSkinShop* item = shop->TabOf(kind).Find(id);
    EXPECT_NE(item, nullptr);
    return *item;
  }
  // Lists the visible buttons in the order of the enum, so expected lists have to be written in
  // that order too, with UNLOCK_BY_COIN before UNLOCK_BY_VIDEO.
  static std::vector<B> Buttons(const ItemSkinShop& item) {
    std::vector<B> shown;
    for (int b = 0; b < BUTTON_BEHAVIOR_COUNT; ++b) {
      if (item.IsShown(static_cast<B>(b))) shown.push_back(static_cast<B>(b));
    }
    return shown;
  }
  void Click(ItemSkinShop& item, B button) { item.OnClickBtnBehaviour(static_cast<int>(button)); }
  // Hands the shop's Update to RunFor and RunUntil. It reads the shop member at each call, so it
  // must not be used once the shop has been reset.
  std::function<void(float)> Tick() {
    return [this](float dt) { shop->Update(dt); };
  }

  // Has to outlive the shop, which is built on it, and so is declared first.
  EconomyTables shopTables;
  std::unique_ptr<ShopCharacter> shop;
  std::vector<std::string> messages;
};

TEST_F(ShopTest, OpeningFillsEveryTabAndShowsEachItemsWaysToUnlock) {
  EXPECT_EQ(shop->currentTab(), static_cast<int>(TypeTabShopCharacter::HAT));
  for (TypeEquipment kind : {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL}) {
    // The size check catches an entry dropped or doubled while a tab is filled.
    EXPECT_EQ(shop->TabOf(kind).items().size(), shopTables.shop.List(kind).size()) << TypeEquipmentName(kind);
  }
  EXPECT_EQ(Buttons(Item(TypeEquipment::HAT, 0)), (std::vector<B>{B::UNLOCK_BY_COIN}));
  EXPECT_EQ(Buttons(Item(TypeEquipment::HAT, 1)), (std::vector<B>{B::UNLOCK_BY_COIN, B::UNLOCK_BY_VIDEO}));
  EXPECT_EQ(Item(TypeEquipment::HAT, 1).progressText(), "Get 0/2");
  EXPECT_EQ(Item(TypeEquipment::HAT, 1).priceText(), "200");
  EXPECT_EQ(Buttons(Item(TypeEquipment::HAT, 3)), (std::vector<B>{B::SPIN}));
  // A fresh player owns skin 0 and skill 0 and has id 0 of every kind equipped.
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKIN, 0)), (std::vector<B>{B::REMOVE}));
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKILL, 0)), (std::vector<B>{B::REMOVE}));
}

TEST_F(ShopTest, GoldJustShortShowsTheNoticeAndBuysNothing) {
  // One short of the 150 the hat costs.
  profile->AddGold(149, "test");
  ItemSkinShop& hat = Item(TypeEquipment::HAT, 0);
  Click(hat, B::UNLOCK_BY_COIN);
  // The shop remembers which item the notice belongs to, and keeps it until the notice is switched
  // off.
  EXPECT_EQ(shop->notEnoughGoldItem(), &hat);
  EXPECT_EQ(profile->GetGold(), 149);
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 0));
  EXPECT_EQ(Buttons(hat), (std::vector<B>{B::UNLOCK_BY_COIN}));
  shop->DisableNotiNotEnoughtGold();
  EXPECT_EQ(shop->notEnoughGoldItem(), nullptr);
}

TEST_F(ShopTest, ExactlyThePriceBuysTheItemLeavesNoGoldAndDoesNotWearIt) {
  profile->AddGold(300, "test");
  int topBarRefreshes = 0;
  // The comparison adds 1 for a coin refresh and 0 for any other item, so the purchase must
  // refresh the coin display exactly once.
  data->actionUITop.Subscribe([&](TypeItem item) { topBarRefreshes += item == TypeItem::Coin; });
  ItemSkinShop& skin = Item(TypeEquipment::SKIN, 2);
  Click(skin, B::UNLOCK_BY_COIN);
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::SKIN, 2));
  // Buying only unlocks: skin 0 stays equipped and the new skin offers USE.
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::SKIN), 0);
  EXPECT_EQ(Buttons(skin), (std::vector<B>{B::USE}));
  EXPECT_EQ(topBarRefreshes, 1);
  EXPECT_EQ(shop->notEnoughGoldItem(), nullptr);
}

TEST_F(ShopTest, UseWearsTheItemAndRemoveLeavesWhatEachKindFallsBackTo) {
  data->SetUnlockSkin(TypeEquipment::HAT, 1);
  data->SetUnlockSkin(TypeEquipment::SKIN, 2);
  data->SetUnlockSkin(TypeEquipment::SKILL, 2);
  // The unlocks above went straight into the store, past the shop, so the items have to be set up
  // again before they offer USE.
  shop->Init();
  std::vector<std::pair<TypeEquipment, int>> redressed;
  data->onEquipChanged.Subscribe([&](TypeEquipment type, int id) { redressed.push_back({type, id}); });

  Click(Item(TypeEquipment::SKIN, 2), B::USE);
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::SKIN), 2);
  EXPECT_EQ(shop->preview().skin, 2);
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKIN, 2)), (std::vector<B>{B::REMOVE}));
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKIN, 0)), (std::vector<B>{B::USE}));  // the tab redrew

  // Taking off a hat or a skin leaves -1, while a skill falls back to skill 0.
  const struct {
    TypeEquipment kind;
    int id;
    int afterRemove;
  } cases[] = {{TypeEquipment::HAT, 1, -1}, {TypeEquipment::SKIN, 2, -1}, {TypeEquipment::SKILL, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(TypeEquipmentName(c.kind));
    Click(Item(c.kind, c.id), B::USE);
    Click(Item(c.kind, c.id), B::REMOVE);
    EXPECT_EQ(data->GetIdEquipSkin(c.kind), c.afterRemove);
    EXPECT_EQ(Buttons(Item(c.kind, c.id)), (std::vector<B>{B::USE}));
  }
  // The equipped skin is -1 by now, yet the preview still shows a body, skin 0.
  EXPECT_EQ(shop->preview().skin, 0);
  // Skill 0 is worn again after its replacement came off; skin 0 is owned but not equipped.
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKILL, 0)), (std::vector<B>{B::REMOVE}));
  EXPECT_EQ(Buttons(Item(TypeEquipment::SKIN, 0)), (std::vector<B>{B::USE}));
  // One use before the loop and a use and a removal in each of three cases: 1 + 3 * 2 = 7. Skin 2
  // is already worn when its case uses it again, and that counts as well.
  EXPECT_EQ(redressed.size(), 7u);  // every equip and removal went through the store
}

TEST_F(ShopTest, PetsPreviewWhenViewedAndWhenWornAndNoneAfterRemoval) {
  // Pet 0 is equipped from the start but not owned; it has to be unlocked before it can offer
  // REMOVE.
  data->SetUnlockSkin(TypeEquipment::PET, 0);
  shop->Init();
  EXPECT_EQ(shop->preview().pet, 0);  // the equipped pet shows when the shop opens
  Click(Item(TypeEquipment::PET, 0), B::REMOVE);
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::PET), -1);
  EXPECT_EQ(shop->preview().pet, -1);
  // Viewing shows the pet on the preview again although it was just taken off.
  Item(TypeEquipment::PET, 0).OnClickBtnView();
  EXPECT_EQ(shop->preview().pet, 0);
  Item(TypeEquipment::HAT, 1).OnClickBtnView();  // a hat changes neither skin nor pet
  EXPECT_EQ(shop->preview().skin, 0);
  Item(TypeEquipment::SKIN, 2).OnClickBtnView();
  EXPECT_EQ(shop->preview().skin, 2);
}

TEST_F(ShopTest, SpinClosesTheShopAndAsksForTheWheel) {
  int backs = 0, wheels = 0;
  shop->OnBack.Subscribe([&] { ++backs; });
  shop->OnOpenLuckyWheel.Subscribe([&] { ++wheels; });
  Click(Item(TypeEquipment::HAT, 3), B::SPIN);
  EXPECT_FALSE(shop->IsShown());
  // The shop has to report both that it closed and that the wheel is wanted, once each.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(wheels, 1);
  Item(TypeEquipment::HAT, 0).OnClickBtnBehaviour(7);  // past the last button: nothing
  EXPECT_EQ(backs, 1);
}

TEST_F(ShopTest, VideosCountTowardsTheItemUnlockItAtTheNumberAndGoOnCounting) {
  VideosReady();
  ItemSkinShop& hat = Item(TypeEquipment::HAT, 1);
  // The hat takes two videos. The third click comes after the unlock, when the button is no longer
  // shown, and its video is still counted.
  for (int video = 1; video <= 3; ++video) {
    SCOPED_TRACE(video);
    Click(hat, B::UNLOCK_BY_VIDEO);
    EXPECT_TRUE(shop->IsWaitingForVideo());
    ASSERT_TRUE(RunUntil([&] { return data->GetNumberWatchVideoSkin(TypeEquipment::HAT, 1) == video; }, 10, Tick()));
    EXPECT_FALSE(shop->IsWaitingForVideo());
    // Waits for the next video to load, so that each round starts with one ready and does not
    // depend on the shop's retries.
    ASSERT_TRUE(RunUntil([&] { return services->ads().IsRewardedReady(); }, 5, Tick()));
  }
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 1));
  EXPECT_EQ(Buttons(hat), (std::vector<B>{B::USE}));
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ShopTest, ASkillsVideoIsCountedUnderTheSkillThoughAskedAsAPetVideo) {
  VideosReady();
  Click(Item(TypeEquipment::SKILL, 2), B::UNLOCK_BY_VIDEO);
  // The placement can be read only while the video is on screen, so the test stops here before
  // letting it finish.
  ASSERT_TRUE(RunUntil([&] { return services->adScreen().IsShowing(); }, 2, Tick()));
  EXPECT_EQ(services->adScreen().Showing()->placement, Helper::video_shop_pet);
  ASSERT_TRUE(RunUntil([&] { return data->GetNumberWatchVideoSkin(TypeEquipment::SKILL, 2) == 1; }, 5, Tick()));
  // Pet 2 shares the id and the placement but must not get the count.
  EXPECT_EQ(data->GetNumberWatchVideoSkin(TypeEquipment::PET, 2), 0);
  EXPECT_EQ(Item(TypeEquipment::SKILL, 2).progressText(), "Get 1/3");
}

// Both failures must end in one message, no reward and a shop that no longer waits. Without a
// network the message comes almost at once; without a video it comes between 1.9 s and 2.15 s.
TEST_F(ShopTest, AFailedVideoTellsThePlayerAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* message;
    float silentFor;  // no message before this
  } cases[] = {{"no internet", [this] { NoNetwork(); }, "No Internet!", 0},
               {"no video", [this] { NoAds(); }, "No Video!", 1.9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    messages.clear();
    // The list of sent events keeps growing, so the size before the click marks where this case's
    // own events begin.
    const size_t before = Analytics::SentEvents().size();
    Click(Item(TypeEquipment::HAT, 1), B::UNLOCK_BY_VIDEO);
    RunFor(c.silentFor, Tick());
    // Holds for the first case too, where silentFor is 0: the click itself sends no message, a
    // later frame does.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(RunUntil([&] { return !messages.empty(); }, 0.25f, Tick()));
    EXPECT_EQ(messages, (std::vector<std::string>{c.message}));
    EXPECT_FALSE(shop->IsWaitingForVideo());
    // Retries ask quietly; only the outcome is logged, once.
    const std::vector<std::string> logged(Analytics::SentEvents().begin() + static_cast<long>(before),
                                          Analytics::SentEvents().end());
    EXPECT_EQ(logged.size(), 2u);
    RunFor(3, Tick());  // and no reward comes late
    EXPECT_EQ(data->GetNumberWatchVideoSkin(TypeEquipment::HAT, 1), 0);
    EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 1));
    // Undoes this case's failure, so that the next one fails for its own reason only.
    settings() = FastSettings();
  }
}

TEST_F(ShopTest, AVideoThatLoadsWhileTheShopWaitsIsPickedUpByTheNextRetry) {
  Click(Item(TypeEquipment::HAT, 1), B::UNLOCK_BY_VIDEO);  // the ads have not even started
  RunFor(0.6f, Tick());
  ads->Init();  // a video is ready half a second later; the retry at 1.5 s finds it
  // Counted from the click, 0.6 s have passed, the video is ready at about 1.1 s and the retry
  // comes at 1.5 s. One more second reaches 1.6 s, just enough to see it.
  EXPECT_TRUE(RunUntil([&] { return services->adScreen().IsShowing(); }, 1.0f, Tick()));
  ASSERT_TRUE(RunUntil([&] { return data->GetNumberWatchVideoSkin(TypeEquipment::HAT, 1) == 1; }, 3, Tick()));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ShopTest, AnItemDestroyedBeforeItsVideoEndsTakesNoReward) {
  VideosReady();
  Click(Item(TypeEquipment::HAT, 1), B::UNLOCK_BY_VIDEO);
  ASSERT_TRUE(RunUntil([&] { return services->adScreen().IsShowing(); }, 2, Tick()));
  // The video is still playing, and its end will be reported when the item that asked for it is
  // gone.
  shop.reset();
  // Runs without Tick(), since there is no shop left to update.
  RunFor(2);
  EXPECT_EQ(data->GetNumberWatchVideoSkin(TypeEquipment::HAT, 1), 0);
}

// The purchase is one transaction: a game killed after the gold went out (here right when the
// top bar is told of the new balance, before the item is owned) keeps its gold.
TEST_F(ShopTest, AGameKilledInTheMiddleOfAPurchaseKeepsItsGoldAndOwnsNothing) {
  const std::filesystem::path file = dir / "prefs.db";
  engine::Prefs::Open(file);
  profile->AddGold(500, "test");
  // Closed before the fork so that the child does not inherit an open database; each process opens
  // the file for itself.
  engine::Prefs::Close();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    engine::Prefs::Open(file);
    // SIGKILL cannot be caught, so nothing gets a chance to tidy up or finish writing, as when the
    // system kills the game.
    data->actionUITop.Subscribe([](TypeItem) { std::raise(SIGKILL); });
    Click(Item(TypeEquipment::HAT, 0), B::UNLOCK_BY_COIN);
    // Reached only if the kill did not happen. The child then leaves without running the rest of
    // the tests, and the WIFSIGNALED check in the parent fails.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Reads what really reached the file. The hat costs 150, so 350 here would mean that the payment
  // was saved without the item.
  engine::Prefs::Open(file);
  EXPECT_EQ(profile->GetGold(), 500);
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 0));
}

}  // namespace

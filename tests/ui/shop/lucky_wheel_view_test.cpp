// The lucky wheel as the player meets it: the pieces show their prizes, a spin turns the wheel
// and stops it with the drawn piece under the pointer, the prizes stay upright on the way, and
// the free spin then waits its seven hours.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/economy_views_fixture.h"
#include "ui/shop/item_pictures.h"
#include "ui/shop/lucky_wheel_view.h"

namespace {

using hh::LuckyWheel;
using hh::LuckyWheelView;
using hh::StoreScreen;
using hh::TypeEquipment;

struct WheelViewTest : economy_views_test::EconomyViewsTest {
  LuckyWheelView& view = ViewOf<LuckyWheelView>(StoreScreen::LuckyWheel);

  engine::Vector2 CentreOf(const engine::GameObject& object) {
    return engine::ui::RectOf(const_cast<engine::GameObject&>(object)).ScreenCenter();
  }
  // The direction of piece `i`'s prize from the wheel's centre, in degrees clockwise from up.
  float PrizeBearing(int i) {
    const engine::Vector2 d = CentreOf(*view.pieces[static_cast<size_t>(i)].prize) - CentreOf(*view.wheel);
    return std::fmod(glm::degrees(std::atan2(d.x, d.y)) + 360.0f, 360.0f);
  }
  // A square turned by any angle but a right one covers a wider box on the screen.
  bool Upright(int i) {
    const engine::ui::UiRect r = engine::ui::RectOf(*view.pieces[static_cast<size_t>(i)].prize).ScreenRect();
    return std::abs(r.width - r.height) < 1 && r.width < 121;
  }
};

TEST_F(WheelViewTest, EachPieceShowsItsPrizeAndAnItemAlreadyOwnedShowsItsGold) {
  Open(StoreScreen::LuckyWheel);
  const auto& piece = [&](int i) -> LuckyWheelView::Piece& { return view.pieces[static_cast<size_t>(i)]; };
  EXPECT_EQ(piece(2).icon->sprite, hh::pictures::COIN);
  EXPECT_EQ(piece(2).amount->text, "100");
  EXPECT_EQ(piece(6).icon->sprite, hh::item_pictures::COINS);  // five times 50
  EXPECT_EQ(piece(6).amount->text, "250");
  EXPECT_EQ(piece(1).icon->sprite, hh::item_pictures::Name(TypeEquipment::HAT, 3));
  EXPECT_EQ(piece(1).amount->text, "");
  EXPECT_EQ(piece(5).icon->sprite, hh::item_pictures::NO_ADS);

  inject.TapKey(engine::Key::Escape);  // back: the frame and the wheel close
  Frames(2);
  ASSERT_FALSE(economy().luckyWheel.IsShown());
  data().SetUnlockSkin(TypeEquipment::HAT, 3);
  Seconds(0.3f);
  Open(StoreScreen::LuckyWheel);
  EXPECT_EQ(piece(1).icon->sprite, hh::pictures::COIN);
  EXPECT_EQ(piece(1).amount->text, "100");
}

TEST_F(WheelViewTest, AFreeSpinTurnsTheWheelUntilTheDrawnPieceStopsUnderThePointer) {
  Open(StoreScreen::LuckyWheel);
  for (int i = 0; i < LuckyWheel::NUMBER_PIECE_OF_WHEEL; ++i) EXPECT_NEAR(PrizeBearing(i), 45.0f * i, 1) << i;
  for (uint32_t seed : {1u, 7u, 12u}) {
    engine::Random::InitState(seed);
    data().SetFreeSpin(true);
    economy().luckyWheel.Init();
    Frames(1);
    Enter(view.freeSpin);
    const int slot = economy().luckyWheel.slotWheel();
    Seconds(LuckyWheel::TIME_ROTATE / 2);
    ASSERT_TRUE(economy().luckyWheel.IsRotating());
    for (int i = 0; i < LuckyWheel::NUMBER_PIECE_OF_WHEEL; ++i) EXPECT_TRUE(Upright(i)) << i;
    Seconds(LuckyWheel::TIME_ROTATE / 2 + 0.2f);
    ASSERT_FALSE(economy().luckyWheel.IsRotating());
    const float bearing = PrizeBearing(slot);
    EXPECT_LT(std::min(bearing, 360 - bearing), 1.0f) << "seed " << seed << " slot " << slot;
    if (economy().popupReward.IsShown()) economy().popupReward.OnClickClaim();  // its frame closes after it
    Seconds(0.3f);
  }
}

TEST_F(WheelViewTest, TheFreeSpinThenWaitsAndItsButtonSaysHowLong) {
  Open(StoreScreen::LuckyWheel);
  ASSERT_TRUE(view.freeSpin->interactable());
  EXPECT_EQ(Caption(view.freeSpin), "FREE SPIN");
  Click(view.freeSpin);
  Seconds(LuckyWheel::TIME_ROTATE + 1.2f);
  EXPECT_FALSE(view.freeSpin->interactable());
  EXPECT_EQ(Caption(view.freeSpin), "06H 59M");
  EXPECT_EQ(view.spinsTaken->text, "1 SPINS");
  EXPECT_NEAR(view.trackFill->fillAmount, 1.0f / LuckyWheel::TRACK_LENGTH, 1e-4f);
}

}  // namespace

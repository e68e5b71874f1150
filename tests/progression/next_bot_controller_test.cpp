// A nextbot's picture flies off and fades when it dies, and is back when it is renewed.

#include "characters/next_bot_controller.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/figure_model.h"
#include "progression/cosmetics_world.h"
#include "progression/economy_tables.h"

using namespace hh;
using economy_test::CosmeticsWorld;

namespace {

// Holds one monster whose visible body is a flat picture made of several strokes. strength() runs
// from 0, whole, to 1, faded out.
class NextBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<CosmeticsWorld>();
    bot = &world->Ready(Role::Kira, false, {0, 0, 0});
    nextBot = &bot->gameObject().AddComponent<NextBotController>();
    // The number is set before the first frame runs, because the picture is built from it during
    // that frame.
    nextBot->imageId = 1;
    world->Frames(1);
    ASSERT_NE(nextBot->image(), nullptr);
  }
  void TearDown() override {
    // Destroys the world while the store is still open; left to the fixture's own destruction it
    // would go only after this function.
    world.reset();
    engine::Prefs::Close();
  }

  engine::Vector3 PictureAt() const { return nextBot->image()->transform().position(); }
  // Collects the alpha of each stroke under the picture, which is where a fade can be seen.
  std::vector<float> Alphas() const {
    std::vector<engine::Billboard*> strokes;
    nextBot->image()->GetComponentsInChildren(strokes, true);
    std::vector<float> alphas;
    for (engine::Billboard* s : strokes) alphas.push_back(s->color.w);
    return alphas;
  }

  std::unique_ptr<CosmeticsWorld> world;
  Character* bot = nullptr;
  NextBotController* nextBot = nullptr;
};

TEST_F(NextBotTest, ThePictureIsTheNextbotsBodyDrawnFromItsStrokes) {
  // The index matches the imageId of 1 given in SetUp.
  const NextBotImage& picture = EconomyTables::Shared().nextBotData.images[1];
  EXPECT_EQ(Alphas().size(), picture.strokes.size());
  // While the monster lives, physics must not move the picture; dying hands it over to physics, as
  // the next test shows.
  EXPECT_TRUE(nextBot->imageRb()->isKinematic());
  std::vector<engine::FigureModel*> bodies;
  bot->gameObject().GetComponentsInChildren(bodies, true);
  for (engine::FigureModel* body : bodies) EXPECT_TRUE(body->shadowsOnly);  // only its shadow shows
}

TEST_F(NextBotTest, KilledItFliesAwayFromTheKillerAndFadesOut) {
  Character& killer = world->Ready(Role::Human, false, {0, 0, 4});
  const engine::Vector3 before = PictureAt();
  ASSERT_TRUE(bot->Die(&killer));
  EXPECT_FALSE(nextBot->imageRb()->isKinematic());
  // Samples the fade about midway. The wide bounds allow for frame steps, while after 0.4 + 0.6 =
  // 1 second the fade must have ended at exactly 1.
  world->Seconds(0.4f);
  EXPECT_GT(nextBot->strength(), 0.3f);
  EXPECT_LT(nextBot->strength(), 0.7f);
  world->Seconds(0.6f);
  EXPECT_EQ(nextBot->strength(), 1);
  for (float alpha : Alphas()) EXPECT_EQ(alpha, 0);
  const engine::Vector3 moved = PictureAt() - before;
  // The killer is four units away on +z, so a push away from it shows as negative z with hardly
  // any x.
  EXPECT_LT(moved.z, -0.5f);  // the killer stands at +z
  EXPECT_LT(std::abs(moved.x), 0.3f);
}

TEST_F(NextBotTest, KilledWithNoKillerItOnlyDropsAndFades) {
  const engine::Vector3 before = PictureAt();
  ASSERT_TRUE(bot->Die(nullptr));
  world->Seconds(1);
  EXPECT_EQ(nextBot->strength(), 1);
  const engine::Vector3 moved = PictureAt() - before;
  // Height is left out of the sum, because falling is expected; only sideways movement would mean
  // a push from nowhere.
  EXPECT_LT(std::abs(moved.x) + std::abs(moved.z), 0.3f);
}

TEST_F(NextBotTest, RenewedThePictureIsBackInPlaceAndWhole) {
  const std::vector<float> whole = Alphas();
  Character& killer = world->Ready(Role::Human, false, {3, 0, 0});
  bot->Die(&killer);
  world->Seconds(0.5f);  // renewed halfway through the fade: the fade must not finish later
  bot->Renew(true);
  // Long enough for a whole fade. If Renew left the old one running, it would end within this time
  // and strength would be 1 again.
  world->Seconds(1);
  EXPECT_TRUE(nextBot->imageRb()->isKinematic());
  // Zero relative to its parent: the picture has returned to the monster after flying loose.
  EXPECT_EQ(nextBot->image()->transform().localPosition(), engine::Vector3(0));
  EXPECT_EQ(nextBot->strength(), 0);
  EXPECT_EQ(Alphas(), whole);
}

TEST_F(NextBotTest, AnotherCharactersDeathLeavesThePictureAlone) {
  Character& other = world->Ready(Role::Human, false, {3, 0, 0});
  // The monster is the killer here, so a picture that reacted to any death it was involved in
  // would be caught as well.
  other.Die(bot);
  world->Seconds(1);
  EXPECT_TRUE(nextBot->imageRb()->isKinematic());
  EXPECT_EQ(nextBot->strength(), 0);
}

// Builds its own world because the fixture's SetUp insists that a picture exists.
TEST(NextBotPicture, APictureTheDataLacksIsReportedAndLeavesTheBodyAsItIs) {
  CosmeticsWorld world;
  engine::LogCapture log;
  Character& bot = world.Ready(Role::Kira, false);
  auto& nextBot = bot.gameObject().AddComponent<NextBotController>();
  nextBot.imageId = 999;
  world.Frames(1);
  EXPECT_EQ(nextBot.image(), nullptr);
  EXPECT_TRUE(log.Contains("no nextbot picture 999"));
  // Death must still work with no picture to throw, and the following frames give any late
  // reaction to it a chance to run.
  EXPECT_TRUE(bot.Die(nullptr));  // dies like any monster
  world.Frames(2);
  engine::Prefs::Close();
}

}  // namespace

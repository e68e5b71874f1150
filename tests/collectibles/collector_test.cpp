// What a collector keeps: stacks of equal resources, the rules of a full stack, expiry noticed
// when read, and the totals the rest of the game reads.

#include <gtest/gtest.h>

#include "collectibles/collector.h"
#include "collectibles/resource_processors.h"
#include "collectible_world.h"

namespace {

using hh::CollectibleResource;
using hh::CollectibleType;

// Feeds resources to one character's collector at chosen moments and reads back its stacks and
// totals. Resources are written as type, amount, seconds and stack size, where -1 seconds means
// permanent. At moves the clock to a time counted from the start of the test, so calls within a
// test must go forward. Totals are read after such a jump with no other call in between, which
// shows that reading alone notices expiry.
class CollectorTest : public ::testing::Test {
 protected:
  // Makes a new character on every call, so a test keeps the returned reference and does not call
  // again.
  hh::Collector& Human() { return *world.Make(hh::Role::Human).collector; }
  // Advances by the difference only: after At(2), At(7.1) runs 5.1 s more.
  void At(float seconds) { world.Seconds(seconds - world.Now() + start); }

  collectible_test::CollectibleWorld world;
  // Initialised from the world, so it has to be declared after it.
  float start = world.Now();
};

TEST_F(CollectorTest, AFullStackTakesOnlyAResourceThatOutlastsItsNewest) {
  hh::Collector& c = Human();
  const CollectibleResource fiveSeconds(CollectibleType::Speed, 2, 5, 1);
  EXPECT_TRUE(c.AddResource(fiveSeconds));
  At(2);
  // Taken at 2 s, it would end at 7, while the one held ends at 5.
  EXPECT_TRUE(c.AddResource(fiveSeconds)) << "the second lasts longer: it replaces the first";
  ASSERT_EQ(c.GetProcessors(fiveSeconds).size(), 1u);
  EXPECT_NEAR(c.GetProcessors(fiveSeconds).back()->timeCollected(), start + 2, 1e-3f);
  // From 2 s this one would end at 5, before the 7 of the one held, so it loses even though the
  // amounts are equal.
  EXPECT_FALSE(c.AddResource({CollectibleType::Speed, 2, 3, 1})) << "a shorter one of the same stack is refused";
  At(7.1f);
  EXPECT_TRUE(c.AddResource({CollectibleType::Speed, 2, 1, 1})) << "an expired top makes room for anything";
}

// Even 1000 seconds do not outlast a resource without an end, so the stack of one stays as it is.
TEST_F(CollectorTest, APermanentResourceInAFullStackIsNeverReplaced) {
  hh::Collector& c = Human();
  EXPECT_TRUE(c.AddResource({CollectibleType::Speed, 1, -1, 1}));
  EXPECT_FALSE(c.AddResource({CollectibleType::Speed, 1, 1000, 1}));
}

TEST_F(CollectorTest, EqualPickupsCountUntilTheNewestExpiresThenNoneAtOnce) {
  hh::Collector& c = Human();
  for (float t : {0.0f, 1.0f, 2.0f}) {
    At(t);
    // A stack size of 0 sets no limit here: all three pickups are kept, and 3 x 2 gives the total
    // of 6.
    c.AddResource({CollectibleType::Speed, 2, 5, 0});
  }
  At(6.9f);
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Speed), 6) << "the oldest ran out at 5 s but the stack lives on";
  // The newest was taken at 2 s and ends at 7, and the whole stack ends with it. The total drops
  // from 6 to 0 without passing through 4 or 2.
  At(7.1f);
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Speed), 0);
}

TEST_F(CollectorTest, ResourcesOfOneTypeButOtherAmountsKeepTheirOwnStacksAndAddUp) {
  hh::Collector& c = Human();
  c.AddResource({CollectibleType::Speed, 2, 5, 1});
  c.AddResource({CollectibleType::Speed, 3, 5, 1});
  c.AddResource({CollectibleType::ReduceDetectRange, 4, 5, 1});
  // 2 + 3: a different amount makes a different stack, so a limit of one does not make the second
  // push out the first.
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Speed), 5);
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::ReduceDetectRange), 4);
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Gold), 0);
}

TEST_F(CollectorTest, RemovingAndResetting) {
  hh::Collector& c = Human();
  const CollectibleResource speed(CollectibleType::Speed, 2, 5, 0);
  EXPECT_FALSE(c.RemoveResource(speed)) << "never held";
  c.AddResource(speed);
  c.AddResource(speed);
  // Two equal resources are held, yet one removal brings the total to zero, so the whole stack
  // goes.
  EXPECT_TRUE(c.RemoveResource(speed));
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Speed), 0);
  c.AddResource(speed);
  // A permanent resource is included because it could never leave by expiry; only Reset can
  // account for the zero below.
  c.AddResource({CollectibleType::ReduceDetectRange, 1, -1, 0});
  c.Reset();
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::Speed), 0);
  EXPECT_FLOAT_EQ(c.GetResource(CollectibleType::ReduceDetectRange), 0);
  EXPECT_TRUE(c.GetProcessors(speed).empty());
}

TEST_F(CollectorTest, TheSpeedResourceIsTheCharactersSpeedBonusWhileItLasts) {
  hh::Character& human = world.Make(hh::Role::Human);
  const float base = human.Speed();
  human.collector->AddResource({CollectibleType::Speed, 4, 8, 1});
  EXPECT_FLOAT_EQ(human.Speed(), base + 4);
  // Just past the 8 s. The speed is back at its base with no call to remove the bonus.
  At(8.1f);
  EXPECT_FLOAT_EQ(human.Speed(), base);
}

}  // namespace

// The strip weapon: its size grows with the holder, its rays (the left edge and the fan ending on
// the far half-circle), and its fixed damage that only a Kira takes.

#include <gtest/gtest.h>

#include "characters/health.h"
#include "weapon_world.h"
#include "weapons/rectangle_fov_weapon.h"

namespace {

using hh::Character;
using hh::RectangleFOVWeapon;
using hh::Role;
using weapon_test::WeaponWorld;

// Checks the strip weapon first as pure geometry and then on live characters. The ray test
// compares start and end points computed from an index and a size alone. The fixture tests mount a
// strip on a holder, then check how its size follows the holder's state and how much health its
// attack takes.
TEST(RectangleRaysTest, TheLeftEdgeThenAFanEndingOnTheFarHalfCircle) {
  // Width, then length: the strip spans x from -1 to 1 and its far half-circle is centred at (0,
  // 4) with radius 1.
  const engine::Vector2 size{2, 4};
  struct Case {
    int k;
    engine::Vector3 from, to;
  };
  // One seventh of the half-circle, about 25.7 degrees, in radians.
  const float step = 180.0f / 7 * engine::kDeg2Rad;
  // Starts move right by 2 / 7 per ray, from -1 up to 1 at ray 7. Ends go round the half-circle
  // from the left: ray 1 at 180 degrees, ray 2 one step less, ray 7 at 180 - 6 * 25.7 = 25.7. Rays
  // 0 and 1 share an end point.
  const Case cases[] = {
      {0, {-1, 0, 0}, {-1, 0, 4}},
      {1, {-1 + 2.0f / 7, 0, 0}, {-1, 0, 4}},
      {2, {-1 + 4.0f / 7, 0, 0}, {std::cos(3.14159265f - step), 0, 4 + std::sin(3.14159265f - step)}},
      {7, {1, 0, 0}, {std::cos(step), 0, 4 + std::sin(step)}},
  };
  for (const Case& c : cases) {
    engine::Vector3 from, to;
    RectangleFOVWeapon::RayPoints(c.k, size, from, to);
    EXPECT_NEAR(engine::Distance(from, c.from), 0, 1e-4f) << "start of ray " << c.k;
    EXPECT_NEAR(engine::Distance(to, c.to), 0, 1e-4f) << "end of ray " << c.k;
  }
}

class RectangleWeaponTest : public ::testing::Test {
 protected:
  RectangleFOVWeapon& Strip(Character& holder) {
    engine::GameObject& object = world.engine.CreateGameObject("Strip", &holder.transform());
    auto& strip = object.AddComponent<RectangleFOVWeapon>();
    // The strip looks up its role data once frames run, so this frame has to pass before callers
    // read dataRole.
    world.Frames(1);
    return strip;
  }
  WeaponWorld world;
};

TEST_F(RectangleWeaponTest, ItsSizeGrowsWithTheHolderAndReachesFartherForThePlayer) {
  Character& human = world.Make(Role::Human);
  RectangleFOVWeapon& strip = Strip(human);
  ASSERT_NE(strip.dataRole, nullptr);
  const engine::Vector2 base = strip.dataRole->size;
  EXPECT_EQ(strip.Size(), base);
  human.ScaleRatio = 2;
  EXPECT_EQ(strip.Size(), base * 2.0f);
  // Back to normal scale, so the next check shows the player's bonus alone: two more in length,
  // none in width.
  human.ScaleRatio = 1;
  human.SetIsPlayer(true);
  EXPECT_EQ(strip.Size(), base + engine::Vector2(0, 2));
}

TEST_F(RectangleWeaponTest, OnlyAKiraTakesItsDamage) {
  Character& human = world.Make(Role::Human);
  RectangleFOVWeapon& strip = Strip(human);
  Character& kira = world.Make(Role::Kira, {0, 0, 1.5f});
  world.Frames(1);
  strip.Draw();
  // Makes sure the Kira was found, so that the damage check below cannot fail merely for want of a
  // target.
  ASSERT_EQ(strip.results.Characters.size(), 1u);
  strip.OnAttackFrame();
  EXPECT_FLOAT_EQ(kira.GetHealth().MaxHealth - kira.GetHealth().CurrentHealth(), RectangleFOVWeapon::KIRA_DAMAGE);

  Character& rixa = world.Make(Role::Rixa, {3, 0, 0});
  RectangleFOVWeapon& other = Strip(rixa);
  EXPECT_EQ(other.dataRole, nullptr) << "a role without strip data fails to arm";
}

}  // namespace

/*
 * Checks how killer roles are drawn from a shared bag: display level and scene together choose its
 * mix, each draw takes one role out, and an emptied bag is filled again for the next draw. The bag
 * is static state of EnumUti that outlives a test, so the fixture resets it before and after each
 * one and seeds the random generator. Draws are mostly compared after sorting, because the mix is
 * fixed while the order is random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/enum_uti.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "progression/player_data_manager.h"

using namespace hh;

namespace {

class EnumUtiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(1234);
    EnumUti::ResetKillerRole();
  }
  void TearDown() override { EnumUti::ResetKillerRole(); }

  // Asking for more roles than one bag holds runs on into the next bag, which the refill tests
  // rely on.
  static std::vector<Role> Draw(int count, int displayLevel, int scene) {
    std::vector<Role> roles;
    for (int i = 0; i < count; ++i) roles.push_back(EnumUti::RandomKillerRole(displayLevel, scene));
    return roles;
  }
  static std::vector<Role> Sorted(std::vector<Role> roles) {
    std::sort(roles.begin(), roles.end());
    return roles;
  }
};

TEST(EnumUti, SidesFollowTheRole) {
  struct Case {
    Role role;
    bool human;
  };
  for (const Case& c : {Case{Role::Human, true}, Case{Role::GiantCamera, true}, Case{Role::Kira, false},
                        Case{Role::Vora, false}, Case{Role::Rixa, false}, Case{Role::Fyra, false},
                        Case{Role::GiantToilet, false}}) {
    EXPECT_EQ(EnumUti::IsHuman(c.role), c.human) << RoleName(c.role);
    EXPECT_FALSE(EnumUti::IsGunner(c.role));
  }
  EXPECT_EQ(EnumUti::RandomHumanRole(), Role::Human);
}

TEST_F(EnumUtiTest, FirstLevelRefillsWithKiraEveryDraw) {
  EXPECT_EQ(Draw(2, 1, 1), (std::vector<Role>{Role::Kira, Role::Kira}));
}

TEST_F(EnumUtiTest, OneBagHoldsTheMixOfTheLevel) {
  using enum Role;
  struct Case {
    int displayLevel, scene;
    std::vector<Role> bag;
  };
  // Neither number decides alone: scene 8 gives two roles at display level 4 but six at level 7,
  // and display level 5 trades one Kira for a Fyra between scenes 7 and 3.
  const std::vector<Case> cases = {
      {1, 1, {Kira}},
      {3, 5, {Kira}},
      {2, 1, {Kira, Rixa}},
      {4, 8, {Kira, Rixa}},
      {7, 8, {Kira, Kira, Kira, Kira, Vora, Rixa}},
      {5, 7, {Kira, Kira, Kira, Kira, Vora, Rixa}},
      {5, 3, {Kira, Kira, Kira, Vora, Rixa, Fyra}},
      {12, 9, {Kira, Kira, Kira, Vora, Rixa, Fyra}},
  };
  for (const Case& c : cases) {
    EnumUti::ResetKillerRole();
    EXPECT_EQ(Sorted(Draw(static_cast<int>(c.bag.size()), c.displayLevel, c.scene)), Sorted(c.bag))
        << "display level " << c.displayLevel << ", scene " << c.scene;
  }
}

TEST_F(EnumUtiTest, EmptiedBagRefillsForTheNextDraws) {
  const std::vector<Role> twoBags = Draw(12, 7, 8);
  const std::vector<Role> first(twoBags.begin(), twoBags.begin() + 6);
  const std::vector<Role> second(twoBags.begin() + 6, twoBags.end());
  EXPECT_EQ(Sorted(first), Sorted(second));
  EXPECT_EQ(std::count(twoBags.begin(), twoBags.end(), Role::Fyra), 0);
}

TEST_F(EnumUtiTest, BagKeepsItsMixUntilReset) {
  const Role drawn = EnumUti::RandomKillerRole(5, 3);
  // The player levelled down to 1 meanwhile: the draws still come from the old bag ...
  std::vector<Role> rest = Draw(5, 1, 1);
  rest.push_back(drawn);
  EXPECT_EQ(Sorted(rest), Sorted({Role::Rixa, Role::Fyra, Role::Kira, Role::Kira, Role::Kira, Role::Vora}));
  // ... until a match starts with a fresh one.
  EnumUti::RandomKillerRole(5, 3);
  // One draw leaves five level 5 roles in the bag; without the reset the three draws below would
  // come from those.
  EnumUti::ResetKillerRole();
  EXPECT_EQ(Draw(3, 1, 1), (std::vector<Role>{Role::Kira, Role::Kira, Role::Kira}));
}

TEST_F(EnumUtiTest, DrawWithoutArgumentsReadsThePlayersLevelRecord) {
  engine::Engine engine;
  engine::Prefs::OpenInMemory();
  auto& data = engine.CreateGameObject("PlayerData").AddComponent<PlayerDataManager>();
  DataLevel record;
  record.displayLevel = 7;
  // The draw without arguments must give the same mix as the explicit pair 7 and 8: four Kira, one
  // Vora, one Rixa.
  record.level = 8;
  data.SetDataLevel(record);
  std::vector<Role> roles;
  for (int i = 0; i < 6; ++i) roles.push_back(EnumUti::RandomKillerRole());
  EXPECT_EQ(Sorted(roles), Sorted({Role::Rixa, Role::Kira, Role::Kira, Role::Kira, Role::Vora, Role::Kira}));
  engine::Prefs::Close();
}

}  // namespace

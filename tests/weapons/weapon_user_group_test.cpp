// The role-choice shuffle bag: every model once before any repeats, and the bag carries on
// between calls.

#include <set>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/template.h"
#include "weapons/weapon_user_group.h"

namespace {

// Checks the order in which a group hands out templates and how it reads them from JSON. A group
// stores pointers to templates, so the tests compare addresses and keep the templates alive longer
// than the group.
TEST(WeaponUserGroupTest, AnEmptyGroupHandsOutNothing) {
  hh::WeaponUserGroup group;
  EXPECT_EQ(group.GetRandomWeaponUser(), nullptr);
}

TEST(WeaponUserGroupTest, OneTemplateIsReturnedEveryTime) {
  const engine::Template only("only", [](engine::GameObject&) {});
  hh::WeaponUserGroup group;
  group.WeaponUsers = {&only};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(group.GetRandomWeaponUser(), &only);
}

TEST(WeaponUserGroupTest, EachRoundHandsOutEveryTemplateOnce) {
  const engine::Template a("a", [](engine::GameObject&) {}), b("b", [](engine::GameObject&) {}),
      c("c", [](engine::GameObject&) {});
  // Several seeds make a lucky pass unlikely: three independent picks from three templates are all
  // different in only 6 of 27 cases.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    // Lives across the three rounds, so each later round also checks that the bag refills properly
    // after running out.
    hh::WeaponUserGroup group;
    group.WeaponUsers = {&a, &b, &c};
    for (int round = 0; round < 3; ++round) {
      std::set<const engine::Template*> seen;
      for (int i = 0; i < 3; ++i) seen.insert(group.GetRandomWeaponUser());
      // The set drops repeats, so drawing a, a, b would leave 2 instead of 3.
      EXPECT_EQ(seen.size(), 3u) << "seed " << seed << " round " << round;
    }
  }
}

TEST(WeaponUserGroupTest, ReadsTemplatesByNameAndRejectsUnknownOnes) {
  engine::TemplateLibrary templates;
  templates.Register("weapon_a", [](engine::GameObject&) {});
  hh::WeaponUserGroup group;
  std::string error;
  ASSERT_TRUE(hh::WeaponUserGroup::FromJson({{"WeaponUsers", {"weapon_a"}}}, templates, group, error)) << error;
  EXPECT_EQ(group.WeaponUsers.size(), 1u);
  // One known name doesn't rescue the list: weapon_b was never registered, so the read fails and
  // names it.
  EXPECT_FALSE(hh::WeaponUserGroup::FromJson({{"WeaponUsers", {"weapon_a", "weapon_b"}}}, templates, group, error));
  EXPECT_NE(error.find("weapon_b"), std::string::npos);
  EXPECT_FALSE(hh::WeaponUserGroup::FromJson({{"WeaponUsers", 3}}, templates, group, error));
}

}  // namespace

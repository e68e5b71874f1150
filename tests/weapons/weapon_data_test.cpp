// Weapon records: what a record reads, what a broken one reports, and that every shipped weapon
// model builds into a working weapon with its record.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon.h"
#include "weapons/weapon_data.h"
#include "weapons/weapon_user.h"

namespace {

using nlohmann::json;

// Feeds in-memory records to WeaponDataFromJson, then looks up records and builds weapon models
// from the shipped content. A good record comes back as an object whose dynamic type follows its
// kind; a broken one comes back null with the reason in the error string. The tests that use
// shipped content set the content root before any lookup.
TEST(WeaponDataTest, ReadsEachKindAndKeepsDefaultsForWhatItOmits) {
  std::string error;
  auto fov = hh::WeaponDataFromJson(json{{"kind", "FOVWeaponData"}, {"RayCount", 3}, {"AutoAttack", false}}, "Claws", error);
  ASSERT_NE(fov, nullptr) << error;
  const auto* asFov = dynamic_cast<const hh::FOVWeaponData*>(fov.get());
  ASSERT_NE(asFov, nullptr);
  EXPECT_EQ(asFov->RayCount, 3);
  // The record gives neither FOVAngle nor FOVRange, so 60 and 6 here are the defaults of the type.
  EXPECT_FLOAT_EQ(asFov->FOVAngle, 60);
  EXPECT_FLOAT_EQ(asFov->FOVRange, 6);
  EXPECT_FALSE(asFov->AutoAttack);
  EXPECT_EQ(asFov->name, "Claws");

  auto range = hh::WeaponDataFromJson(json{{"kind", "RangeWeaponData"}, {"Magazine", 12}, {"Range", 40}}, "Gun", error);
  // Stops the test on a null or wrongly typed record, which the static_cast on the next line
  // depends on.
  ASSERT_NE(dynamic_cast<const hh::RangeWeaponData*>(range.get()), nullptr) << error;
  EXPECT_EQ(static_cast<const hh::RangeWeaponData&>(*range).Magazine, 12);

  // An empty object is still a valid record: without a kind it isn't a field-of-view one, and
  // AutoAttack stays true, which is why the first record sets it to false.
  auto plain = hh::WeaponDataFromJson(json::object(), "Plain", error);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<const hh::FOVWeaponData*>(plain.get()), nullptr);
  EXPECT_TRUE(plain->AutoAttack);
}

TEST(WeaponDataTest, RejectsBrokenRecordsNamingTheField) {
  struct Case {
    json record;
    const char* named;
  };
  // Each record is paired with text its error must contain: the unknown value for a bad kind,
  // otherwise the offending field. A RayCount of 0 is out of range, 2.5 is not whole, and the
  // number 1 does not pass as a boolean.
  const Case cases[] = {
      {json::array(), "object"},
      {json{{"kind", "Laser"}}, "Laser"},
      {json{{"Damage", "lots"}}, "Damage"},
      {json{{"kind", "FOVWeaponData"}, {"RayCount", 0}}, "RayCount"},
      {json{{"kind", "FOVWeaponData"}, {"RayCount", 2.5}}, "RayCount"},
      {json{{"kind", "RangeWeaponData"}, {"Magazine", 0}}, "Magazine"},
      {json{{"AutoAttack", 1}}, "AutoAttack"},
  };
  for (const Case& c : cases) {
    // Declared per case, so a message left by an earlier record can't satisfy the search below.
    std::string error;
    EXPECT_EQ(hh::WeaponDataFromJson(c.record, "Broken", error), nullptr) << c.record.dump();
    EXPECT_NE(error.find(c.named), std::string::npos) << c.record.dump() << ": " << error;
  }
}

TEST(WeaponDataTest, AMissingRecordIsNullNotACrash) {
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
  EXPECT_EQ(hh::WeaponDataLibrary::Find("NoSuchWeapon"), nullptr);
}

TEST(WeaponDataTest, EveryShippedWeaponModelBuildsAWeaponWithItsRecord) {
  engine::Engine engine;
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
  engine::RegisterContentTemplates(engine);
  int weapons = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HH_SOURCE_CONTENT_DIR) / "templates")) {
    const std::string name = entry.path().stem().string();
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    if (name.rfind("weapon_", 0) != 0) continue;
    const engine::Template* t = engine.templates().Find(name);
    ASSERT_NE(t, nullptr) << name;
    engine::GameObject& object = engine.Instantiate(*t);
    auto* weapon = object.GetComponent<hh::Weapon>();
    if (!weapon) continue;  // tracers, projectiles, the pickup
    ++weapons;
    EXPECT_NE(weapon->Data, nullptr) << name;
    // Asserted rather than expected, because the following lines dereference the user.
    ASSERT_NE(weapon->User(), nullptr) << name;
    EXPECT_FALSE(weapon->User()->WeaponName.empty()) << name;
    EXPECT_FALSE(weapon->User()->renderers.empty()) << name;
    if (dynamic_cast<hh::RaycastWeapon*>(weapon)) {
      auto* gun = dynamic_cast<hh::GunWeaponUser*>(weapon->User());
      ASSERT_NE(gun, nullptr) << name << ": a gun's model must be a gun model";
      EXPECT_NE(gun->arrow, nullptr) << name;
      EXPECT_NE(dynamic_cast<const hh::RangeWeaponData*>(weapon->Data), nullptr) << name;
    }
  }
  // Keeps the test from passing when the loop skips everything: a model that lost its Weapon
  // component would otherwise go unnoticed at the continue above.
  EXPECT_GE(weapons, 12);
}

}  // namespace

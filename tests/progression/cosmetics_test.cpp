// What the player wears in a match: skin, hat and pet from the store, re-dressed on every equip,
// kept through a role change; and what the computer humans wear.

#include <gtest/gtest.h>

#include "characters/pet_controller.h"
#include "engine/core/log.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"
#include "platform/scratch_dir.h"
#include "progression/cosmetics_world.h"
#include "progression/economy_tables.h"
#include "progression/mask_selector.h"
#include "progression/skin_changer.h"

using namespace hh;
using economy_test::CosmeticsWorld;

namespace {

// Each test builds a CosmeticsWorld, equips items through the player data store, readies
// characters and reads what they wear from the figure's colours, the mask selector and the pet
// controller. The world opens an in-memory store only if none is open, so a test that needs a file
// must open it before building the world. TearDown closes whichever store was used, after the
// test's local world is gone, so nothing equipped carries over into the next test.
class CosmeticsTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Prefs::Close(); }

  static engine::FigureModel& Body(Character& c) { return *c.gameObject().GetComponentInChildren<engine::FigureModel>(true); }
  static MaskSelector* Mask(Character& c) { return c.gameObject().GetComponentInChildren<MaskSelector>(true); }
  static int HatShown(Character& c) {
    MaskSelector* mask = Mask(c);
    // Having no selector and having a selector without a hat both read as -1, so tests can compare
    // one number.
    return mask && mask->mask() ? mask->shownIndex() : -1;
  }
  static int PetShown(Character& c) {
    PetController* pet = c.petController.Get();
    return pet ? pet->id : -1;
  }
  // Looks the id up unchecked, so it must lie within the shipped skin table.
  static const SkinLook& Look(int id) { return EconomyTables::Shared().skins.skinTextures[static_cast<size_t>(id)]; }
};

TEST_F(CosmeticsTest, ThePlayerWearsWhatWasEquippedBeforeTheGameRestarted) {
  testing_support::ScratchDir dir;
  engine::Prefs::Open(dir / "prefs.db");
  {
    // The inner scope ends this world before the store is closed and reopened, so only what
    // reached the file can dress the player of the second world.
    CosmeticsWorld before;
    before.Wear(TypeEquipment::SKIN, 3);
    before.Wear(TypeEquipment::HAT, 2);
    before.Wear(TypeEquipment::PET, 1);
  }
  engine::Prefs::Close();
  engine::Prefs::Open(dir / "prefs.db");
  CosmeticsWorld world;
  Character& player = world.Ready(Role::Human, true);
  world.Frames(2);
  EXPECT_EQ(Body(player).colors.primary, Look(3).primary);
  EXPECT_EQ(player.skinChanger->skin, 3);
  EXPECT_EQ(HatShown(player), 2);
  EXPECT_EQ(PetShown(player), 1);
  EXPECT_EQ(player.petController->Owner(), &player);
}

TEST_F(CosmeticsTest, EveryEquipReDressesThePlayerAtOnce) {
  CosmeticsWorld world;
  Character& player = world.Ready(Role::Human, true);
  world.Frames(2);
  world.Wear(TypeEquipment::HAT, 4);
  EXPECT_EQ(HatShown(player), 4);
  world.Wear(TypeEquipment::SKIN, 5);
  EXPECT_EQ(Body(player).colors.primary, Look(5).primary);
  world.Wear(TypeEquipment::PET, 0);
  EXPECT_EQ(PetShown(player), 0);
  world.Wear(TypeEquipment::PET, 2);
  EXPECT_EQ(PetShown(player), 2);
  world.data->SetIdEquipSkin(TypeEquipment::PET, -1);
  world.data->SetIdEquipSkin(TypeEquipment::HAT, -1);
  // Taking a skin off cannot leave the body without colours: -1 falls back to look 0, whereas a
  // hat or pet simply disappears.
  world.data->SetIdEquipSkin(TypeEquipment::SKIN, -1);
  world.Frames(1);
  EXPECT_EQ(PetShown(player), -1);
  EXPECT_EQ(HatShown(player), -1);
  EXPECT_EQ(Body(player).colors.primary, Look(0).primary);
}

TEST_F(CosmeticsTest, ItemsThePlayerDoesNotOwnOrTheTablesLackDressNothing) {
  CosmeticsWorld world;
  engine::LogCapture log;
  // A fresh player has hat 0 and pet 0 equipped without owning them.
  Character& player = world.Ready(Role::Human, true);
  world.Frames(2);
  EXPECT_EQ(HatShown(player), -1);
  EXPECT_EQ(PetShown(player), -1);
  EXPECT_EQ(player.skinChanger->skin, 0);
  // Wear also unlocks the item, so ownership is not what stops it: the table has no skin 99. The
  // player keeps skin 0, and the repeated equip must not log a second time.
  world.Wear(TypeEquipment::SKIN, 99);  // an edited save
  world.Wear(TypeEquipment::SKIN, 99);
  EXPECT_EQ(player.skinChanger->skin, 0);
  EXPECT_EQ(log.Count("equips SKIN 99"), 1);
}

TEST_F(CosmeticsTest, ARoleChangeKeepsTheHatThePetAndTheSkin) {
  CosmeticsWorld world;
  world.Wear(TypeEquipment::HAT, 1);
  world.Wear(TypeEquipment::PET, 3);
  world.Wear(TypeEquipment::SKIN, 2);
  Character& player = world.Ready(Role::Human, true);
  world.Frames(2);
  // The helpers look up body, hat and pet again after the change, so the checks hold whether the
  // role swap keeps those objects or replaces them.
  player.SetRole(Role::Kira);  // bitten: the player turns
  world.Frames(2);
  EXPECT_EQ(HatShown(player), 1);
  EXPECT_EQ(PetShown(player), 3);
  EXPECT_EQ(Body(player).colors.primary, Look(2).primary);
}

TEST_F(CosmeticsTest, ComputerHumansCycleThroughTheSkinsAndEachWearsADrawnHat) {
  CosmeticsWorld world;
  world.Wear(TypeEquipment::HAT, 5);  // the player's choice is the player's only
  // A renew dresses a human more than once, each time with a new draw; four humans take fewer
  // draws than one cycle of the skins, so no two of them may look alike.
  const size_t humans = 4;
  // Allows three draws per human: four humans then use at most 12, and a cycle of at least 12
  // skins cannot repeat within them.
  ASSERT_GE(EconomyTables::Shared().skins.skinTextures.size(), 3 * humans);
  std::vector<int> drawn;
  for (size_t i = 0; i < humans; ++i) {
    Character& human = world.Ready(Role::Human, false, {static_cast<float>(i), 0, 3});
    drawn.push_back(human.skinChanger->skin);
  }
  world.Frames(2);
  std::vector<int> sorted = drawn;
  std::sort(sorted.begin(), sorted.end());
  // unique drops only neighbouring duplicates, hence the sort. Skins 3, 1, 3, 0 sort to 0, 1, 3, 3
  // and shrink to three entries, which fails the comparison with four.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(sorted.size(), drawn.size());
  std::vector<MaskSelector*> masks;
  world.engine.FindObjectsOfType(masks);
  int hats = 0;
  // Each selector that holds a hat adds 1. No player is readied in this world, so the total must
  // equal the number of computer humans.
  for (MaskSelector* mask : masks) hats += mask->mask() != nullptr;
  EXPECT_EQ(hats, static_cast<int>(humans));
}

TEST_F(CosmeticsTest, TheHatSitsOnTheHeadAndHidesWithTheBodyInFirstPerson) {
  CosmeticsWorld world;
  world.Wear(TypeEquipment::HAT, 0);
  Character& player = world.Ready(Role::Human, true, {2, 0, 2});
  world.Frames(2);
  engine::GameObject* hat = Mask(player)->mask();
  ASSERT_NE(hat, nullptr);
  const float top = Body(player).height();
  // The player stands at height 0, so the body's height is also the world height of the top of the
  // head.
  EXPECT_NEAR(hat->transform().position().y, top, 0.05f);
  EXPECT_NEAR(hat->transform().position().x, 2, 0.1f);
  // Set directly on the body; the hat takes the flag over during the next frame, so the step below
  // is needed.
  Body(player).shadowsOnly = true;  // the player's own body in first person
  world.Frames(1);
  std::vector<engine::MeshRenderer*> parts;
  hat->GetComponentsInChildren(parts, true);
  // Without a renderer the loop would check nothing and pass.
  ASSERT_FALSE(parts.empty());
  for (engine::MeshRenderer* part : parts) EXPECT_TRUE(part->shadowsOnly);
}

TEST_F(CosmeticsTest, ChangeSkinLeavesCharactersOfOtherTemplatesAlone) {
  CosmeticsWorld world;
  Character& kira = world.Ready(Role::Kira, false);
  // The skin is asked for directly below, so this index is what must make ChangeSkin leave the
  // colours alone.
  kira.templateIndex = 1;
  const engine::Vector4 before = Body(kira).colors.primary;
  kira.skinChanger->ChangeSkin(TypeEquipment::SKIN, 4);
  EXPECT_EQ(Body(kira).colors.primary, before);
  EXPECT_EQ(Mask(kira), nullptr);  // monsters wear no hats
}

}  // namespace

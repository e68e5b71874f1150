// Every role's template builds a whole character from the shipped content, and the shipped role
// table is complete and fair.

#include <string>

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/health.h"
#include "characters/ragdoll_controller.h"
#include "characters/role_data.h"
#include "controls/perspective_camera.h"
#include "core/enum_uti.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/figure_model.h"
#include "progression/skin_changer.h"
#include "weapons/character_weapon_manager.h"

namespace {

using character_test::CharacterWorld;
using hh::Character;
using hh::Role;

// This list drives both the template tests and the tuning checks on the table. A new role must be
// added here too, because the size check against ROLE_COUNT would not notice that it is missing
// from the list.
constexpr Role ROLES[] = {Role::Human, Role::Kira, Role::Rixa, Role::Fyra, Role::Vora, Role::GiantCamera,
                          Role::GiantToilet};

class CharacterTemplateTest : public ::testing::TestWithParam<Role> {};

TEST_P(CharacterTemplateTest, BuildsAWholeCharacterWithoutProblems) {
  CharacterWorld world;
  // The capture starts after the world is built and before the character is spawned, so it records
  // what making and first stepping the character logs, not what loading the content logs.
  engine::LogCapture log;
  Character* c = world.Spawn(GetParam());
  ASSERT_NE(c, nullptr);
  world.Frames(1);
  for (const std::string& line : log.lines()) ADD_FAILURE() << "template logged: " << line;

  engine::GameObject& root = c->gameObject();
  // Spawn calls neither Renew nor SetRole, so the role, tag and layer checked here must come from
  // the template itself.
  EXPECT_EQ(c->role, GetParam());
  EXPECT_TRUE(root.CompareTag("Player"));
  EXPECT_EQ(root.layer(), engine::Layers::Player);

  engine::CharacterController* capsule = c->characterController.Get();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(&capsule->gameObject(), &root);
  // Size is the capsule radius times ScaleRatio, and the two are equal here because a new
  // character has a ratio of 1.
  EXPECT_FLOAT_EQ(c->Size(), capsule->radius());
  EXPECT_NE(root.GetComponent<hh::Health>(), nullptr);
  EXPECT_NE(c->skinChanger.Get(), nullptr);
  EXPECT_NE(c->WeaponManager(), nullptr);
  const engine::Transform* mount = root.transform().Find("WeaponMount");
  ASSERT_NE(mount, nullptr) << "where weapons are held";
  // The character stands at the origin and the floor's top is at y 0, so this world height is also
  // the height above the feet.
  EXPECT_GT(mount->position().y, 0.3f);

  // The drawn body and its animator.
  ASSERT_NE(c->aliveCharacter.Get(), nullptr);
  engine::FigureModel* figure = c->aliveCharacter->GetComponent<engine::FigureModel>();
  ASSERT_NE(figure, nullptr);
  engine::Animator* animator = c->aliveAnimator.Get();
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(engine::AnimatorControllers::Find(c->thirdPersonAnimatorController), nullptr);
  EXPECT_NE(engine::AnimatorControllers::Find(c->firstPersonAnimatorController), nullptr);
  EXPECT_EQ(animator->controllerName(), c->thirdPersonAnimatorController);
  // The controller must hold exactly one attack entry for each attack style, so adding a style
  // means adding an entry as well.
  EXPECT_EQ(animator->controller().attacks.size(), static_cast<size_t>(Character::TotalAttackStyle));

  // The ragdoll: real rigid bodies, resting kinematic on the player layer while alive.
  hh::RagdollController* ragdoll = c->ragdollController.Get();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_FALSE(ragdoll->Active());
  // This stops the test when there are too few limbs, since the loop below would pass without
  // checking anything on an empty list.
  ASSERT_GE(ragdoll->RagdollRigidbodies().size(), 2u);
  EXPECT_NE(ragdoll->Head(), nullptr);
  EXPECT_NE(ragdoll->Hip(), nullptr);
  EXPECT_EQ(ragdoll->Animator(), animator);
  for (const auto& limb : ragdoll->RagdollRigidbodies()) {
    ASSERT_NE(limb.Get(), nullptr);
    EXPECT_TRUE(limb->isKinematic());
    EXPECT_EQ(limb->gameObject().layer(), engine::Layers::Player);
    const engine::BoxCollider* box = limb->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << limb->gameObject().name;
    // An enabled limb box would travel along with the capsule and could get in the way of its
    // moves. The walking test at the end covers the same rule in motion.
    EXPECT_FALSE(box->enabled()) << "the capsule stands for the living body";
  }

  // Eyes, ears and voice.
  hh::PerspectiveCamera* rig = c->perspectiveCamera.Get();
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(c->fovMeshFilter.Get(), nullptr);
  EXPECT_EQ(c->fovMeshFilter->transform().parent(), &rig->transform());
  // The feet are at y 0, so the eye height can be compared with the capsule directly: for a
  // capsule 2 units tall the eye must lie between 1 and 2.
  const float eye = rig->transform().position().y;
  EXPECT_GT(eye, capsule->height() * 0.5f);
  EXPECT_LT(eye, capsule->height());
  ASSERT_NE(c->audioSource.Get(), nullptr);
  ASSERT_NE(c->footStep.Get(), nullptr);
  EXPECT_TRUE(c->footStep->loop);
  EXPECT_FALSE(c->attackSound.empty());
  EXPECT_FALSE(c->stepSound.empty());

  // The navigation agent is made on request, sized like the capsule.
  EXPECT_EQ(c->ExistingAgent(), nullptr);
  // Agent creates the component on its first call, which is why ExistingAgent has to be checked
  // for null before it. The second call at the end must return the same agent and not add another.
  engine::NavMeshAgent& agent = c->Agent();
  EXPECT_FLOAT_EQ(agent.radius, capsule->radius());
  EXPECT_FLOAT_EQ(agent.height, capsule->height());
  EXPECT_FLOAT_EQ(agent.acceleration, 180);
  EXPECT_FLOAT_EQ(agent.angularSpeed, 250);
  EXPECT_EQ(&c->Agent(), &agent);
}

TEST_P(CharacterTemplateTest, RenewedAndGivenItsRoleItStandsReady) {
  CharacterWorld world;
  Character& c = world.Ready(GetParam());
  world.Frames(2);
  EXPECT_TRUE(c.IsAlive);
  EXPECT_TRUE(c.CanDie);
  EXPECT_TRUE(c.CanMove());
  // This must be fatal, because the lines below dereference the optional.
  ASSERT_TRUE(c.dataRole.has_value());
  EXPECT_FLOAT_EQ(c.GetHealth().MaxHealth, c.dataRole->MaxHP());
  EXPECT_FLOAT_EQ(c.GetHealth().CurrentHealth(), c.dataRole->MaxHP()) << "a fresh character starts full";
  // The plain data speed holds only because this is a computer character with no collected speed
  // and no level in the world. Upgrades, bonuses or difficulty would change it.
  EXPECT_FLOAT_EQ(c.Speed(), c.dataRole->Speed());
  EXPECT_FALSE(c.overSpeedFX->activeSelf());
  EXPECT_FALSE(c.protectionBarrier->activeSelf());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so the role names must keep to that.
INSTANTIATE_TEST_SUITE_P(EveryRole, CharacterTemplateTest, ::testing::ValuesIn(ROLES),
                         [](const auto& info) { return std::string(hh::RoleName(info.param)); });

TEST(RoleTableTest, ShippedTableTunesEveryRoleWithMonstersSomewhatFasterThanHumans) {
  engine::LogCapture log;
  const std::vector<hh::RoleData> table = hh::RoleData::LoadTable(std::filesystem::path(HH_SOURCE_CONTENT_DIR) / "data" /
                                                                  "RoleData.json");
  // The streamed message is evaluated only when the check fails, so front is not called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  // A short table must end the test here, because the rows below are indexed by the role's enum
  // value.
  ASSERT_EQ(table.size(), static_cast<size_t>(hh::ROLE_COUNT));
  const hh::RoleData& human = table[static_cast<size_t>(Role::Human)];
  for (Role role : ROLES) {
    const hh::RoleData& data = table[static_cast<size_t>(role)];
    EXPECT_GT(data.MaxHP(), 0) << hh::RoleName(role);
    // Human is the yardstick, and the strict comparisons below would fail against itself.
    if (role == Role::Human) continue;
    if (hh::EnumUti::IsHuman(role)) {
      EXPECT_LT(data.Speed(), human.Speed()) << "the giant on the humans' side is the slow heavy";
    } else {
      // Faster, but not so much faster that running away is hopeless.
      EXPECT_GT(data.Speed(), human.Speed()) << hh::RoleName(role);
      // If humans ran at 4, a monster would have to be above 4 and below 5.4.
      EXPECT_LT(data.Speed(), human.Speed() * 1.35f) << hh::RoleName(role);
      // A monster hears less far than a human, so a quiet human in the next room stays hidden.
      EXPECT_LT(data.HearingRadius(), human.HearingRadius()) << hh::RoleName(role);
    }
  }
}

}  // namespace

namespace {

// The instantiation above covers this test as well, although it is defined later, so it runs once
// for each role in ROLES.
TEST_P(CharacterTemplateTest, CapsuleWalksFreelyPastItsOwnLimbs) {
  CharacterWorld world;
  Character& c = world.Ready(GetParam());
  world.Frames(2);
  // The start is taken after two frames, so settling onto the floor is not counted as part of the
  // walk.
  const engine::Vector3 start = c.transform().position();
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.05 add up to 3 units, and the tolerance is a single such step, so even a
    // brief snag on a limb would show. The downward 0.1 keeps the capsule pressed to the floor,
    // which has to cancel it for the height to stay the same.
    c.characterController->Move(engine::Vector3(0, -0.1f, 3.0f / 60));
    world.Frames(1);
  }
  const engine::Vector3 end = c.transform().position();
  EXPECT_NEAR(end.z - start.z, 3.0f, 0.05f);
  EXPECT_NEAR(end.y, start.y, 0.1f) << "stands on the floor";
  EXPECT_TRUE(c.characterController->isGrounded());
}

}  // namespace

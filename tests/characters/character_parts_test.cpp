// The small parts that sit on a character: the layer-13 bump, the name tag, the health bar, the
// aura and the human-side scaler.

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/character_name_tag.h"
#include "characters/character_scaler.h"
#include "characters/health.h"
#include "characters/worldspace_health_bar.h"
#include "core/event_broker.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/particle_system.h"
#include "game/level_manager.h"

namespace {

using character_test::CharacterWorld;
using hh::Character;
using hh::Role;

// The character is turned 90 degrees about y, so its forward is +x and a shove along it shows up
// in x and leaves z near 0. The second half repeats the layout 10 units away in z, which keeps the
// two crates and characters apart.
TEST(CharacterBumpTest, BumpingABodyOnLayerThirteenShovesItAlongTheCharactersForward) {
  CharacterWorld world;
  Character& c = world.Ready(Role::Human);
  c.transform().SetRotation(engine::Euler(0, 90, 0));  // facing +x
  auto makeCrate = [&world](int layer, float z) -> engine::Rigidbody& {
    engine::GameObject& crate = world.engine.CreateGameObject("Crate");
    crate.SetLayer(layer);
    crate.transform().SetPosition({1.2f, 0.5f, z});
    crate.AddComponent<engine::BoxCollider>();
    return crate.AddComponent<engine::Rigidbody>();
  };
  engine::Rigidbody& pushable = makeCrate(13, 0);
  world.Frames(2);
  // The velocity is read straight after the Move with no engine step between, so the shove has to
  // happen inside the Move call itself. The layer 13 crate must leave at about 30 units per
  // second.
  c.characterController->Move({0.6f, 0, 0});
  EXPECT_NEAR(pushable.velocity().x, 30, 1);
  EXPECT_NEAR(pushable.velocity().z, 0, 0.5f);

  Character& other = world.Ready(Role::Human, false, {0, 0, 10});
  other.transform().SetRotation(engine::Euler(0, 90, 0));
  // Same distance, turn and Move as before, with only the layer changed. The limit of 5 leaves
  // room for a slight contact push but is far below the 30 of a real shove.
  engine::Rigidbody& plain = makeCrate(engine::Layers::Default, 10);
  world.Frames(2);
  other.characterController->Move({0.6f, 0, 0});
  EXPECT_LT(plain.velocity().x, 5) << "only layer 13 gets the shove";
}

class NameTagTest : public ::testing::Test {
 protected:
  // Neither the component nor its billboard is checked for null, so use this only on characters
  // whose template carries a name tag.
  engine::Billboard& Tag(Character& c) {
    return *c.gameObject().GetComponentInChildren<hh::CharacterNameTag>()->nameTag.Get();
  }
  CharacterWorld world;
};

TEST_F(NameTagTest, ColoursTellThePlayersSideAndTheTagHidesForTheDeadAndThePlayer) {
  hh::LevelManager& level = world.engine.CreateGameObject("Level").AddComponent<hh::LevelManager>();
  // The player's role decides who is friend and who is foe: with Human here, GiantCamera counts as
  // an ally and Kira as an enemy. It is set before the characters are made and before the first
  // frame.
  level.playerRole = Role::Human;
  Character& player = world.Ready(Role::Human, true);
  Character& ally = world.Ready(Role::GiantCamera, false, {3, 0, 0});
  Character& enemy = world.Ready(Role::Kira, false, {6, 0, 0});
  world.Frames(2);
  EXPECT_FALSE(Tag(player).enabled()) << "the player does not see its own name";
  EXPECT_TRUE(Tag(ally).enabled());
  EXPECT_EQ(Tag(ally).color, hh::CharacterNameTag::ALLY_COLOR);
  EXPECT_EQ(Tag(enemy).color, hh::CharacterNameTag::ENEMY_COLOR);
  EXPECT_FALSE(Tag(enemy).text.empty());
  enemy.Die(nullptr);
  // The tag is looked at one frame after the death, so it may react during the next step and need
  // not change inside Die.
  world.Frames(1);
  EXPECT_FALSE(Tag(enemy).enabled());
}

TEST(WorldspaceHealthBarTest, BarShowsOnlyWhileHurtAndAlive) {
  CharacterWorld world;
  Character& c = world.Ready(Role::Vora);
  hh::WorldspaceHealthBar& bar = *c.gameObject().GetComponentInChildren<hh::WorldspaceHealthBar>();
  world.Frames(2);
  EXPECT_FALSE(bar.HealthBarImage->enabled()) << "full health hides the bar";
  // Damage is a quarter of MaxHealth, whatever the role table says, so the fill must be 1 - 0.25 =
  // 0.75. A fixed amount would break the check when the health is retuned.
  c.GetHealth().TakeDamage(c.GetHealth().MaxHealth * 0.25f, nullptr);
  world.Frames(1);
  EXPECT_TRUE(bar.HealthBarImage->enabled());
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
  // The character dies while already hurt, so a hidden bar here cannot be explained by full
  // health.
  c.Die(nullptr);
  world.Frames(1);
  EXPECT_FALSE(bar.HealthBarImage->enabled());
}

TEST(CharacterFXTest, AuraPlaysForALivingComputerCharacterOnly) {
  CharacterWorld world;
  // Both characters share one role, which leaves the player flag as the only difference. The steps
  // of Ready are written out so that a frame can run between SetIsPlayer and Renew.
  Character* bot = world.Spawn(Role::Fyra);
  Character* player = world.Spawn(Role::Fyra, {4, 0, 0});
  player->SetIsPlayer(true);
  world.Frames(1);
  for (Character* c : {bot, player}) {
    c->Renew(true);
    c->SetRole(Role::Fyra);
  }
  auto aura = [](Character* c) {
    return c->gameObject().transform().Find("Aura")->gameObject().GetComponent<engine::ParticleSystem>();
  };
  EXPECT_TRUE(aura(bot)->isPlaying());
  EXPECT_FALSE(aura(player)->isPlaying());
  bot->Die(nullptr);
  // Two seconds are 120 frames, which gives the aura time to end instead of demanding that it
  // stops at the moment of death.
  world.Seconds(2);
  EXPECT_FALSE(aura(bot)->isPlaying());
}

TEST(CharacterScalerTest, LevelStartScalesTheHumanSideOnly) {
  CharacterWorld world;
  world.engine.CreateGameObject("Events").AddComponent<hh::EventBroker>();
  // The scale is set before the event is raised, and 1.3 differs from the default scale of 1, so a
  // character that was skipped can be told from one that was scaled.
  world.engine.CreateGameObject("Scaler").AddComponent<hh::CharacterScaler>().humanScale = 1.3f;
  Character& human = world.Ready(Role::Human);
  Character& giant = world.Ready(Role::GiantCamera, false, {5, 0, 0});
  Character& kira = world.Ready(Role::Kira, false, {10, 0, 0});
  world.Frames(1);
  // No frame follows the event, so the scaling must be done by the time the call returns.
  // GiantCamera is on the human side and grows too.
  hh::EventBroker::Instance()->EmitOnlevelStart();
  EXPECT_EQ(human.transform().localScale(), engine::Vector3(1.3f));
  EXPECT_EQ(giant.transform().localScale(), engine::Vector3(1.3f));
  EXPECT_EQ(kira.transform().localScale(), engine::Vector3(1));
}

}  // namespace

namespace {

class CharacterInteractorTest : public ::testing::Test {
 protected:
  // Something 2 units ahead of the player at the height of its reach.
  engine::GameObject& PutAhead(const char* layer, const char* tag) {
    engine::GameObject& o = world.engine.CreateGameObject("Thing");
    o.SetLayer(engine::LayerMask::NameToLayer(layer));
    o.tag = tag;
    // With a size of 1 the box covers heights 1.75 to 2.75 and z from 1.5 to 2.5, so its near face
    // is 1.5 units ahead of a character at the origin that has not been turned.
    o.transform().SetPosition({0, 2.25f, 2});
    o.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    return o;
  }
  CharacterWorld world;
};

TEST_F(CharacterInteractorTest, PlayerClearsATutorialSignThreeSecondsAfterLookingAtIt) {
  Character& player = world.Ready(Role::Human, true);
  engine::GameObject& sign = PutAhead("Collectibles", "Tuts");
  world.Frames(2);
  player.DoRoleAction();
  // The sign is looked at once and then left alone: 2.9 seconds are 174 frames and the 0.2 that
  // follow are 12 more, so the checks fall on either side of the three seconds.
  world.Seconds(2.9f);
  EXPECT_TRUE(sign.activeSelf());
  world.Seconds(0.2f);
  EXPECT_FALSE(sign.activeSelf());
}

TEST_F(CharacterInteractorTest, PlayerNudgesALooseObjectAndComputerCharactersTouchNothing) {
  Character& bot = world.Ready(Role::Human, false, {0, 0, 0});
  engine::GameObject& box = PutAhead("Collectibles", "Untagged");
  engine::Rigidbody& body = box.AddComponent<engine::Rigidbody>();
  // The box hangs in the air, so with gravity on it would gain speed by itself and the check that
  // the bot left it at rest would fail.
  body.SetUseGravity(false);
  world.Frames(2);
  bot.DoRoleAction();
  world.Frames(2);
  EXPECT_NEAR(engine::Magnitude(body.velocity()), 0, 1e-4f);

  // The box has just been shown to be still, so the speed found below comes from the player's
  // action.
  Character& player = world.Ready(Role::Human, true, {0, 0, 0});
  world.Frames(1);
  player.DoRoleAction();
  world.Frames(2);
  EXPECT_GT(body.velocity().z, 0) << "pushed away along the look";
}

}  // namespace

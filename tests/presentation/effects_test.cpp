// The blood effect's life on a small baked floor, and the see-through passes in a real match.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "core/simple_pool.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/particle_system.h"
#include "engine/scene_view/render_settings.h"
#include "engine/scene_view/see_through.h"
#include "characters/character_world.h"
#include "game/match_fixture.h"
#include "presentation/blood_controller.h"
#include "presentation/render_controller.h"

namespace {

using hh::BloodController;

// A baked floor on which blood effects are taken from the pool as the game does. Splash may return
// an object used before, so tests compare addresses to see whether one was recycled.
class BloodTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  BloodTest() {
    // The stain is placed with the help of the navigation mesh, so the mesh has to be baked before
    // any splash.
    world.engine.CreateGameObject("NavMesh").AddComponent<engine::NavMeshSurface>().BuildNavMesh();
    prefab = engine.templates().Find("BloodController");
  }
  BloodController& Splash(const engine::Vector3& at) {
    engine::GameObject& fx = hh::SimplePool::Spawn(*prefab, at, engine::IdentityRotation());
    return *fx.GetComponent<BloodController>();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += FRAME) engine.Step(FRAME);
  }
  engine::GameObject& Decal(BloodController& b) { return *b.decal.Get(); }
  float Alpha(BloodController& b) { return b.images.at(0)->color.w; }

  character_test::CharacterWorld world;  // a floor with physics and the shipped templates
  // A reference into the world, which is declared first and therefore already constructed.
  engine::Engine& engine = world.engine;
  const engine::Template* prefab = nullptr;
};

TEST(BloodDecalFade, RisesHoldsAndFallsToAFifth) {
  struct Case {
    float t, alpha;
  };
  // Rises from 0 to 1 over 0.3 s, holds until 0.6 s, then falls to 0.2 at 1.0 s and stays there.
  // The fall is 0.8 in 0.4 s, so at 0.8 s half of it is done: 1 - 0.4 = 0.6.
  const Case cases[] = {{0, 0}, {0.15f, 0.5f}, {0.3f, 1}, {0.45f, 1}, {0.6f, 1}, {0.8f, 0.6f}, {1.0f, 0.2f}, {1.5f, 0.2f}};
  for (const Case& c : cases) EXPECT_NEAR(BloodController::DecalAlpha(c.t), c.alpha, 1e-5f) << c.t;
}

TEST_F(BloodTest, ASplashStainsTheFloorBelowThenGoesBackToThePoolToBeUsedAgain) {
  ASSERT_NE(prefab, nullptr);
  BloodController& blood = Splash({2, 1.6f, 3});
  ASSERT_TRUE(blood.bloodSplashFX);
  ASSERT_EQ(blood.images.size(), 1u);
  EXPECT_TRUE(blood.splashing());
  EXPECT_TRUE(blood.bloodSplashFX->isPlaying());
  ASSERT_GT(blood.bloodSplashFX->particleCount(), 0);
  EXPECT_NEAR(blood.bloodSplashFX->particles().front().age, BloodController::SPLASH_START, 0.02f);  // already flying
  EXPECT_FALSE(Decal(blood).activeSelf());
  // The particles come first; by 0.45 s the stain has appeared and is still fading in.
  Run(0.45f);
  ASSERT_TRUE(Decal(blood).activeInHierarchy());
  const engine::Vector3 stain = Decal(blood).transform().position();
  EXPECT_NEAR(stain.x, 2, 0.05f);
  EXPECT_NEAR(stain.z, 3, 0.05f);
  EXPECT_NEAR(stain.y, 0.02f, 0.01f);  // just above the floor, not at the hit's height
  // The decal faces straight down, so its forward direction is opposite to up.
  EXPECT_NEAR(glm::dot(Decal(blood).transform().forward(), engine::kUp), -1, 1e-3f);  // lying flat
  EXPECT_GT(Alpha(blood), 0.1f);
  // Now at 0.75 s, where the stain has reached the full strength it holds for a while.
  Run(0.3f);
  EXPECT_NEAR(Alpha(blood), 1, 1e-4f);
  Run(0.7f);  // past 1.4 s
  EXPECT_FALSE(blood.gameObject().activeSelf());
  EXPECT_FALSE(blood.splashing());

  BloodController& again = Splash({-1, 1, -1});
  EXPECT_EQ(&again, &blood);  // the pool's own object, splashing anew
  EXPECT_TRUE(again.splashing());
  // The stain left on from the object's first use must be hidden again when it is taken from the
  // pool.
  EXPECT_FALSE(Decal(again).activeSelf());
}

TEST_F(BloodTest, FarFromTheMeshThereAreParticlesButNoStain) {
  BloodController& blood = Splash({0, 30, 0});  // 30 units above the floor
  Run(0.1f);
  EXPECT_GT(blood.bloodSplashFX->particleCount(), 0);
  // Half a second in total, past the 0.45 s by which a splash near the floor has its stain.
  Run(0.4f);
  EXPECT_TRUE(blood.splashing());
  EXPECT_FALSE(Decal(blood).activeSelf());
  // The effect ends at its usual time, by 1.5 s in all, even without a stain.
  Run(1.0f);
  EXPECT_FALSE(blood.gameObject().activeSelf());
}

TEST_F(BloodTest, ASplashCutShortReturnsToThePoolAtOnceWithoutAStain) {
  engine::GameObject& head = engine.CreateGameObject("Head");
  BloodController& blood = Splash({1, 1.5f, 1});
  // Rides on another object, as a splash on a character does, so switching that object off also
  // switches the splash off.
  blood.transform().SetParent(&head.transform(), true);
  Run(0.2f);
  head.SetActive(false);  // the character it rode on went away
  EXPECT_FALSE(blood.splashing());
  // Left under the head, the pooled object would stay inactive with it and be destroyed along with
  // it.
  EXPECT_NE(blood.transform().parent(), &head.transform());
  // Runs past the whole normal life, so a stain still pending from the cut splash would have shown
  // by now.
  Run(1.5f);
  EXPECT_FALSE(Decal(blood).activeSelf());
  EXPECT_EQ(&Splash({0, 1, 0}), &blood);  // and is the next one out of the pool
}

class SeeThroughTest : public ::testing::Test {
 protected:
  SeeThroughTest() : match([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}
  // Uses the controller already on the render settings object and adds one only if there is none,
  // so that two never answer the same events.
  hh::RenderController& Controller() {
    engine::RenderSettings* settings = engine::RenderSettings::Current(match.engine);
    hh::RenderController* c = settings->gameObject().GetComponent<hh::RenderController>();
    return c ? *c : settings->gameObject().AddComponent<hh::RenderController>();
  }
  bool PassOn() { return engine::RenderSettings::Active(match.engine).PassActive(engine::SEE_THROUGH_PASS); }
  // Whether every living character shows through walls exactly when it is the player's enemy.
  void ExpectMarksFollowSides(bool on) {
    const hh::Character& player = match.player();
    int enemies = 0;
    for (const auto& handle : match.level().characters) {
      const hh::Character* c = handle.Get();
      // Handles may be empty and dead characters are left out, since the rule is about the living.
      if (!c || !c->IsAlive) continue;
      // An enemy is someone for whom exactly one of the two, character or player, is on the human
      // side; the player is excluded.
      const bool enemy = c != &player && hh::EnumUti::IsHuman(c->role) != hh::EnumUti::IsHuman(player.role);
      const engine::SeeThrough* mark = c->gameObject().GetComponent<engine::SeeThrough>();
      // A character without a mark counts the same as one whose mark is disabled.
      EXPECT_EQ(mark && mark->enabled(), on && enemy) << c->name();
      enemies += enemy ? 1 : 0;
    }
    // Without a living enemy the loop would pass while proving nothing.
    EXPECT_GT(enemies, 0);
  }
  testing_support::MatchFixture match;
};

TEST_F(SeeThroughTest, TheVisionEventsShowAndHideTheEnemiesThroughWalls) {
  match.StartMatch(hh::Role::Human);
  hh::RenderController& controller = Controller();
  match.Frames(2);  // it listens from its second frame
  EXPECT_FALSE(PassOn());
  hh::EventBroker::Instance()->EmitShowEnemy();
  EXPECT_TRUE(controller.seeThrough());
  EXPECT_TRUE(PassOn());
  ExpectMarksFollowSides(true);
  hh::EventBroker::Instance()->EmitHideEnemy();
  EXPECT_FALSE(PassOn());
  ExpectMarksFollowSides(false);
}

TEST_F(SeeThroughTest, DisplayLevelFourSeesThroughFromTheStartAndOthersDoNot) {
  match.StartMatch(hh::Role::Kira);
  hh::RenderController& controller = Controller();
  match.Frames(2);
  // Level 5 comes after 4 on purpose: the pass must go off again when a later level starts, not
  // merely stay off before 4.
  for (int level : {3, 4, 5}) {
    match.game().dataLevel.displayLevel = level;
    hh::EventBroker::Instance()->EmitOnlevelStart();
    EXPECT_EQ(PassOn(), level == 4) << level;
  }
  // The loop ended on level 5, so the marks set for level 4 must be gone as well.
  ExpectMarksFollowSides(false);
  // Switched on directly, without a vision event, to check the sides the other way round from the
  // first test, where the player is human.
  controller.SetSeeThrough(true);
  ExpectMarksFollowSides(true);  // a monster player sees the humans
}

}  // namespace

// A teaser under a hatch in a small fixture room (the shipped characters and main scene around
// it): it sleeps in blocks of timeSleep until a draw sends it out, pops out of the opening lid,
// taunts, and drops back; only while it is out can it die, and its death pays its gold once and
// scatters one pickup per kind evenly round it, the key left out once the level's key is found.
// A revive's new entry to the match starts the same machine again; tearing the teaser down
// gives its character back.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "characters/character.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_parameter.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene_view/figure_model.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/match_fixture.h"
#include "presentation/taunts/teaser.h"
#include "presentation/taunts/teaser_actions.h"
#include "support/temp_dir.h"
#include "weapons/weapon_hits.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using hh::TeaserAction;
using testing_support::MatchFixture;

// Each test boots a whole match through Play, with a chosen seed and chance to show up, then steps
// frames and watches the teaser's state machine, its character, its visual model and the hatch
// lid. Character and model are checked apart, because the character stands on the floor as soon as
// the teaser is out while the model still jumps. A chance of 1 makes the draw on entering the
// match succeed and 0 makes it fail, so tests can pick their starting state. The last test needs
// no match: it builds a teaser from bad JSON in a bare engine.
constexpr float FRAME = 1.0f / 60.0f;
constexpr float FLOOR = 0;
constexpr float UNDER = -2.5f;  // the fixture's hiding spot
const Vector3 HATCH(2, 0, 3);

// The shipped characters, weapons and main scene, with the teaser room as level 1.
class TeaserContent {
 public:
  // Only `levels` is a real directory, because it mixes a shipped scene with the fixture's own;
  // the rest can be linked whole.
  TeaserContent() {
    const fs::path shipped = HH_SOURCE_CONTENT_DIR;
    fs::create_directory_symlink(shipped / "data", dir_ / "data");
    fs::create_directory_symlink(shipped / "templates", dir_ / "templates");
    fs::create_directory_symlink(shipped / "sounds", dir_ / "sounds");
    fs::create_directories(dir_ / "levels");
    fs::create_symlink(shipped / "levels" / "Main.json", dir_ / "levels" / "Main.json");
    fs::create_symlink(fs::path(HH_TEST_FIXTURES) / "presentation" / "teaser" / "levels" / "Level1.json",
                       dir_ / "levels" / "Level1.json");
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

class TeaserTest : public ::testing::Test {
 protected:
  // The match on, the teaser's chance to show up set first (it draws on entering the match).
  void Play(uint64_t seed, float chanceToShowUp) {
    // Without this, make_unique would build the new fixture while the old one still lived, since
    // the assignment destroys the old one last. The first test calls Play five times and depends
    // on it.
    f.reset();  // one game at a time
    f = std::make_unique<MatchFixture>([&](hh::BootOptions& o) {
      o.contentDir = content.path();
      o.seed = seed;
      o.startLevel = 1;
    });
    ASSERT_TRUE(f->booted);
    ASSERT_TRUE(f->RunUntilLobby());
    // The teaser itself must be there in the lobby, where its chance is set; its character is
    // checked for only once the match has started.
    ASSERT_NE(Teaser(), nullptr);
    Teaser()->chanceToShowUp = chanceToShowUp;
    f->StartMatch(hh::Role::Human);
    ASSERT_EQ(f->level().setUpError, "");
    ASSERT_NE(Teased(), nullptr);
  }

  hh::Teaser* Teaser() const { return f->engine.FindObjectOfType<hh::Teaser>(); }
  hh::Character* Teased() const { return Teaser()->character.Get(); }
  int State() const { return Teaser()->teaserAction->teaserFsm.GetCurrentState(); }
  float ModelHeight() const { return Teaser()->VisualRoot()->position().y; }
  // How far the left lid is turned from shut, in degrees.
  float LidAngle() const {
    const float z = f->engine.FindGameObject("LeftDoor")->transform().localEulerAngles().z;
    // The remainder lies between -180 and 180, so both turning directions read alike: 350 degrees
    // gives -10 and then 10, and 190 gives 170. The result never exceeds 180.
    return std::abs(std::remainder(z, 360.0f));
  }
  int Gold() { return f->game().GetProfile().GetGold(); }
  // Steps until the machine is in `state`, at most `seconds`.
  bool RunUntilState(int state, float seconds) {
    // The state is tested before each step, so no frame runs if the machine is already there. A
    // limit of 3 seconds allows 180 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60) && State() != state; ++i) f->Frames(1);
    return State() == state;
  }

  // Declared before `f`, so it is destroyed after it: the game is gone before the directory it
  // loads from.
  TeaserContent content;
  std::unique_ptr<MatchFixture> f;
};

TEST_F(TeaserTest, SleepsInBlocksOfTimeSleepUntilADrawSendsItOut) {
  int longestSleep = 0;
  for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Play(seed, 0.5f);
    const float timeSleep = Teaser()->timeSleep;
    // If the draw on entering already sent the teaser out, this time is not used: falling asleep
    // overwrites it before any sleep is measured.
    float sleptAt = engine::Time::time();
    int previous = State();
    // 2400 frames, or 40 seconds of play per seed, leave room for several sleeps and draws.
    for (int frame = 0; frame < 40 * 60; ++frame) {
      f->Frames(1);
      const int now = State();
      const float t = engine::Time::time();
      if (now == TeaserAction::Sleeping) {
        EXPECT_FALSE(Teased()->CanDie);
        EXPECT_NEAR(Teased()->transform().position().y, UNDER, 1e-4f) << "asleep under the lid";
      }
      EXPECT_FALSE(Teased()->CanKill());
      if (previous == TeaserAction::Taunt && now == TeaserAction::Sleeping) sleptAt = t;
      if (previous == TeaserAction::Sleeping && now == TeaserAction::Taunt) {
        // Each block of timeSleep ends on the first frame past it.
        const float slept = t - sleptAt;
        // Whole blocks slept. With a timeSleep of 5 and 10.03 seconds slept this gives 2, and the
        // 0.03 left over must fit the two frames (0.033) by which two blocks may overrun together.
        const int blocks = static_cast<int>(slept / timeSleep);
        EXPECT_GE(blocks, 1);
        EXPECT_LE(slept - blocks * timeSleep, blocks * FRAME + 1e-3f) << "slept " << slept;
        longestSleep = std::max(longestSleep, blocks);
      }
      previous = now;
    }
  }
  // Taken over all five seeds, since a single seed may happen to succeed on every first draw.
  // Without a sleep of two blocks the failing branch of the draw would go untested.
  EXPECT_GE(longestSleep, 2) << "a failed draw sleeps another block";
}

TEST_F(TeaserTest, PopsOutOfTheOpeningLidTauntsAndDropsBackIn) {
  // With a chance of 1 the teaser is already out when Play returns, so the pop can be followed
  // from its start.
  Play(1, 1);
  ASSERT_EQ(State(), TeaserAction::Taunt);
  const float outAt = engine::Time::time();
  hh::Character& c = *Teased();
  const Vector3 stands = c.transform().position();
  EXPECT_NEAR(stands.x, HATCH.x, 1e-4f);
  EXPECT_NEAR(stands.y, FLOOR, 1e-4f);
  EXPECT_NEAR(stands.z, HATCH.z, 1e-4f);
  EXPECT_TRUE(c.CanDie) << "out, it can be shot";

  float peak = UNDER;
  float widestLid = 0;
  // One second covers the whole jump. The peak is sampled once per frame and can miss the true top
  // slightly, hence the wider tolerance on it than on the landing height.
  for (int frame = 0; frame < 60; ++frame) {
    f->Frames(1);
    peak = std::max(peak, ModelHeight());
    widestLid = std::max(widestLid, LidAngle());
  }
  EXPECT_NEAR(peak, FLOOR + hh::TauntAction::POP_HEIGHT, 0.05f);
  EXPECT_NEAR(ModelHeight(), FLOOR, 1e-3f) << "landed beside the hatch";
  EXPECT_GT(widestLid, 170.0f) << "the lid flipped open";
  // The lid starts shutting its open time + 0.1 s after the pop and takes its open time to do it.
  f->Frames(10);
  EXPECT_LT(LidAngle(), 1.0f) << "and fell shut again";
  EXPECT_FALSE(c.CanKill());
  // Landed, it taunts, and its body shows it.
  const engine::FigureModel& figure = *Teaser()->VisualRoot()->gameObject().GetComponent<engine::FigureModel>();
  EXPECT_GT(figure.poseInputs().taunt, 0);
  // Two poses are computed from the same plan and inputs, with only `taunt` changed to a negative
  // value, which stands for no taunt. A difference in the arm can then come from the taunt alone.
  engine::FigurePoseInputs still = figure.poseInputs();
  still.taunt = -1;
  engine::FigureJointPoses taunting, standing;
  engine::PoseFigure(figure.plan(), figure.poseInputs(), taunting);
  engine::PoseFigure(figure.plan(), still, standing);
  const auto arm = static_cast<size_t>(engine::FigureJoint::ArmRight);
  EXPECT_NE(taunting[arm], standing[arm]) << "the right arm is up in both taunts";
  // A shot at it finds the teaser as a weapon does, from the root of what the ray hits.
  engine::RaycastHit hit;
  // The ray starts at (2, 1, -3), six units before the hatch and one above the floor, and runs
  // along z. Its length of 10 takes it past the teaser.
  const Vector3 muzzle = HATCH + Vector3(0, 1, -6);
  ASSERT_TRUE(engine::Physics::Raycast(muzzle, Vector3(0, 0, 1), hit, 10,
                                       engine::LayerMask::GetMask({"Player"}),
                                       engine::QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hh::weapon_hits::RootCharacter(*hit.gameObject()), &c);

  ASSERT_TRUE(RunUntilState(TeaserAction::Sleeping, 3));
  // The stay is counted from `outAt`, so the 70 frames stepped above are part of it and
  // RunUntilState only waits for the rest.
  EXPECT_NEAR(engine::Time::time() - outAt, Teaser()->timeStayOnGround + hh::TauntAction::AFTER_HIDE_SECONDS,
              2 * FRAME);
  EXPECT_NEAR(c.transform().position().y, UNDER, 1e-4f);
  EXPECT_NEAR(ModelHeight(), UNDER, 1e-4f) << "the model is back in the character";
  EXPECT_FALSE(c.CanDie);
  EXPECT_LT(figure.poseInputs().taunt, 0) << "the hide jump ended the taunt";
}

TEST_F(TeaserTest, AHiddenTeaserCannotDie) {
  Play(1, 0);
  ASSERT_EQ(State(), TeaserAction::Sleeping);
  const int gold = Gold();
  // Kill must report the refusal as well as leave the character alive and the gold unchanged,
  // because callers can act on its result.
  EXPECT_FALSE(f->player().Kill(*Teased()));
  EXPECT_TRUE(Teased()->IsAlive);
  EXPECT_EQ(Gold(), gold);
}

// One run of the death test: whether the level's key was already found, and which kinds must then
// drop.
struct DeathCase {
  const char* name;
  bool keyFound;
  std::vector<int> dropped;  // indices into the teaser's list
};

// Adds the parameter to the match fixture, so the death test can use Play and the other helpers.
class TeaserDeathTest : public TeaserTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TeaserDeathTest, PaysItsGoldOnceAndDropsOnePickupPerKindEvenlyRound) {
  const DeathCase& param = GetParam();
  Play(3, 1);
  // Set before the kill, because the flag decides at death whether the key is among the drops.
  f->game().dataLevel.isKeyCollected = param.keyFound;
  // The kill has to come in mid-jump: on a model already at rest, the unchanged height checked
  // below would prove nothing.
  f->Seconds(0.2f);  // on the way up
  hh::Teaser& teaser = *Teaser();
  const int gold = Gold();
  const size_t before = f->level().collectibles.size();

  ASSERT_TRUE(f->player().Kill(*Teased()));
  const float hitAt = ModelHeight();
  f->Frames(5);
  EXPECT_EQ(ModelHeight(), hitAt) << "the jump stops with the death";
  EXPECT_EQ(Gold(), gold + 8) << "7.6 gold, rounded";
  EXPECT_FALSE(f->player().Kill(*Teased()));
  EXPECT_EQ(Gold(), gold + 8) << "paid once";

  std::vector<hh::Collectible*> drops;
  // New collectibles are appended to the level's list, so the entries from `before` on are the
  // drops, in the order of their kinds.
  for (size_t i = before; i < f->level().collectibles.size(); ++i) drops.push_back(f->level().collectibles[i].Get());
  ASSERT_EQ(drops.size(), param.dropped.size());
  for (hh::Collectible* drop : drops) EXPECT_FALSE(drop->collider->enabled()) << "not collectable in the air";
  // Long enough for the drops to land, which is when their colliders are switched on.
  f->Seconds(1.1f);

  const Vector3 origin = teaser.transform().position();
  float firstAngle = 0;
  for (size_t i = 0; i < drops.size(); ++i) {
    SCOPED_TRACE("drop " + std::to_string(i));
    const int kind = param.dropped[i];
    EXPECT_EQ(drops[i]->Parameters(), teaser.collectibleParameters[static_cast<size_t>(kind)]);
    EXPECT_TRUE(drops[i]->collider->enabled()) << "collectable once landed";
    const Vector3 away = drops[i]->transform().position() - origin;
    EXPECT_NEAR(std::hypot(away.x, away.z), hh::Teaser::DROP_DISTANCE, 0.2f);
    const float angle = std::atan2(away.z, away.x) * 180.0f / 3.14159265f;
    // The starting direction is not known to the test, so the first drop sets it and the others
    // are measured against it. Subtracting its own quarter turns keeps this right even if the
    // first drop is not kind 0.
    if (i == 0) firstAngle = angle - 90.0f * static_cast<float>(kind);
    // A kind left out leaves its quarter empty instead of closing the gap. With the key found and
    // the first drop at 100 degrees, kind 3 belongs at 370, which atan2 reports as 10; 10 - 100 -
    // 270 is -360, and the remainder is 0.
    const float turned = std::remainder(angle - firstAngle - 90.0f * static_cast<float>(kind), 360.0f);
    EXPECT_NEAR(turned, 0, 2.0f) << "a quarter turn per kind in the list";
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, TeaserDeathTest,
                         ::testing::Values(DeathCase{"KeyNotFound", false, {0, 1, 2, 3}},
                                           DeathCase{"KeyFound", true, {0, 1, 3}}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) { return info.param.name; });

TEST_F(TeaserTest, ARevivedMatchStartsTheSameMachineAgain) {
  Play(2, 1);
  // Lets the model land first, so that finding it below the floor after the revive shows a new
  // start of the jump.
  f->Seconds(1);
  ASSERT_EQ(State(), TeaserAction::Taunt);
  // The state's address serves as identity: a rebuilt machine would hold a different state object.
  const hh::FSMState* taunt = Teaser()->teaserAction->teaserFsm.GetState(TeaserAction::Taunt);
  f->game().GameStateController->ChangeState(hh::GameState::REVIVE);
  ASSERT_TRUE(f->RunUntil(hh::GameState::IN_GAME));
  EXPECT_EQ(Teaser()->teaserAction->teaserFsm.GetState(TeaserAction::Taunt), taunt) << "the same machine";
  EXPECT_EQ(State(), TeaserAction::Taunt);
  EXPECT_LT(ModelHeight(), FLOOR - 0.5f) << "popping out from under the lid again";
  f->Seconds(1);
  EXPECT_NEAR(ModelHeight(), FLOOR, 1e-3f);
}

TEST_F(TeaserTest, TearingTheTeaserDownGivesItsCharacterBack) {
  Play(1, 0);
  // A handle reads as null once its character is destroyed, where a plain pointer would dangle.
  engine::Handle<hh::Character> teased(Teased());
  hh::FSMState& inGame = *f->game().GameStateController->inGameState;
  // The teaser has one action among those of the in-game state. It must go with the teaser, or the
  // state would keep calling into a destroyed object.
  const size_t actions = inGame.GetActions().size();
  f->engine.Destroy(Teaser()->gameObject());
  f->Frames(1);
  EXPECT_EQ(teased.Get(), nullptr);
  EXPECT_EQ(inGame.GetActions().size(), actions - 1);
}

TEST(TeaserReader, EachBadFieldIsNamedAndATeaserWithNoGameStaysQuiet) {
  engine::Engine engine;
  engine::LoadContext context(engine, "Level9.json");
  engine::LogCapture log;
  // Each field is bad in its own way: above the range, below it, an unknown role and an unknown
  // kind. Reading must go on after an error, so that one pass reports all four and still returns
  // the object.
  const engine::GameObject* object = engine::BuildObject(engine::Json::parse(R"({
    "name": "Hatch", "components": [ { "type": "Teaser", "chanceToShowUp": 2, "timeSleep": -1,
      "role": "Wizard", "collectibleParameters": ["Nope"] } ] })"), engine, context, nullptr);
  ASSERT_NE(object, nullptr);
  const std::string errors = context.ErrorText();
  for (const char* field : {"chanceToShowUp", "timeSleep", "role", "collectibleParameters"}) {
    EXPECT_NE(errors.find("Level9.json: object 'Hatch', field '" + std::string(field) + "'"), std::string::npos)
        << field << " in: " << errors;
  }
  EXPECT_NE(errors.find("no collectible kind named 'Nope'"), std::string::npos);
  const hh::Teaser* teaser = object->GetComponent<hh::Teaser>();
  ASSERT_NE(teaser, nullptr);
  EXPECT_EQ(teaser->chanceToShowUp, 0.5f) << "a bad value keeps the default";
  // With no game there is no machine, so code that reaches for `teaserAction` has to allow for
  // null here.
  EXPECT_EQ(teaser->teaserAction, nullptr);
  EXPECT_TRUE(log.Contains("Teaser 'Hatch': no game to play in"));
}

}  // namespace

// The radar and its aids: the minimap's icon colours and their reveal, the combat marks and the
// big radar, the compass's south mark, the screen-edge arrows of a Kira player, and the world
// markers' rhythm.

#include <gtest/gtest.h>

#include "controls/radar/compass.h"
#include "controls/radar/indicator.h"
#include "controls/radar/minimap_icons.h"
#include "controls/radar/minimap_view.h"
#include "controls/radar/radar_controller.h"
#include "controls/radar/tracker.h"
#include "core/event_broker.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/canvas.h"
#include "ui/framework/ui_layers.h"
#include "ui/screens_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using hh::MinimapIconManager;

// Joins the test framework's base with the shared screens fixture, and adds the look-ups and the
// start-up that the icon tests have in common.
struct RadarTest : ::testing::Test, screens_test::ScreensFixture {
  hh::Character* FirstOther(bool humanSide) {
    auto others = Others(humanSide);
    // Null when that side has no such character.
    return others.empty() ? nullptr : others.front();
  }
  MinimapIconManager& IconOf(hh::Character& c) { return *c.gameObject().GetComponent<MinimapIconManager>(); }
  void StartWithIcons(hh::Role role, int displayLevel) {
    // The order counts: the level is chosen before the match starts on it, and the icons are
    // attached once the match has its characters.
    SetDisplayLevel(displayLevel);
    StartMatch(role);
    MinimapIconManager::AttachToLevelCharacters();
  }
};

TEST_F(RadarTest, TheFirstThreeLevelsShowEnemiesRedFromTheStart) {
  // Level 3 is the last one with enemies shown from the start. The next test takes level 4, so the
  // two together pin the boundary.
  StartWithIcons(hh::Role::Human, 3);
  EXPECT_EQ(IconOf(player()).sprite, MinimapIconManager::PLAYER_COLOR);
  EXPECT_EQ(IconOf(*FirstOther(true)).sprite, MinimapIconManager::ALLY_COLOR);
  EXPECT_EQ(IconOf(*FirstOther(false)).sprite, MinimapIconManager::ENEMY_COLOR);
}

TEST_F(RadarTest, LaterEnemiesShowOnlyWhileRevealedAndADeadCharacterHasNoIcon) {
  StartWithIcons(hh::Role::Human, 4);
  hh::Character& monster = *FirstOther(false);
  // No event has been sent yet, so hidden is the state this enemy starts in.
  EXPECT_FALSE(IconOf(monster).IsShown());
  hh::EventBroker::Instance()->EmitShowEnemy();
  EXPECT_EQ(IconOf(monster).sprite, MinimapIconManager::ENEMY_COLOR);
  EXPECT_EQ(IconOf(*FirstOther(true)).sprite, MinimapIconManager::ALLY_COLOR);  // allies keep their green
  hh::EventBroker::Instance()->EmitHideEnemy();
  EXPECT_FALSE(IconOf(monster).IsShown());
  hh::EventBroker::Instance()->EmitShowEnemy();
  // The enemy dies while the reveal is still on, so it is the death alone that takes the icon
  // away.
  monster.CanDie = true;
  monster.Die(nullptr);
  EXPECT_FALSE(IconOf(monster).IsShown());
  hh::EventBroker::Instance()->EmitShowEnemy();  // the dead are not revealed
  EXPECT_FALSE(IconOf(monster).IsShown());
}

TEST_F(RadarTest, DeathsLeaveCombatMarksAndTheBigRadarTakesTheWholeLevel) {
  hh::RadarController& radar = hh::CreateScreen<hh::RadarController>(engine, "Radar", hh::ui_layers::HUD);
  // The radar is up before the match starts, so it is there for the level and for the death that
  // follows.
  radar.Show(true);
  StartWithIcons(hh::Role::Human, 2);
  Frames(2);
  ASSERT_FALSE(radar.view->footprints.empty());  // the level's floor and walls
  hh::Character& monster = *FirstOther(false);
  // Copied by value before the death, since the mark is compared with this exact position
  // afterwards.
  const Vector3 where = monster.transform().position();
  monster.CanDie = true;
  monster.Die(nullptr);
  ASSERT_EQ(radar.combatMarks().size(), 1u);
  EXPECT_EQ(radar.combatMarks().front(), where);
  Frames(1);
  // In minimap mode the camera hangs 10 units above the player; the big radar below lowers it to
  // 5.
  EXPECT_NEAR(radar.RadarCamera->transform().position().y, player().transform().position().y + 10, 1e-3f);

  hh::EventBroker::Instance()->EmitOpenBigRadar();
  // No frame runs after the event, so the mode, the size, the camera height and the sorting order
  // must all change while it is being sent.
  EXPECT_TRUE(radar.IsBigRadarOpen());
  EXPECT_FALSE(radar.IsFollowingPlayer());
  EXPECT_GT(radar.orthographicSize, hh::RadarController::MINIMAP_SIZE);
  EXPECT_NEAR(radar.RadarCamera->transform().position().y, player().transform().position().y + 5, 1e-3f);
  // Over the match's buttons and crosshair.
  const engine::ui::Canvas& canvas = *radar.gameObject().GetComponent<engine::ui::Canvas>();
  EXPECT_EQ(canvas.sortingOrder, hh::RadarController::BIG_RADAR_SORTING_ORDER);
  hh::EventBroker::Instance()->EmitCloseBigRadar();
  // Closing has to undo each of these changes: following, size and sorting order.
  EXPECT_TRUE(radar.IsFollowingPlayer());
  EXPECT_FLOAT_EQ(radar.orthographicSize, hh::RadarController::MINIMAP_SIZE);
  EXPECT_EQ(canvas.sortingOrder, hh::RadarController::SORTING_ORDER);
}

TEST(MinimapProjection, NorthIsUpAndTheCameraIsInTheMiddle) {
  hh::MinimapView view;
  view.centre = {10, 20};
  // The size is half the height of the view, so 25 world units fill half of the 300-pixel square:
  // 150 / 25 = 6 pixels per unit.
  view.orthographicSize = 25;
  const engine::ui::UiRect rect{-150, -150, 300, 300};
  const Vector2 middle = view.ToLocal({10, 20}, rect);
  EXPECT_NEAR(middle.x, 0, 1e-4f);
  EXPECT_NEAR(middle.y, 0, 1e-4f);
  const Vector2 north = view.ToLocal({10, 45}, rect);
  // 45 - 20 = 25 units north, times 6, is 150, the top edge. The point to the east reaches the
  // right edge in the same way.
  EXPECT_NEAR(north.y, 150, 1e-3f);
  const Vector2 east = view.ToLocal({35, 20}, rect);
  EXPECT_NEAR(east.x, 150, 1e-3f);
}

// The angle counts counter-clockwise, so the strip runs from its right end (0) to its left (1):
// looking east, south (to the right) sits a quarter of the way in from the right end.
TEST(CompassStrip, TheSouthMarkIsInTheMiddleWhenTheViewLooksSouth) {
  struct Case {
    Vector2 heading;
    float t;
  };
  // Each value fits (angle + 180) / 360, with the angle counted counter-clockwise from the heading
  // to the mark. Facing east, south lies at -90, which gives 0.25; facing west it lies at +90,
  // which gives 0.75.
  for (const Case& c : {Case{{0, -1}, 0.5f}, Case{{1, 0}, 0.25f}, Case{{-1, 0}, 0.75f}}) {
    EXPECT_NEAR(hh::Compass::StripPoint(c.heading, {0, -1}), c.t, 1e-4f) << c.heading.x << "," << c.heading.y;
  }
  const float north = hh::Compass::StripPoint({0, 1}, {0, -1});
  // Facing north, the mark lies at 180 or -180 degrees, which is the same direction, so rounding
  // may put it at either end of the strip.
  EXPECT_TRUE(north < 0.01f || north > 0.99f);  // at one end or the other
}

TEST(TrackerPlacement, AnOffScreenTargetGetsAnArrowOnTheEdgePointingAtIt) {
  const Vector2 area{1920, 1080}, centre{960, 540}, arrow{70, 70};
  // The first argument runs from 0 to 1 across the screen in x and y, with the distance in front
  // of the camera as z.
  EXPECT_FALSE(hh::PlaceTracker({0.5f, 0.5f, 10}, area, centre, arrow));  // on screen
  EXPECT_FALSE(hh::PlaceTracker({1.05f, 0.5f, 10}, area, centre, arrow));  // just past the edge still counts
  const auto right = hh::PlaceTracker({2.0f, 0.5f, 10}, area, centre, arrow);
  ASSERT_TRUE(right);
  // 2.0 * 1920 = 3840 lies far past the edge, so the arrow is held back by half its own width:
  // 1920 - 35 = 1885. The height stays at 0.5 * 1080 = 540.
  EXPECT_NEAR(right->position.x, 1920 - 35, 1e-3f);
  EXPECT_NEAR(right->position.y, 540, 1e-3f);
  // An angle of 0 points up and positive angles turn counter-clockwise, so right is -90.
  EXPECT_NEAR(right->angle, -90, 1e-3f);  // turned to point right
  const auto above = hh::PlaceTracker({0.5f, 3.0f, 10}, area, centre, arrow);
  ASSERT_TRUE(above);
  EXPECT_NEAR(above->position.y, 1080 - 35, 1e-3f);
  EXPECT_NEAR(above->angle, 0, 1e-3f);
  // Behind the camera the point is mirrored: straight behind and to the left shows on the right.
  const auto behind = hh::PlaceTracker({-1.0f, 0.5f, -5}, area, centre, arrow);
  ASSERT_TRUE(behind);
  // Mirrored about the middle, -1 becomes 2, which ends at the right edge like the first arrow.
  EXPECT_GT(behind->position.x, 1800);
}

struct TrackerTest : RadarTest {
  // The first human, moved `distance` units straight behind the player.
  hh::Character& HumanBehind(float distance) {
    hh::Character& human = *FirstOther(true);
    const Vector3 back = -player().transform().forward();
    human.transform().SetPosition(player().transform().position() + back * distance);
    return human;
  }
  int Shown(const std::shared_ptr<hh::UITrackerAction>& action) {
    int n = 0;
    // Entries that are null or hidden are passed over, so the list's length does not matter, only
    // what is on screen.
    for (const auto& t : action->trackers) n += t && t->IsShown() ? 1 : 0;
    return n;
  }
};

TEST_F(TrackerTest, AKiraPlayerSeesArrowsToHumansWithinFortyUnitsAndNoOneElseDoes) {
  engine::GameObject& object = hh::CreateScreenRoot(engine, "Trackers", hh::ui_layers::WORLD_MARKERS);
  hh::UITracker& ui = object.AddComponent<hh::UITracker>();
  ASSERT_TRUE(RunUntilLobby());
  Frames(1);
  // The lobby and one frame come first, because the action is expected to exist only from then on.
  ASSERT_TRUE(ui.trackerAction);
  StartMatch(hh::Role::Kira);
  // The player's eyes (the window's view rig makes them; headless there is none).
  engine::GameObject& eyes = engine.CreateGameObject("Eyes");
  eyes.tag = "MainCamera";
  eyes.AddComponent<engine::Camera>();
  // The eyes take the player's rotation, so whatever stands behind the player is behind the camera
  // too.
  eyes.transform().SetPositionAndRotation(player().transform().position() + Vector3(0, 1.6f, 0), player().transform().rotation());
  // All the humans are first sent 300 units away, far out of range, so only the one that
  // HumanBehind brings back can add an arrow.
  for (hh::Character* h : Others(true)) h->transform().SetPosition(player().transform().position() + Vector3(0, 0, 300));
  HumanBehind(35);
  Frames(1);
  EXPECT_EQ(Shown(ui.trackerAction), 1);
  // The same human moves from 35 to 45 units, which puts the forty-unit limit between the two
  // checks.
  HumanBehind(45);
  Frames(1);
  EXPECT_EQ(Shown(ui.trackerAction), 0);
  game().GameStateController->ChangeState(hh::GameState::END_GAME);
  // Checked without a frame in between: the arrows must go during the change of state itself.
  EXPECT_EQ(Shown(ui.trackerAction), 0);
}

TEST_F(TrackerTest, AHumanPlayerNeverSeesArrows) {
  engine::GameObject& object = hh::CreateScreenRoot(engine, "Trackers", hh::ui_layers::WORLD_MARKERS);
  hh::UITracker& ui = object.AddComponent<hh::UITracker>();
  StartMatch(hh::Role::Human);
  for (hh::Character* m : Others(false)) {
    // Twenty units is well within the range that counts for a Kira player, so distance is not what
    // keeps the arrows away.
    m->transform().SetPosition(player().transform().position() - player().transform().forward() * 20.0f);
  }
  Frames(2);
  EXPECT_EQ(Shown(ui.trackerAction), 0);
}

TEST_F(RadarTest, AnIndicatorPopsThreeTimesOnTheBeatThenHides) {
  engine::GameObject& marker = engine.CreateGameObject("Marker");
  hh::Indicator& indicator = marker.AddComponent<hh::Indicator>();
  // Long enough that the marker's own time limit cannot cut into the rhythm measured below.
  indicator.duration = 100;
  Frames(1);
  // Taken as a baseline, since the marker may already have popped when it was first enabled.
  const int before = indicator.appearPlays;
  indicator.ShowFor(1);
  EXPECT_EQ(indicator.appearPlays, before + 1);
  // The extra 0.02 seconds moves this check and the later ones just past the beat instead of right
  // on it.
  Seconds(hh::Indicator::RHYTHM_SECONDS + 0.02f);
  EXPECT_EQ(indicator.appearPlays, before + 2);
  Seconds(hh::Indicator::RHYTHM_SECONDS);
  EXPECT_EQ(indicator.appearPlays, before + 3);
  EXPECT_TRUE(marker.activeSelf());
  Seconds(hh::Indicator::RHYTHM_SECONDS);
  // Pops come at zero, one and two beats, and the marker goes at the third.
  EXPECT_FALSE(marker.activeSelf());

  indicator.duration = 0.5f;
  marker.SetActive(true);  // with a duration it goes by itself
  Seconds(0.6f);
  EXPECT_FALSE(marker.activeSelf());
}

}  // namespace

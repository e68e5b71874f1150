// Doors between two halves of a floor split by a wall with a near and a far gap: a door in the
// near gap opens for a character looking at it from close by, swings away from it, closes by
// itself, and keeps agents to the far gap while it is shut. Each movement of the four kinds.

#include <gtest/gtest.h>

#include <vector>

#include "characters/character.h"
#include "characters/character_world.h"
#include "collectibles/door_animation_handlers.h"
#include "collectibles/door_controller.h"
#include "collectibles/portal_opener.h"
#include "controls/perspective_camera.h"
#include "core/event_broker.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/nav/nav_test_levels.h"

namespace {

using engine::Vector3;
using hh::DoorController;

// Builds a floor split by a wall, hangs doors in its near gap and lets characters look at them.
// The mesh and the event broker are set up first, then the wall; Door adds a door with the chosen
// movement and Looker a character facing it. Look fires the character's role event, on which its
// attached opener acts, so a test decides when a look happens. Afterwards the tests run the clock
// and read the leaves, their layers and the mesh, where a shut door blocks the straight way
// through.
class DoorWorld : public character_test::CharacterWorld {
 public:
  DoorWorld() {
    engine::InstallNavigation(engine).AddNavMesh(nav_test::Bake(nav_test::WallWithTwoGaps()));
    engine.CreateGameObject("Hub").AddComponent<hh::EventBroker>();
    // The three pieces cover z from -10 to -1, from 1 to 6 and from 8 to 10. That leaves the near
    // gap between -1 and 1 and the far gap between 6 and 8.
    Wall({0, 1, -5.5f}, {0.4f, 2, 9});
    Wall({0, 1, 3.5f}, {0.4f, 2, 5});
    Wall({0, 1, 9}, {0.4f, 2, 2});
  }

  void Wall(Vector3 center, Vector3 size) {
    engine::GameObject& wall = engine.CreateGameObject("Wall");
    wall.SetLayer(engine::Layers::Wall);
    wall.transform().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  // A leaf of `length` along z from its hinge at `hinge`, on the door layer, kinematic.
  engine::GameObject& Leaf(engine::GameObject& door, const char* name, Vector3 hinge, float length, float fromHinge = 1) {
    engine::GameObject& leaf = engine.CreateGameObject(name, &door.transform());
    leaf.SetLayer(engine::Layers::Door);
    leaf.transform().SetPosition(hinge);
    leaf.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& box = leaf.AddComponent<engine::BoxCollider>();
    // The object sits at its hinge and the box is shifted half a length away, so turning the
    // object swings the leaf about its edge. With fromHinge at -1 the leaf extends towards
    // negative z: a hinge at 1 and length 1 cover z from 1 down to 0.
    box.SetCenter({0, 1.05f, fromHinge * length / 2});
    // The box is 0.06 shorter than the leaf, which leaves 0.03 free at each end.
    box.SetSize({0.08f, 2.1f, length - 0.06f});
    return leaf;
  }

  // A door across the near gap (z from -1 to 1), blocking the mesh while it is shut.
  template <class Handler = hh::SingleDoorAnimationHandler>
  DoorController& Door() {
    engine::GameObject& door = engine.CreateGameObject("Door");
    DoorController& controller = door.AddComponent<DoorController>();
    // Matches the hole in the wall: 0.4 thick, 2 high and 2 wide.
    controller.doorway = {0.4f, 2, 2};
    controller.connectRoom = {3, 4};
    Handler& handler = door.AddComponent<Handler>();
    // The handlers name their leaves differently, so the choice must be made at compile time; a
    // plain if would not compile. Any type not listed falls to the last branch and needs a roller.
    if constexpr (std::is_same_v<Handler, hh::SingleDoorAnimationHandler>) {
      handler.Rotor = &Leaf(door, "Rotor", {0, 0, -1}, 2);
    } else if constexpr (std::is_same_v<Handler, hh::DoubleDoorAnimationHandler>) {
      handler.RotorA = &Leaf(door, "RotorA", {0, 0, -1}, 1);
      handler.RotorB = &Leaf(door, "RotorB", {0, 0, 1}, 1, -1);
    } else if constexpr (std::is_same_v<Handler, hh::SlideDoorAnimationHandler>) {
      handler.firstHalf = &Leaf(door, "FirstHalf", {0, 0, -1}, 1);
      handler.secondHalf = &Leaf(door, "SecondHalf", {0, 0, 1}, 1, -1);
    } else {
      handler.roller = &Leaf(door, "Roller", {0, 0, -1}, 2);
    }
    // The frames run only after the leaves are assigned, and before tests read the controller's
    // handler or the mesh.
    Frames(2);
    return controller;
  }

  // A human at `feet` looking along `look`, with its door opener.
  hh::Character& Looker(Vector3 feet, Vector3 look) {
    hh::Character& c = Ready(hh::Role::Human, false, feet);
    c.transform().SetForward(look);
    // The eye may be absent. Where there is one, it is turned together with the body so that both
    // face the same way.
    if (hh::PerspectiveCamera* eye = c.perspectiveCamera.Get()) eye->transform().SetForward(look);
    hh::DoorOpener::Attach(c);
    Frames(1);
    return c;
  }
  void Look(hh::Character& c) {
    // Characters and leaves are moved through their transforms, so physics must be brought up to
    // date before the look searches for a door.
    engine::Physics::SyncTransforms();
    c.OnDoRole.Invoke();
  }

  bool NearGapOpen() {
    engine::NavMeshHit hit;
    // The mesh raycast returns true when something blocks the line, hence the negation. The line
    // crosses the wall in the middle of the near gap.
    return !engine::NavMesh::Raycast({-3, 0, 0}, {3, 0, 0}, hit);
  }
};

TEST(Door, ACharacterLookingAtItFromCloseByOpensItAndTheRoomsBehindAreTold) {
  DoorWorld world;
  DoorController& door = world.Door();
  std::vector<int> rooms;
  // Registered after the door is built and before the first look, so the list holds just what the
  // looks cause.
  hh::EventBroker::Instance()->OnOpenRoom.AddListener([&](int room) { rooms.push_back(room); });
  hh::Character& far = world.Looker({-3.4f, 0, 0}, {1, 0, 0});
  world.Look(far);
  EXPECT_FALSE(door.IsOpen) << "3 units and more is too far";
  hh::Character& near = world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0});
  world.Look(near);
  EXPECT_TRUE(door.IsOpen);
  // Both rooms the door connects are announced, in the order they were given to it.
  EXPECT_EQ(rooms, (std::vector<int>{3, 4}));
  world.Look(near);
  EXPECT_EQ(rooms.size(), 2u) << "an open door ignores further looks";
}

TEST(Door, ItSwingsAwayFromWhoeverOpensItFromEitherSide) {
  // A new world for each side, so the second run starts with a shut door.
  for (const float side : {-1.0f, 1.0f}) {
    DoorWorld world;
    DoorController& door = world.Door();
    hh::Character& c = world.Looker({side * 1.8f, 0, 0.3f}, {-side, 0, 0});
    world.Look(c);
    world.Seconds(1.1f);
    engine::GameObject& rotor = *static_cast<hh::SingleDoorAnimationHandler*>(door.doorAnimHandler.Get())->Rotor;
    // The free end of a leaf 2 units long, measured from its hinge at x 0. Fully swung it lies
    // near x 2 or -2, and multiplying by the side makes "away from the opener" negative in both
    // runs.
    const Vector3 leafEnd = rotor.transform().TransformPoint({0, 0, 2});
    EXPECT_LT(leafEnd.x * side, -1.5f) << "opened from the side x " << side;
    EXPECT_EQ(rotor.layer(), engine::Layers::House) << "open, the look no longer finds it";
  }
}

TEST(Door, ItClosesByItselfFiveSecondsAfterItBeganToOpenAndMayOpenAgainOnceShut) {
  DoorWorld world;
  DoorController& door = world.Door();
  engine::GameObject& rotor = *static_cast<hh::SingleDoorAnimationHandler*>(door.doorAnimHandler.Get())->Rotor;
  const engine::Quaternion shut = rotor.transform().rotation();
  hh::Character& c = world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0});
  world.Look(c);
  // Between the start of closing at 5 s and its end. The look that follows must neither reopen the
  // door nor delay it: 0.6 s later, about 6.1 s in all, it is shut.
  world.Seconds(5.5f);
  EXPECT_TRUE(door.IsOpen) << "closing, not yet shut";
  world.Look(c);
  world.Seconds(0.6f);
  EXPECT_FALSE(door.IsOpen);
  EXPECT_LT(engine::AngleBetween(rotor.transform().rotation(), shut), 1.0f);
  // The leaf returns to the door layer a frame after shutting at the latest, and a look can only
  // find it there.
  world.Frames(1);
  EXPECT_EQ(rotor.layer(), engine::Layers::Door);
  world.Look(c);
  EXPECT_TRUE(door.IsOpen) << "a look after it shut opens it again";
}

TEST(Door, WhileShutItKeepsAgentsToTheOtherGapAndOpenItLetsThemThrough) {
  DoorWorld world;
  DoorController& door = world.Door();
  EXPECT_FALSE(world.NearGapOpen());
  engine::GameObject& walker = world.engine.CreateGameObject("Walker");
  walker.transform().SetPosition({-5, 0, 0});
  engine::NavMeshAgent& agent = walker.AddComponent<engine::NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // Stays NAN if the walker never crosses the wall. A comparison with NAN is false, so the check
  // below fails in that case as well.
  float crossedAt = NAN;
  for (int i = 0; i < 1200 && agent.remainingDistance() > 0.01f; ++i) {
    const float x = walker.transform().position().x;
    world.Frames(1);
    // The wall stands at x 0, so the step on which x changes sign tells which gap was used. A z
    // above 6 can only be the far one.
    if (x < 0 && walker.transform().position().x >= 0) crossedAt = walker.transform().position().z;
  }
  EXPECT_GT(crossedAt, 6) << "round by the far gap";
  hh::Character& c = world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0});
  world.Look(c);
  // Lets the removal of the door's obstacle reach the mesh before the line is tested again.
  world.Frames(2);
  EXPECT_TRUE(door.IsOpen);
  EXPECT_TRUE(world.NearGapOpen());
  // Beyond the five seconds open and the closing movement, so the obstacle must be back.
  world.Seconds(6.2f);
  EXPECT_FALSE(world.NearGapOpen()) << "shut again";
}

TEST(Door, SlidingHalvesPartSixUnitsEachAndMeetAgain) {
  DoorWorld world;
  DoorController& door = world.Door<hh::SlideDoorAnimationHandler>();
  auto& handler = *static_cast<hh::SlideDoorAnimationHandler*>(door.doorAnimHandler.Get());
  // The shut positions, against which both the opening and the return are measured.
  const Vector3 a = handler.firstHalf->transform().position(), b = handler.secondHalf->transform().position();
  world.Look(world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0}));
  // Opening takes a second, so 1.05 s is just past its end. The later 5.1 s bring the total to
  // 6.15, just past the end of closing.
  world.Seconds(1.05f);
  EXPECT_NEAR(handler.firstHalf->transform().position().z, a.z - 6, 1e-3f);
  EXPECT_NEAR(handler.secondHalf->transform().position().z, b.z + 6, 1e-3f);
  world.Seconds(5.1f);
  EXPECT_NEAR(handler.firstHalf->transform().position().z, a.z, 1e-3f);
  EXPECT_NEAR(handler.secondHalf->transform().position().z, b.z, 1e-3f);
}

TEST(Door, TheShutterRollsUpAndDown) {
  DoorWorld world;
  DoorController& door = world.Door<hh::RollUpDoorAnimationHandler>();
  engine::GameObject& roller = *static_cast<hh::RollUpDoorAnimationHandler*>(door.doorAnimHandler.Get())->roller;
  world.Look(world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0}));
  world.Seconds(0.95f);
  // The leaf's length runs along z from its hinge, so scaling z to zero rolls it up towards that
  // end.
  EXPECT_NEAR(roller.transform().localScale().z, 0, 1e-4f) << "up in nine tenths of the opening";
  EXPECT_EQ(roller.layer(), engine::Layers::House);
  world.Seconds(5.2f);
  EXPECT_NEAR(roller.transform().localScale().z, 1, 1e-4f);
  EXPECT_EQ(roller.layer(), engine::Layers::Door);
}

TEST(Door, BothLeavesOfADoubleDoorSwingAwayTogether) {
  DoorWorld world;
  DoorController& door = world.Door<hh::DoubleDoorAnimationHandler>();
  auto& handler = *static_cast<hh::DoubleDoorAnimationHandler*>(door.doorAnimHandler.Get());
  world.Look(world.Looker({-1.8f, 0, 0.3f}, {1, 0, 0}));
  world.Seconds(1.05f);
  // The second leaf is built towards negative z, so its free end is at local -1 where the first
  // has 1. Each leaf is 1 unit long, so x above 0.9 means an almost full quarter turn, away from
  // the opener at negative x.
  EXPECT_GT(handler.RotorA->transform().TransformPoint({0, 0, 1}).x, 0.9f);
  EXPECT_GT(handler.RotorB->transform().TransformPoint({0, 0, -1}).x, 0.9f);
}

}  // namespace

// --- The hatch --------------------------------------------------------------------------------

namespace {

// A hatch of bare objects, two lids under one parent, with the opener wired to them. The pointers
// are borrowed from the engine, so it must outlive the hatch.
struct Hatch {
  explicit Hatch(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateGameObject("Hatch");
    left = &engine.CreateGameObject("LeftDoor", &o.transform());
    right = &engine.CreateGameObject("RightDoor", &o.transform());
    portal = &o.AddComponent<hh::PortalOpener>();
    portal->leftDoor = left;
    portal->rightDoor = right;
  }
  // How far the lid has turned from shut, in degrees.
  float Tilt(engine::GameObject* lid) const {
    // The lids are created without a rotation, so identity is the shut pose. The angle has no
    // sign: it tells how far a lid turned, not which way.
    return engine::AngleBetween(lid->transform().localRotation(), engine::IdentityRotation());
  }
  engine::GameObject* left;
  engine::GameObject* right;
  hh::PortalOpener* portal;
};

TEST(PortalOpener, OpeningTwiceWithinTheOpeningTimeTurnsTheLidsOnceAndAnEarlyCloseIsDropped) {
  character_test::CharacterWorld world;
  Hatch hatch(world.engine);
  world.Frames(1);
  hatch.portal->Open();
  world.Seconds(0.3f);
  EXPECT_TRUE(hatch.portal->IsOpenning());
  const float midway = hatch.Tilt(hatch.left);
  hatch.portal->Open();  // only refreshes the opening time
  // Asked for while the lids are still opening, so it is ignored and not kept for later.
  hatch.portal->Close(0);
  world.Seconds(0.1f);
  // The lid must have gone on by more than a degree in the 0.1 s since the early close; a stopped
  // or closing lid would not have.
  EXPECT_GT(hatch.Tilt(hatch.left), midway + 1) << "still opening";
  // About 1 s after the first call. The lids rest at 179 and not at twice that, so the second call
  // added no turn, and the refreshed opening time has run out.
  world.Seconds(0.6f);
  EXPECT_NEAR(hatch.Tilt(hatch.left), 179, 0.5f);
  EXPECT_NEAR(hatch.Tilt(hatch.right), 179, 0.5f);
  EXPECT_FALSE(hatch.portal->IsOpenning());
  // Opening is over now, so this close is accepted and brings both lids back to their shut pose.
  hatch.portal->Close(0.2f);
  world.Seconds(0.8f);
  EXPECT_NEAR(hatch.Tilt(hatch.left), 0, 0.5f);
  EXPECT_NEAR(hatch.Tilt(hatch.right), 0, 0.5f);
}

}  // namespace

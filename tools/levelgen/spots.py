"""Spots of a level that characters use: hiding places, hazards, collectible spawners and the
points side quests put their objects at."""

import math
import random

import palette as P
from gameplay import _claim, _spots
from scene import Obj, CLOSET, OBSTACLE


# --- hiding places -------------------------------------------------------------------------------

def hiding(level, plan, rng, spots):
    group = spots.group("Hiding")
    for p in _spots(plan, rng, level.closets, clearance=1.4, spacing=8.0):
        o = group.numbered("Closet", position=p, layer=CLOSET, rotation=(0, rng.choice((0, 90, 180, 270)), 0))
        o.add("BoxCollider", center=[0, 1.1, 0], size=[1.4, 2.2, 0.8])
        o.add("MeshRenderer", offset=[0, 1.1, 0], size=[1.4, 2.2, 0.8], color=P.CLOSET)
        o.add("MeshRenderer", offset=[0.1, 1.2, -0.43], size=[0.06, 0.3, 0.06], color=P.SAFE_DOOR)
    for p in _spots(plan, rng, level.hatches, clearance=1.2, spacing=8.0, floors=[0.0]):
        o = group.numbered("Hatch", position=p)
        o.add("MeshRenderer", offset=[0, 0.02, 0], size=[1.6, 0.04, 1.6], color=P.HATCH)
        left = o.child(Obj("LeftDoor", (-0.75, 0.05, 0)))
        left.add("MeshRenderer", offset=[0.37, 0, 0], size=[0.74, 0.04, 1.5], color=P.CABINET)
        right = o.child(Obj("RightDoor", (0.75, 0.05, 0)))
        right.add("MeshRenderer", offset=[-0.37, 0, 0], size=[0.74, 0.04, 1.5], color=P.CABINET)
        o.add("PortalOpener", leftDoor=left.path, rightDoor=right.path, openTime=0.5).add("AudioSource",
                                                                                         spatialBlend=1)


# --- hazards -------------------------------------------------------------------------------------

def hazards(level, plan, rng, spots):
    group = spots.group("Hazards")
    for p in _spots(plan, rng, level.puddles, clearance=1.6, spacing=10.0):
        o = group.numbered("Puddle", position=p)
        o.add("MeshRenderer", primitive="Cylinder", offset=[0, 0.01, 0], size=[2.6, 0.01, 1.8], color=P.PUDDLE)
        o.add("BoxCollider", center=[0, 0.5, 0], size=[2.6, 1, 1.8], isTrigger=True)
        o.add("Puddle", footprintLifeTime=2, timeBetweenFootStep=0.2, affectTime=8, puddleSprite=o.path)
    for i in range(level.teleports):
        teleport_pair(plan, rng, group, i + 1)
    for p in _spots(plan, rng, level.fires, clearance=1.5, spacing=12.0):
        o = group.numbered("Fire", position=p, layer=OBSTACLE)
        o.add("BoxCollider", center=[0, 0.4, 0], size=[0.6, 0.8, 0.6])
        o.add("MeshRenderer", primitive="Cylinder", offset=[0, 0.4, 0], size=[0.6, 0.4, 0.6], color=P.FIRE_BIN)
        flames = o.child(Obj("Flames", (0, 0.85, 0)))
        flames.add("ParticleSystem", loop=True, playOnAwake=False, rateOverTime=30, startLifetime=[0.4, 0.9],
                   startSpeed=[0.8, 1.6], startSize=[0.25, 0.5], endSizeScale=0.2, startColor=P.FLAME,
                   endColor=P.SMOKE, gravityModifier=-0.15, shapeRadius=0.25, coneAngle=15, maxParticles=120)
        o.add("AudioSource", clip="fire_loop", loop=True, spatialBlend=1)
        # lastCheckTime 0: the fire tries to catch from the level's start (left unset it never would).
        o.add("Fire", chanceToBurstIntoFlames=0.3, timeBetweenCheck=2, timeToExtinguish=1, goldParameter="CollectibleGold",
              goldAmount=4, lastCheckTime=0, particleSystem=flames.path, audioSource=o.path)
    for p in _spots(plan, rng, level.chairs, clearance=1.2, spacing=8.0):
        o = group.numbered("RockingChair", position=p, layer=OBSTACLE, rotation=(0, rng.choice((0, 90, 180, 270)), 0))
        o.add("BoxCollider", center=[0, 0.5, 0], size=[0.7, 1.0, 1.0])
        o.add("MeshRenderer", offset=[0, 0.45, 0], size=[0.6, 0.08, 0.6], color=P.TABLE)
        o.add("MeshRenderer", offset=[0, 0.8, 0.3], size=[0.6, 0.7, 0.08], color=P.TABLE)
        o.add("MeshRenderer", offset=[0, 0.06, 0], size=[0.66, 0.06, 1.0], color=P.DESK)
        o.add("ChairOscillation")


def teleport_pair(plan, rng, group, index):
    """Two holes far apart; a character stepping into one lands beside the other."""
    ends = []
    for stem in ("HoleA", "HoleB"):
        for _ in range(40):
            p = plan.free_point(rng, 0, 2.6)
            if p and (not ends or math.dist((p[0], p[2]), (ends[0][1][0], ends[0][1][2])) >= plan.bounds.w * 0.3):
                _claim(plan, p, 5.2, 5.2)
                ends.append((group.child(Obj("%s_%d" % (stem, index), p)), p))
                break
    if len(ends) < 2:
        return
    for (hole, p), (other, _) in ((ends[0], ends[1]), (ends[1], ends[0])):
        center = hole.child(Obj("Center", (0, 0.02, 0)))
        landing = hole.child(Obj("Landing", (2.0, 0, 0)))
        hole.add("MeshRenderer", primitive="Cylinder", offset=[0, 0.01, 0], size=[1.6, 0.01, 1.6], color=P.HOLE)
        hole.add("BoxCollider", center=[0, 0.5, 0], size=[1.6, 1, 1.6], isTrigger=True)
        hole.add("AudioSource", spatialBlend=1)
        hole.add("TeleportationHole", connectedHole=other.path, positionAfterTeleportation=landing.path,
                 portalCollider=hole.path, holeCenter=center.path)


# --- collectible spawners ------------------------------------------------------------------------

# What the spawners lay out: gold in trails, rings and scatters for the player to run along, and
# the power-ups on single spots, a different mix on every level.
GOLD = "CollectibleGold"
RAINBOW = "CollectibleRainbow"
POWER_UPS = ["CollectibleSpeed", "CollectibleShield", "CollectibleInvisible", "CollectibleReduceDetectRange",
             "CollectibleStealth"]


def pickups(level, plan, rng, spots):
    """The collectible spawners, under one manager that hands their collectibles to the level."""
    group = spots.group("Pickups")
    group.add("CollectibleSpawnerManager")
    for i, p in enumerate(_spots(plan, rng, level.direct_pickups, clearance=1.0, spacing=8.0)):
        kind = POWER_UPS[(level.number + i) % len(POWER_UPS)]
        group.numbered("Direct", position=p).add("DirectSpawner", collectibleParameter=kind)
    for _ in range(level.line_pickups):
        line = free_line(plan, rng)
        if line:
            a, b = line
            o = group.numbered("Line", position=a)
            end = o.child(Obj("End", (b[0] - a[0], 0, b[2] - a[2])))
            start = o.child(Obj("Start"))
            o.add("LineSpawner", amount=6, startPoint=start.path, endPoint=end.path, collectibleParameter=GOLD)
    for p in _spots(plan, rng, level.circle_pickups, clearance=3.5, spacing=10.0):
        group.numbered("Circle", position=p).add("CircleSpawner", amount=5, radius=3, collectibleParameter=GOLD)
    for p in _spots(plan, rng, level.ring_pickups, clearance=3.5, spacing=10.0):
        group.numbered("Ring", position=p).add("CircleOutlineSpawner", amount=8, radius=3, startAngle=0,
                                               maxAngle=360, collectibleParameter=GOLD)
    rooms = [r for r in plan.rooms if r[0].w >= 6 and r[0].d >= 6]
    rng.shuffle(rooms)
    for rect, y, _ in rooms[:level.area_pickups]:
        group.numbered("Area", position=(round(rect.cx, 2), y, round(rect.cz, 2))).add(
            "RectangleSpawner", amount=3, size=[round(rect.w - 2, 2), 0, round(rect.d - 2, 2)], collectibleParameter=GOLD)
    # The rainbow that runs away, one a level from the second on (the first teaches the plain
    # pickups), from a random stream of its own: nothing else of a level moves for it.
    rainbows = 1 if level.number > 1 else 0
    for p in _spots(plan, random.Random(level.seed * 17 + 3), rainbows, clearance=1.5, spacing=8.0, floors=[0.0]):
        group.numbered("Rainbow", position=p).add("DirectSpawner", collectibleParameter=RAINBOW)


def free_line(plan, rng, length=10.0, tries=200):
    """Two ground-floor points `length` apart, axis-aligned, with free floor all along."""
    for _ in range(tries):
        p = plan.free_point(rng, 0, 1.0, tries=20)
        if not p:
            continue
        dx, dz = rng.choice(((1, 0), (0, 1)))
        steps = [(p[0] + dx * length * t / 8, p[2] + dz * length * t / 8) for t in range(9)]
        if all(plan.is_free(x, z, 0, 1.0) for x, z in steps):
            for x, z in steps:
                _claim(plan, (x, 0, z), 1.0, 1.0)
            return (p, (round(steps[-1][0], 2), 0, round(steps[-1][1], 2)))
    return None


# --- side quests ---------------------------------------------------------------------------------

def quest_points(level, plan, rng, spots):
    """Where quest objects appear (key cards, computers, coin boxes) and the elevator sign."""
    group = spots.group("Quest")
    objects = [group.numbered("ObjectSpawn", position=p)
               for p in _spots(plan, rng, level.object_points, clearance=1.2, spacing=10.0)]
    safes = [group.numbered("CoinSafe", position=p, rotation=(0, rng.choice((0, 90, 180, 270)), 0))
             for p in _spots(plan, rng, level.coin_points, clearance=1.2, spacing=10.0)]
    b = plan.bounds
    for _ in range(100):
        x = round(rng.uniform(b.x0 + 4, b.x1 - 4), 2)
        if plan.is_free(x, b.z1 - 1.2, 0, 0.9):
            sign = group.child(Obj("Elevator", (x, 0, round(b.z1 - 0.2, 2))))
            sign.add("MeshRenderer", offset=[0, 1.3, 0], size=[2.2, 2.6, 0.1], color=P.ELEVATOR)
            sign.add("MeshRenderer", offset=[0, 2.8, 0], size=[0.6, 0.2, 0.12], color=P.LAMP, emissive=True)
            _claim(plan, (x, 0, b.z1 - 1.2), 2.4, 1.6)
            break
    world = Obj("WorldAPI").add("WorldAPI", ObjectSpawnPoints=[o.path for o in objects],
                                CoinSafePoints=[o.path for o in safes], PlayerBonusSpeed=2)
    return world


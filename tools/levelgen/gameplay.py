"""What makes a building a level: the level manager and its helpers, cameras, spawn points and
the spots later systems act on (pickups, breakables, doors, hiding places, hazards, quests).

Spots are only put where agents can stand (Plan.free_point), and each one claims its footprint
so that no two overlap."""

import math

import palette as P
from plan import centered
from scene import Obj, BREAKABLE, CLOSET, DOOR, OBSTACLE, look_at

KINEMATIC = dict(isKinematic=True, useGravity=False)


def _floors(plan):
    """The floor heights spots go on: the ground, and the upper floor when there is one."""
    return [0.0] + ([plan.upper[1]] if plan.upper else [])


def _area(plan, y):
    return plan.upper[0] if plan.upper and y > 0 else plan.bounds


def _claim(plan, p, w, d):
    plan.block(centered(p[0], p[2], w, d), p[1])


def _spots(plan, rng, count, clearance=1.2, spacing=6.0, floors=None, area=None):
    """`count` free spots spread over the floors (round-robin), claimed as they are taken."""
    floors = floors or _floors(plan)
    found = []
    for i in range(count):
        y = floors[i % len(floors)]
        for _ in range(30):
            p = plan.free_point(rng, y, clearance, area or _area(plan, y))
            if p and all(math.dist((p[0], p[2]), (q[0], q[2])) >= spacing for q in found if q[1] == y):
                found.append(p)
                _claim(plan, p, 2 * clearance, 2 * clearance)
                break
    return found


# --- level manager and friends -----------------------------------------------------------------

def level_manager(level, plan, cameras, positions, spawn_list):
    manager = "LevelMap2ndFloor" if level.spawn_list else "LevelManager"
    o = Obj("LevelManager")
    fields = dict(
        mapCenter=[0, 0, 0], mapSize=level.map_size, minDistance=10,
        mapCameras=[c.path for c in cameras["stations"]], radarCamera=cameras["radar"].path,
        levelTime=level.level_time, adsInMiddle=level.ads_in_middle, canAIAttack=True,
        characterProperty=[{"role": r, "amount": a} for r, a in level.roles],
        isForcePlayerRole=level.forced_role is not None, playerRole=level.forced_role or "Human",
        characterPositions=[{"position": list(p)} for p in positions],
        worldAPI="WorldAPI", RulesManager="Rules", CombatDirector="CombatDirector",
        collectibleSpawnerManager="Spots/Pickups",
        overrideLevelDifficulty=level.difficulty)
    if level.spawn_list:
        upper, y = plan.upper
        fields.update(mapCenter2ndFloor=[upper.cx, y, upper.cz], mapSize2ndFloor=max(upper.w, upper.d),
                      minDistance2ndFloor=10)
    o.add(manager, **fields)
    spawner = Obj("Spawner").add("Spawner", listTransSpawn2ndFloor=[s.path for s in spawn_list])
    return [o, spawner]


def environment(level):
    warm = level.layout != "warehouse"
    o = Obj("Environment")
    o.add("RenderSettings", ambientLight=[0.52, 0.5, 0.47] if warm else [0.45, 0.48, 0.52], fog=True,
          fogColor=[0.78, 0.8, 0.82], fogStartDistance=level.map_size * 0.6, fogEndDistance=level.map_size * 3,
          sunDirection=[-0.35, -1.0, 0.25], sunColor=[1.0, 0.96, 0.9], sunIntensity=0.9,
          skyTop=[0.3, 0.5, 0.8], skyHorizon=[0.75, 0.84, 0.92], skyBottom=[0.4, 0.38, 0.35])
    o.add("LightManager", AmbientDay=[0.52, 0.5, 0.47] if warm else [0.45, 0.48, 0.52], AmbientNight=[0.17, 0.2, 0.32])
    o.add("RenderController")
    return o


def cameras(level, plan):
    """Lobby stations round the building looking at its middle, and the radar camera straight
    above it, high enough that its view covers the whole square of the map."""
    root = Obj("Cameras")
    half = level.map_size / 2
    stations = []
    for i in range(level.camera_stations):
        angle = math.radians(200 + i * 360 / level.camera_stations)
        eye = (round(math.sin(angle) * half * 0.9, 2), round(level.map_size * 0.35 + 6, 2),
               round(math.cos(angle) * half * 0.9, 2))
        stations.append(root.numbered("Station", position=eye, rotation=look_at(eye, (0, 0, 0))))
    height = round((half + 4) / math.tan(math.radians(30)), 2)
    radar = root.child(Obj("Radar", (0, height, 0), (90, 0, 0)))
    radar.add("Camera", fieldOfView=60, near=1, far=round(height + 20, 1), clearFlags="SolidColor",
              backgroundColor=[0.08, 0.1, 0.12], enabled=False)
    return root, {"stations": stations, "radar": radar}


def rules(level):
    o = Obj("Rules").add(level.rules)
    if level.rules_cs:
        o.add("RulesCS")
    return o


# --- weapons ---------------------------------------------------------------------------------------
# Weapon model templates (content/templates/weapon_*.json). The first levels hand people the
# simple weapons; later ones add the long guns, and the pickups lying about get better.
EARLY_HUMAN_WEAPONS = ["weapon_pistol", "weapon_bat"]
HUMAN_WEAPONS = ["weapon_pistol", "weapon_rifle", "weapon_sniper", "weapon_bat", "weapon_sword"]
EARLY_PICKUPS = ["weapon_pistol", "weapon_bat", "weapon_sword", "weapon_grenade"]
PICKUPS = ["weapon_rifle", "weapon_grenade", "weapon_sniper", "weapon_pistol", "weapon_sword"]
MONSTER_WEAPONS = ["weapon_kira_claws", "weapon_rixa_jaws"]  # Kira's, then Rixa's
LASER_WEAPONS = ["weapon_laser_red", "weapon_laser_blue"]
FIREBALL_WEAPONS = ["weapon_fireball_small", "weapon_fireball_big"]
EARLY_LEVELS = 3


def combat_director(level):
    early = level.number <= EARLY_LEVELS
    return Obj("CombatDirector").add(
        "CombatDirector", HumanWeapons=EARLY_HUMAN_WEAPONS if early else HUMAN_WEAPONS, MonsterWeapons=MONSTER_WEAPONS,
        LaserWeapons=LASER_WEAPONS, FireballWeapons=FIREBALL_WEAPONS)


def weapon_spawner(level):
    """Three pickups at the start (the list's first three), any of the list as replacements."""
    weapons = EARLY_PICKUPS if level.number <= EARLY_LEVELS else PICKUPS
    return Obj("WeaponSpawner").add("WeaponSpawner", Weapons=weapons, MaxSpawnCount=3, WeaponPicker="weapon_pickup")


def fall_back_plane(level):
    side = level.map_size + 60
    return Obj("FallBackPlane", (0, -15, 0)).add("BoxCollider", size=[side, 2, side], isTrigger=True).add(
        "FallBackPlane")


# --- spawn points ------------------------------------------------------------------------------

def spawn_points(level, plan, rng, spots):
    group = spots.group("Spawns")
    kinds = ([("AtStart", "SpawnAtStartLevel")] * level.at_start + [("Bot", "BotSpawnPoint")] * level.bots +
             [("Instance", "InstanceBotSpawnPoint")] * level.instances)
    points = _spots(plan, rng, len(kinds), clearance=1.5, spacing=8.0, floors=[0.0])
    for i, ((stem, component), p) in enumerate(zip(kinds, points)):
        o = group.numbered(stem, position=p, rotation=(0, rng.choice((0, 90, 180, 270)), 0))
        forced = level.forced_spawn_role if i == 0 else None
        fields = dict(isForceToBerole=forced is not None, role=forced or "Kira")
        if component == "BotSpawnPoint":
            fields["roomIndex"] = i
        o.add("CharacterSpawner").add(component, **fields)
        if component == "InstanceBotSpawnPoint":
            o.add("BoxCollider", center=[0, 1.25, 0], size=[4, 2.5, 4], isTrigger=True)


def spawn_list(level, plan, rng, spots):
    """The fixed spawn points of a two-floor level, over both floors."""
    group = spots.group("SpawnList")
    points = _spots(plan, rng, level.spawn_list, clearance=1.0, spacing=level.spawn_list_spacing)
    if len(points) < level.spawn_list:
        raise RuntimeError("level %d: only %d of %d listed spawn points fit" % (level.number, len(points),
                                                                             level.spawn_list))
    return [group.numbered("Point", position=p, rotation=(0, rng.choice((0, 90, 180, 270)), 0)) for p in points]


def player_position(plan, rng):
    """The player's fixed start on the first levels: in a corner of the ground floor, which leaves
    the most room for the others 25 units away."""
    b = plan.bounds
    for corner in rng.sample([(-1, -1), (1, -1), (-1, 1), (1, 1)], 4):
        area = centered(b.cx + corner[0] * (b.w / 2 - 5), b.cz + corner[1] * (b.d / 2 - 5), 7, 7)
        p = plan.free_point(rng, 0, 1.5, area)
        if p:
            _claim(plan, p, 3, 3)
            return p
    raise RuntimeError("no free corner for the player's start")


# --- doors ---------------------------------------------------------------------------------------
# Whether shut doors cut their doorways out of the navigation mesh. Off: many rooms have a door
# as their only way in, and an agent that cannot plan a path into a room never comes to its door
# to open it; and every cut rebuilds a mesh tile (and every agent's path), which a crowded match
# does each time a door swings.
DOORWAY_CARVING = False


def doors(level, plan, rng, spots):
    group = spots.group("Doors")
    candidates = [g for g in plan.gaps if g.width >= 1.8]
    rng.shuffle(candidates)
    for g in sorted(candidates[:level.doors], key=lambda g: (g.y, g.x, g.z)):
        o = group.numbered("Door", position=(g.x, g.y, g.z))
        room = next((i for i, (r, y, _) in enumerate(plan.rooms) if abs(y - g.y) < 0.1 and
                     r.near(g.x, g.z, 0.3)), 0)
        # The doorway stays on the mesh: agents walk up to a shut door, look at it and it opens.
        # (A door can cut its doorway out while shut, `doorway`; the levels leave that off, see
        # DOORWAY_CARVING.)
        across = [g.width, 2.1, 0.3] if g.along_x else [0.3, 2.1, g.width]
        o.add("DoorController", IsOpen=False, connectRoom=[room], typeData="DoorWood", audioSource=o.path,
              doorway=across if DOORWAY_CARVING else None).add("AudioSource", spatialBlend=1)
        kind = "RollUp" if level.layout == "warehouse" and g.width >= 2.4 else \
            ("Double" if g.width >= 2.2 else rng.choice(("Single", "Single", "Slide")))
        DOOR_BUILDERS[kind](o, g)


def _leaf(parent, name, hinge, length, along_x, color, from_hinge=1):
    """A door leaf hanging on its hinge: the object is the hinge, the panel reaches along the
    wall. Kinematic, so the door moves with its animation and stays out of the navigation bake."""
    o = parent.child(Obj(name, hinge, layer=DOOR))
    size = [length - 0.06, 2.1, 0.08] if along_x else [0.08, 2.1, length - 0.06]
    center = [from_hinge * length / 2, 1.05, 0] if along_x else [0, 1.05, from_hinge * length / 2]
    o.add("Rigidbody", **KINEMATIC).add("BoxCollider", center=center, size=size)
    o.add("MeshRenderer", offset=center, size=size, color=color)
    return o


def _single(o, g):
    hinge = (-g.width / 2, 0, 0) if g.along_x else (0, 0, -g.width / 2)
    rotor = _leaf(o, "Rotor", hinge, g.width, g.along_x, P.DOOR)
    o.add("SingleDoorAnimationHandler", oneDirection=False, fixedAxis=[0, 1, 0], angle=90, Rotor=rotor.path)


def _double(o, g):
    half = g.width / 2
    a = _leaf(o, "RotorA", (-half, 0, 0) if g.along_x else (0, 0, -half), half, g.along_x, P.DOOR)
    b = _leaf(o, "RotorB", (half, 0, 0) if g.along_x else (0, 0, half), half, g.along_x, P.DOOR, -1)
    o.add("DoubleDoorAnimationHandler", oneDirection=False, fixedAxis=[0, 1, 0], RotorA=a.path, RotorB=b.path)


def _slide(o, g):
    half = g.width / 2
    a = _leaf(o, "FirstHalf", (-half, 0, 0) if g.along_x else (0, 0, -half), half, g.along_x, P.DOOR_GLASS)
    b = _leaf(o, "SecondHalf", (half, 0, 0) if g.along_x else (0, 0, half), half, g.along_x, P.DOOR_GLASS, -1)
    o.add("SlideDoorAnimationHandler", firstHalf=a.path, secondHalf=b.path)


def _roll_up(o, g):
    """A shutter hung from the top of the doorway: its own z runs down, so shrinking it rolls it up."""
    top = (-g.width / 2, 2.1, 0) if g.along_x else (0, 2.1, -g.width / 2)
    roller = o.child(Obj("Roller", top, (90, 0, 0), layer=DOOR))
    size = [g.width - 0.06, 0.08, 2.1] if g.along_x else [0.08, g.width - 0.06, 2.1]
    center = [g.width / 2, 0, 1.05] if g.along_x else [0, g.width / 2, 1.05]
    roller.add("Rigidbody", **KINEMATIC).add("BoxCollider", center=center, size=size)
    roller.add("MeshRenderer", offset=center, size=size, color=P.ROLLER, pattern="Stripes", patternColor=P.RAILING,
               patternScale=6)
    o.add("RollUpDoorAnimationHandler", roller=roller.path)


DOOR_BUILDERS = {"Single": _single, "Double": _double, "Slide": _slide, "RollUp": _roll_up}


# --- breakables ----------------------------------------------------------------------------------
# Loose pieces are real bodies once the object breaks. At 50 physics steps a second a small or
# thin piece landing fast sinks into the floor, so every piece's collider is at least MIN_PIECE
# across, and the pieces are heavy enough that the blast throws them gently.

MIN_PIECE = 0.4
PIECE_BODY = dict(mass=6, drag=0.2, angularDrag=2, isKinematic=True)
GOLD = "CollectibleGold"


def _piece_collider(offset, size):
    """A collider round the piece, at least MIN_PIECE each way, grown outwards (away from the
    object's middle, and upwards) so that it does not reach into the pieces beside it."""
    grown = [max(v, MIN_PIECE) for v in size]
    away = [math.copysign(1, o) if abs(o) > 1e-6 else 0 for o in offset]
    away[1] = 1
    return [round(a * (g - v) / 2, 3) for a, g, v in zip(away, grown, size)], grown


def _breakable(group, stem, p, size, sound, pieces, drops=(), quest=None, chest=False):
    """A breakable object: its collider over the whole, loose kinematic pieces that fly apart when
    it breaks, the point the blast pushes from, what it drops and the quest it counts for."""
    o = group.numbered(stem, position=p, layer=BREAKABLE, tag="Breakable")
    center = [0, size[1] / 2, 0]
    o.add("BoxCollider", center=center, size=list(size))
    o.add("NavMeshObstacle", shape="Box", center=center, size=list(size), carving=True)
    o.add("AudioSource", spatialBlend=1)
    bodies = []
    for name, primitive, offset, piece_size, color in pieces:
        piece = o.child(Obj(name, offset, layer=BREAKABLE, tag="Breakable"))
        collider_center, collider_size = _piece_collider(offset, piece_size)
        piece.add("Rigidbody", **PIECE_BODY).add("BoxCollider", center=collider_center, size=collider_size)
        piece.add("MeshRenderer", primitive=primitive, size=list(piece_size), color=color)
        bodies.append(piece.path)
    blast = o.child(Obj("BreakingPosition", (0, 0.1, 0)))
    o.add("Chest" if chest else "BreakableObject", breakSound=sound, breakingPosition=blast.path,
          rigidbodies=bodies, force=300, radius=20, collider=o.path, navMeshObstacle=o.path,
          collectibleParameters=list(drops) or None)
    if quest:
        o.add("QuestTarget", quest=quest)
    return o


def breakables(level, plan, rng, spots):
    """The level's breakables; returns how many plants it has (the plant quest's count)."""
    group = spots.group("Breakables")
    plants = _spots(plan, rng, level.plants, clearance=1.0, spacing=5.0)
    for p in plants:
        _breakable(group, "Plant", p, (0.8, 1.5, 0.8), "pots", [
            ("Pot", "Cylinder", (0, 0.25, 0), (0.6, 0.5, 0.6), P.POT),
            ("Leaves", "Sphere", (0, 1.0, 0), (0.9, 0.9, 0.9), P.LEAVES)], drops=[GOLD], quest="Plant")
    for p in _spots(plan, rng, level.computers, clearance=1.3, spacing=10.0):
        computer = _breakable(group, "Computer", p, (1.4, 1.3, 0.8), "stone", [
            ("Desk", None, (0, 0.36, 0), (1.4, 0.72, 0.8), P.DESK_WHITE),
            ("Screen", None, (0, 1.0, 0.1), (0.7, 0.45, 0.06), P.SCREEN),
            ("Case", None, (0.56, 0.95, -0.15), (0.22, 0.45, 0.5), P.COMPUTER)], drops=[GOLD, GOLD], quest="Computer")
        screen = next(c for c in computer.children if c.name == "Screen")
        screen.components[-1].update(pattern="Stripes", patternColor=P.SCREEN_GLOW, patternScale=10, emissive=True)
        screen.add("AutoScrollUV", scrollSpeed=[0, 0.8])
    for p in _spots(plan, rng, 1, clearance=1.5, spacing=10.0, floors=[0.0]):
        _breakable(group, "CoinSafe", p, (1.0, 1.2, 1.0), "chest", [
            ("Body", None, (0, 0.6, 0), (1.0, 1.2, 1.0), P.SAFE),
            ("SafeDoor", None, (0, 0.6, -0.52), (0.8, 1.0, 0.05), P.SAFE_DOOR)], drops=[GOLD] * 5, quest="Safe")
    for p in _spots(plan, rng, level.chests, clearance=1.0, spacing=8.0):
        _breakable(group, "Chest", p, (1.0, 0.7, 0.7), "chest", [
            ("Lid", None, (0, 0.6, 0), (1.0, 0.2, 0.7), P.PALLET),
            ("Crate", None, (0, 0.25, 0), (1.0, 0.5, 0.7), P.CRATE)], drops=[GOLD] * 3, chest=True)
    return len(plants)

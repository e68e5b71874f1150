#!/usr/bin/env python3
"""Generates the game's levels (content/levels/LevelN.json) and the level order in Main.json.

    python3 tools/levelgen/levelgen.py --out content/levels

Every level is built from its row of LEVELS with its own seed, so the output is the same on
every run; the files are committed and the validator checks them (build/tools/hidehunt_validate,
also run by CTest and by the tests in tests/content). Every building fits inside the map square
of side 48.62 around the origin that random spawn positions are drawn in; single-floor levels
carry as many characters as fit there 25 units apart, two-floor levels start theirs on listed
points. The level order (fixed levels, then groups played in turns) is written into the
GameManager's "LoopData" in <out>/Main.json when that file exists; nothing else in Main.json is
touched.
"""

import argparse
import dataclasses
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gameplay  # noqa: E402
import quests  # noqa: E402
import spots  # noqa: E402
import teasers  # noqa: E402
from layouts import LAYOUTS  # noqa: E402
from plan import Plan  # noqa: E402
from scene import Obj, scene_text, _inline  # noqa: E402


MAP_SIZE = 48.62


@dataclasses.dataclass
class LevelRecipe:
    number: int
    layout: str
    size: float                      # side of the (square) building, inside the map square
    roles: list                      # [(role, amount)]: who is in the match
    level_time: float = 60
    rules: str = "RulesDoom"
    rules_cs: bool = False
    ads_in_middle: bool = False
    forced_role: str = None          # the player's role when the level fixes it
    forced_spawn_role: str = None    # the first extra spawn point's fixed role
    difficulty: dict = None          # overrideLevelDifficulty
    options: dict = dataclasses.field(default_factory=dict)
    spawn_list: int = 0              # > 0: a two-floor level whose characters start on listed points
    spawn_list_spacing: float = 5.0
    camera_stations: int = 4
    at_start: int = 0
    bots: int = 0
    instances: int = 1
    doors: int = 3
    plants: int = 8
    computers: int = 3
    chests: int = 0
    closets: int = 3
    hatches: int = 1
    puddles: int = 2
    teleports: int = 0
    fires: int = 0
    chairs: int = 1
    direct_pickups: int = 4
    line_pickups: int = 2
    circle_pickups: int = 1
    ring_pickups: int = 1
    area_pickups: int = 1
    object_points: int = 6
    coin_points: int = 4

    @property
    def map_size(self):
        # The square random spawn positions are drawn in: the game's own default, which every
        # building fits inside.
        return MAP_SIZE

    @property
    def seed(self):
        return 7919 * self.number + 17


HARDER = {"weaponSpawnTime": {"value": 8, "increasingValue": 0.25, "maxValue": 14},
          "aiSpeed": {"value": 3.4, "increasingValue": 0.05, "maxValue": 4.6}}
HARDEST = {"weaponSpawnTime": {"value": 10, "increasingValue": 0.3, "maxValue": 16},
           "aiSpeed": {"value": 3.8, "increasingValue": 0.06, "maxValue": 5.0}}

L = LevelRecipe
LEVELS = [
    # The first levels: one monster, a few people, a small building.
    L(1, "open_office", 44, [("Kira", 1), ("Human", 3)], 60, doors=2, plants=6, computers=2),
    L(2, "corridors", 46, [("Kira", 1), ("Human", 3)], 60, doors=3, plants=6),
    L(3, "hall", 46, [("Kira", 1), ("Human", 4)], 70, fires=1, options={"booths": 3, "lounges": 3}),
    L(4, "warehouse", 48, [("Kira", 1), ("Human", 3)], 85, teleports=1, chests=2, at_start=1,
      options={"pallets": 6}),
    L(5, "two_floor", 48, [("Kira", 2), ("Human", 6)], 80, spawn_list=12, spawn_list_spacing=5.0,
      options={"links": 2}, instances=2),
    L(6, "open_office", 48, [("Kira", 1), ("Human", 3), ("Vora", 1)], 80, ads_in_middle=True, at_start=1,
      instances=2, fires=1),
    L(7, "corridors", 48, [("Kira", 1), ("Human", 3), ("Rixa", 1)], 90, ads_in_middle=True, bots=1,
      instances=2, teleports=1, doors=5),
    # Group one.
    L(8, "hall", 48, [("Kira", 2), ("Human", 3)], 90, ads_in_middle=True, at_start=1, instances=2, fires=2,
      teleports=1, camera_stations=5, options={"booths": 4, "lounges": 3}),
    L(9, "warehouse", 48, [("Kira", 1), ("Human", 2), ("Fyra", 1)], 100, ads_in_middle=True, difficulty=HARDER,
      bots=1, instances=3, chests=3, doors=4, options={"pallets": 8}),
    L(10, "open_office", 46, [("Human", 4)], 90, forced_role="Kira", ads_in_middle=True, instances=0, at_start=0,
      doors=4),
    # Group two.
    L(11, "two_floor", 48, [("Kira", 3), ("Human", 7), ("GiantCamera", 1)], 120, ads_in_middle=True,
      spawn_list=14, spawn_list_spacing=4.5, options={"links": 3, "upper": 0.55}, camera_stations=5,
      at_start=2, bots=1, instances=3, doors=6, plants=8, computers=4, closets=4, teleports=1, fires=1,
      puddles=3, object_points=8),
    L(12, "corridors", 48, [("Kira", 2), ("Human", 3)], 100, rules_cs=True, ads_in_middle=True,
      difficulty=HARDER, at_start=1, bots=1, instances=3, doors=6, teleports=1, fires=1),
    L(13, "hall", 44, [("Kira", 4)], 120, forced_role="Human", rules="RulesBattleRoyale", ads_in_middle=True,
      instances=0, fires=1, closets=4, hatches=2, options={"booths": 3, "lounges": 2}),
    # Group three.
    L(14, "warehouse", 48, [("Kira", 1), ("Human", 2), ("GiantToilet", 1)], 110, ads_in_middle=True,
      difficulty=HARDEST, at_start=2, bots=1, instances=3, chests=3, doors=4, teleports=1,
      forced_spawn_role="Vora", options={"pallets": 8}),
    L(15, "open_office", 48, [("Kira", 2), ("Human", 3)], 140, rules="RulesManager", ads_in_middle=True,
      difficulty=HARDEST, at_start=2, bots=1, instances=3, doors=5, fires=2, teleports=1, camera_stations=5),
    L(16, "two_floor", 48, [("Kira", 3), ("Human", 6), ("GiantCamera", 1)], 110, ads_in_middle=True,
      difficulty=HARDER, spawn_list=12, spawn_list_spacing=5.0, options={"links": 3, "upper": 0.5},
      at_start=1, bots=1, instances=3, doors=5, teleports=1, fires=1),
]

FIX_LEVELS = [1, 2, 3, 4, 5, 6, 7]
GROUP_LEVELS = [[8, 9, 10], [11, 12, 13], [14, 15, 16]]


def build(level):
    """The root objects of one level."""
    rng = random.Random(level.seed)
    plan = Plan(level.size, level.size)
    LAYOUTS[level.layout](plan, rng, level.options)
    level_spots = Obj("Spots")
    start = gameplay.player_position(plan, rng)
    listed = gameplay.spawn_list(level, plan, rng, level_spots) if level.spawn_list else []
    gameplay.spawn_points(level, plan, rng, level_spots)
    world = spots.quest_points(level, plan, rng, level_spots)
    plants = gameplay.breakables(level, plan, rng, level_spots)
    gameplay.doors(level, plan, rng, level_spots)
    spots.hiding(level, plan, rng, level_spots)
    spots.hazards(level, plan, rng, level_spots)
    spots.pickups(level, plan, rng, level_spots)
    teasers.teasers(level, level_spots)
    camera_root, views = gameplay.cameras(level, plan)
    return ([gameplay.environment(level)] + gameplay.level_manager(level, plan, views, [start], listed) +
            [world, gameplay.rules(level), gameplay.combat_director(level), gameplay.weapon_spawner(level),
             Obj("NavMesh").add("NavMeshSurface"),
             gameplay.fall_back_plane(level), camera_root, plan.root, level_spots,
             quests.side_quests(level.number, plants)])


def write_if_changed(path, text):
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return old != text


def write_loop(main_path):
    """Puts the level order into the GameManager's "LoopData" member, leaving the rest as it is."""
    with open(main_path, encoding="utf-8") as f:
        text = f.read()
    loop = {"FixLevels": FIX_LEVELS, "GroupLevels": [{"Levels": g} for g in GROUP_LEVELS]}
    new, count = re.subn(r'"LoopData"\s*:\s*\{[^\n]*\}', '"LoopData": ' + _inline(loop), text, count=1)
    if count != 1:
        raise RuntimeError(main_path + ': no one-line "LoopData" member to replace')
    return write_if_changed(main_path, new)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="the levels folder (content/levels)")
    parser.add_argument("--only", type=int, action="append", help="generate only this level (repeatable)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for level in LEVELS:
        if args.only and level.number not in args.only:
            continue
        roots = build(level)
        path = os.path.join(args.out, "Level%d.json" % level.number)
        changed = write_if_changed(path, scene_text(roots))
        print("Level%-3d %-12s %4g m  %3d characters  %4d objects%s" % (
            level.number, level.layout, level.size, sum(a for _, a in level.roles), sum(r.count() for r in roots),
            "  (written)" if changed else ""))
    main_path = os.path.join(args.out, "Main.json")
    if os.path.exists(main_path) and write_loop(main_path):
        print("Main.json: level order written")


if __name__ == "__main__":
    main()

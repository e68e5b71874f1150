#!/usr/bin/env python3
"""Splits a callgrind profile's instructions by where they ran: each library (Bullet, Embree,
Detour, the C and C++ runtimes, ...) and, inside our own binary, each source folder.

    python3 bench/cost_by_library.py tick.out [--per N]

Only self cost counts (what a function ran itself, not what it called), so the rows add up to
the total. --per N divides by N (the ticks profiled) to give instructions per tick."""

import argparse
import collections
import os
import re
import sys

# Shared objects are named by the library they belong to.
LIBRARIES = [
    ("Bullet", re.compile(r"libBullet|libLinearMath")),
    ("Embree", re.compile(r"libembree|libtbb")),
    ("Detour/Recast", re.compile(r"libDetour|libRecast")),
    ("C runtime", re.compile(r"libc\.so|libm\.so|ld-linux")),
    ("C++ runtime", re.compile(r"libstdc\+\+|libgcc")),
    ("SQLite", re.compile(r"libsqlite")),
    ("SDL", re.compile(r"libSDL")),
]


def library_of(obj):
    for name, pattern in LIBRARIES:
        if pattern.search(obj):
            return name
    return None


def source_folder(path):
    """src/engine/physics/x.cpp -> engine/physics; src/characters/ai/y.cpp -> characters."""
    match = re.search(r"/src/(engine/[^/]+|[^/]+)/", path)
    if match:
        return match.group(1)
    if "/usr/include/" in path:
        return "headers (std, glm)"
    return "other"


def read_names(line, table):
    """'(12) name' defines id 12; '(12)' refers to it."""
    match = re.match(r"\((\d+)\)(?: (.*))?", line)
    if not match:
        return line
    if match.group(2) is not None:
        table[match.group(1)] = match.group(2)
    return table.get(match.group(1), "?")


def split(path):
    objects, files, functions = {}, {}, {}
    costs = collections.Counter()
    obj = file_name = function_file = ""
    after_call = False
    with open(path, encoding="utf-8", errors="replace") as profile:
        for raw in profile:
            line = raw.rstrip("\n")
            if not line:
                continue
            key, _, value = line.partition("=")
            if key == "ob":
                obj = read_names(value, objects)
            elif key in ("fl", "fi", "fe"):
                file_name = read_names(value, files)
                if key == "fl":
                    function_file = file_name
            elif key == "fn":
                read_names(value, functions)
                function_file = file_name
            elif key in ("cob", "cfi", "cfl"):
                read_names(value, objects if key == "cob" else files)
            elif key == "cfn":
                read_names(value, functions)
            elif key == "calls":
                after_call = True
            elif line[0] in "0123456789+-*":
                fields = line.split()
                if after_call:
                    after_call = False  # the inclusive cost of the call just named
                    continue
                if len(fields) < 2:
                    continue
                library = library_of(obj)
                # Inlined code counts where the function it was inlined into lives.
                where = library if library else "ours: " + source_folder(function_file)
                costs[where] += int(fields[1])
    return costs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("profile")
    parser.add_argument("--per", type=float, default=1, help="divide by this many ticks")
    args = parser.parse_args()
    if not os.path.exists(args.profile):
        sys.exit(f"{args.profile}: no such file")
    costs = split(args.profile)
    total = sum(costs.values())
    if total == 0:
        sys.exit(f"{args.profile}: no instructions recorded")
    libraries = collections.Counter()
    for where, cost in costs.items():
        libraries["ours" if where.startswith("ours: ") else where] += cost
    print(f"{'where':32} {'instructions':>14} {'share':>7}")
    for title, table in (("by library", libraries), ("our code by folder", {k: v for k, v in costs.items() if k.startswith("ours: ")})):
        print(f"-- {title}")
        for where, cost in sorted(table.items(), key=lambda item: -item[1]):
            print(f"{where:32} {cost / args.per:14,.0f} {100 * cost / total:6.1f}%")
    print(f"{'total':32} {total / args.per:14,.0f}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws a headless batch's balance as two PNG pictures, from the CSV that
`hidehunt --headless --autoplay --matches N --stats FILE` writes:

  <prefix>-win-rate.png   the share of matches won, by the player's role and by level
  <prefix>-duration.png   how long matches ran, in parts of their level time: spread by
                          level, and how many matches ran how long

Usage: tools/plot_stats.py STATS.csv [PREFIX]   (PREFIX defaults to the CSV's name without .csv)

Needs Debian's python3-matplotlib (the system python3, not a virtual environment's).
"""

import csv
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402

COLUMNS = ("match", "role", "level", "result", "duration_ratio")


def read_matches(path):
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        missing = [c for c in COLUMNS if c not in (reader.fieldnames or [])]
        if missing:
            raise ValueError(f"{path}: not a batch's stats file (no column {', '.join(missing)})")
        matches = []
        for line, row in enumerate(reader, start=2):
            try:
                matches.append({"role": row["role"], "level": int(row["level"]), "won": row["result"] == "win",
                                "ratio": float(row["duration_ratio"])})
            except (TypeError, ValueError):
                raise ValueError(f"{path}: line {line}: a level or a duration that is not a number") from None
    if not matches:
        raise ValueError(f"{path}: no matches in it")
    return matches


def win_rates(matches, key):
    played, won = defaultdict(int), defaultdict(int)
    for m in matches:
        played[m[key]] += 1
        won[m[key]] += m["won"]
    keys = sorted(played)
    return keys, [won[k] / played[k] for k in keys], [played[k] for k in keys]


def bars(axes, keys, rates, counts, title):
    labels = [str(k) for k in keys]
    axes.bar(labels, rates, color="#f2a93b")
    for x, (rate, count) in enumerate(zip(rates, counts)):
        axes.text(x, rate + 0.02, f"{count}", ha="center", fontsize=8)
    axes.set_ylim(0, 1.1)
    axes.set_ylabel("win rate (matches above the bar)")
    axes.set_title(title)


def plot_win_rate(matches, out):
    figure, (by_role, by_level) = plt.subplots(1, 2, figsize=(12, 4.5))
    bars(by_role, *win_rates(matches, "role"), "by the player's role")
    bars(by_level, *win_rates(matches, "level"), "by level")
    by_level.set_xlabel("level")
    figure.tight_layout()
    figure.savefig(out, dpi=100)
    plt.close(figure)


def plot_duration(matches, out):
    figure, (by_level, spread) = plt.subplots(1, 2, figsize=(12, 4.5))
    levels = sorted({m["level"] for m in matches})
    by_level.boxplot([[m["ratio"] for m in matches if m["level"] == lv] for lv in levels], labels=[str(lv) for lv in levels])
    by_level.axhline(1.0, color="grey", linestyle="--", linewidth=1)
    by_level.set_xlabel("level")
    by_level.set_ylabel("match length / level time")
    by_level.set_title("match length by level")
    spread.hist([m["ratio"] for m in matches], bins=20, color="#3b8cf2")
    spread.axvline(1.0, color="grey", linestyle="--", linewidth=1)
    spread.set_xlabel("match length / level time")
    spread.set_ylabel("matches")
    spread.set_title("how long matches ran")
    figure.tight_layout()
    figure.savefig(out, dpi=100)
    plt.close(figure)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    stats = argv[1]
    prefix = argv[2] if len(argv) == 3 else (stats[:-4] if stats.endswith(".csv") else stats)
    try:
        matches = read_matches(stats)
    except (OSError, ValueError) as problem:
        print(f"plot_stats: {problem}", file=sys.stderr)
        return 2
    plot_win_rate(matches, f"{prefix}-win-rate.png")
    plot_duration(matches, f"{prefix}-duration.png")
    print(f"{prefix}-win-rate.png\n{prefix}-duration.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

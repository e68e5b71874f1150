"""Teasers: a hatch in the ground floor with a monster under it that pops out now and then to
taunt the player and drops back in. Shot while it is out, it pays its gold and scatters pickups.

The teasers draw from a random stream of their own, so adding or tuning them leaves the rest of
a level where it was.
"""

import random

import palette as P
from gameplay import _spots
from scene import Obj

# Who pops out: a monster, so a human player's gun may shoot it under every rules variant.
ROLE = "Kira"
HIDE_DEPTH = 2.5    # the hiding spot under the hatch: the whole character fits below the floor
COIN_AMOUNT = 10
GOLD = "CollectibleGold"
POWER_UPS = ["CollectibleSpeed", "CollectibleShield", "CollectibleInvisible", "CollectibleReduceDetectRange"]
KEY = "CollectibleKey"

# Teasers per level number; a level the player always plays as a monster has none (nothing it
# carries can hit them).
COUNTS = {2: 1, 3: 1, 4: 1, 5: 1, 6: 1, 7: 1, 8: 1, 9: 1, 11: 2, 12: 1, 13: 1, 14: 1, 15: 1, 16: 1}


def drops(number):
    """Gold, one power-up that changes from level to level, and the key on every third level."""
    kinds = [GOLD, GOLD, POWER_UPS[number % len(POWER_UPS)], GOLD]
    if number % 3 == 0:
        kinds.append(KEY)
    return kinds


def teasers(spec, plan, spots):
    """Places the level's teasers under spots/Teasers."""
    count = COUNTS.get(spec.number, 0)
    if not count:
        return
    rng = random.Random(spec.seed * 31 + 5)
    group = spots.group("Teasers")
    for p in _spots(plan, rng, count, clearance=1.6, spacing=12.0, floors=[0.0]):
        teaser(group, p, spec.number)


def teaser(group, p, number):
    o = group.numbered("Teaser", position=p)
    o.add("MeshRenderer", offset=[0, 0.02, 0], size=[1.6, 0.04, 1.6], color=P.HATCH)
    left = o.child(Obj("LeftDoor", (-0.75, 0.05, 0)))
    left.add("MeshRenderer", offset=[0.37, 0, 0], size=[0.74, 0.04, 1.5], color=P.HAZARD_STRIPE)
    right = o.child(Obj("RightDoor", (0.75, 0.05, 0)))
    right.add("MeshRenderer", offset=[-0.37, 0, 0], size=[0.74, 0.04, 1.5], color=P.HAZARD_STRIPE)
    under = o.child(Obj("HidingSpot", (0, -HIDE_DEPTH, 0)))
    fx = o.child(Obj("CoinFX", (0, 1.2, 0), active=False))
    fx.add("ParticleSystem", loop=False, playOnAwake=True, duration=0.1, burstCount=30, rateOverTime=0,
           startLifetime=[0.5, 0.9], startSpeed=[2, 4], startSize=[0.08, 0.16], startColor=[1, 0.85, 0.2, 1],
           endColor=[1, 0.7, 0.1, 0], gravityModifier=0.6, maxParticles=40)
    o.add("PortalOpener", leftDoor=left.path, rightDoor=right.path, openTime=0.5)
    o.add("AudioSource", spatialBlend=1)
    o.add("Teaser", role=ROLE, timeStayOnGround=2, chanceToShowUp=0.5, timeHide=2, timeSleep=2,
          coinAmount=COIN_AMOUNT, coinFX=fx.path, portalOpener=o.path, hidingSpot=under.path,
          collectibleParameters=drops(number))

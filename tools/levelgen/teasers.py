"""Teasers: a monster under a hatch of the level's hiding places pops out now and then to taunt
the player and drops back in. Shot while it is out, it pays its gold and scatters pickups.

The teasers go into the hatches spots.hiding has made, so they take no room and draw no random
numbers: the rest of a level stays where it was.
"""

from scene import Obj

# Who pops out: a monster, so a human player's gun may shoot it under every rules variant.
ROLE = "Kira"
HIDE_DEPTH = 2.5    # the hiding spot under the hatch: the whole character fits below the floor
COIN_AMOUNT = 10
GOLD = "CollectibleGold"
POWER_UPS = ["CollectibleSpeed", "CollectibleShield", "CollectibleInvisible", "CollectibleReduceDetectRange"]
KEY = "CollectibleKey"
MONSTERS = ("Kira", "Vora", "Rixa", "Fyra", "GiantToilet")


def drops(number):
    """Gold, one power-up that changes from level to level, and the key on every third level."""
    kinds = [GOLD, GOLD, POWER_UPS[number % len(POWER_UPS)], GOLD]
    if number % 3 == 0:
        kinds.append(KEY)
    return kinds


def teasers(level, spots):
    """A teaser under every hatch of Spots/Hiding, unless the level always makes the player a
    monster (nothing a monster carries can hit one) or it is the first level, where a new player
    learns to move and attack with nothing popping out of the floor."""
    if level.forced_role in MONSTERS or level.number == 1:
        return
    hiding = next((c for c in spots.children if c.name == "Hiding"), None)
    for hatch in (c for c in (hiding.children if hiding else []) if c.name.startswith("Hatch_")):
        teaser(hatch, level.number)


def teaser(hatch, number):
    under = hatch.child(Obj("HidingSpot", (0, -HIDE_DEPTH, 0)))
    fx = hatch.child(Obj("CoinFX", (0, 1.2, 0), active=False))
    fx.add("ParticleSystem", loop=False, playOnAwake=True, duration=0.1, burstCount=30, rateOverTime=0,
           startLifetime=[0.5, 0.9], startSpeed=[2, 4], startSize=[0.08, 0.16], startColor=[1, 0.85, 0.2, 1],
           endColor=[1, 0.7, 0.1, 0], gravityModifier=0.6, maxParticles=40)
    hatch.add("Teaser", role=ROLE, timeStayOnGround=2, chanceToShowUp=0.5, timeHide=2, timeSleep=2,
              coinAmount=COIN_AMOUNT, coinFX=fx.path, portalOpener=hatch.path, hidingSpot=under.path,
              collectibleParameters=drops(number))


"""The side quests of each level: three (or more) quest objects under the level's side-quest
manager, in index order. Index 0 runs under the level manager's elimination check, so it holds a
quest that does not end the match by itself (the elimination, the empty quest, the plants, the
baby quests); indices 1 and 2 hold the quests that decide the match. Display levels 1 to 3 play
index 0, level 4 index 1, level 5 index 2, later ones draw from the bag (0, 0, 1, 2): the table
gives every quest kind a turn in the first twenty levels (the content tests check it)."""

from scene import Obj

# The quest kinds, by the component that runs them, with their content fields.
KILL = ("KillQuest", {})
NONE = ("NoQuest", {})
PLANTS = ("DestroyPlantQuest", {})  # plantCount: the level's plants
SAVE_BABY = ("SaveBabyQuest", {"keyPrefab": "quest_door_key", "babyPrefab": "quest_baby"})
BABY_KEY = ("BabyFindQuest", {"keyPrefab": "quest_door_key"})
CARD = ("FindQuest", {"KeyPrefab": "quest_key_card"})
COMPUTER = ("DestroyPCQuest", {"PC": "quest_computer"})
SAFE = ("DestroyToiletQuest", {})
COIN_BOXES = ("SafeCoinQuest", {"coinSafePfbs": "quest_coin_box", "targetTut": "quest_marker"})
LETTERS = ("LetterQuest", {"letterData": "LetterData", "targetTut": "quest_marker"})

ENDLESS = (KILL, NONE, PLANTS, SAVE_BABY, BABY_KEY)  # quests that leave the ending to the level

QUESTS = {
    1: [KILL, CARD, SAFE],
    2: [PLANTS, COMPUTER, CARD],
    3: [SAVE_BABY, SAFE, COIN_BOXES],
    4: [KILL, SAFE, COMPUTER],
    5: [KILL, CARD, COMPUTER],
    6: [BABY_KEY, CARD, COIN_BOXES],
    7: [NONE, LETTERS, CARD],
    8: [BABY_KEY, COMPUTER, COIN_BOXES],
    9: [PLANTS, CARD, LETTERS],
    10: [KILL, SAFE, LETTERS],
    11: [SAVE_BABY, COIN_BOXES, COMPUTER],
    12: [KILL, CARD, LETTERS],
    13: [NONE, SAFE, COIN_BOXES],
    14: [PLANTS, COMPUTER, LETTERS],
    15: [KILL, COIN_BOXES, CARD],
    16: [BABY_KEY, SAFE, COMPUTER],
}


def side_quests(number, plants):
    """The level's side-quest manager with its quests, each inactive until the match starts it."""
    quests = QUESTS[number]
    for i, (kind, _) in enumerate(quests):
        if (i == 0) != ((kind, _) in ENDLESS):
            raise RuntimeError("level %d: quest %d (%s) is in the wrong place for how it ends" % (number, i, kind))
    root = Obj("SideQuests")
    paths = []
    for i, (kind, fields) in enumerate(quests):
        q = root.child(Obj("Quest%d" % i, active=False))
        extra = {"plantCount": min(plants, 7)} if kind == "DestroyPlantQuest" else {}
        q.add(kind, **fields, **extra)
        paths.append(q.path)
    root.add("SideQuestManager", quests=paths)
    return root

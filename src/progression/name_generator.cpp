/*
 * Defines the fixed table of display names that NameGenerator offers. It holds data only: nothing
 * here picks a name or keeps track of those in use. The entries are views of string literals,
 * which last for the whole program, so a view copied out of the table stays valid and needs no
 * freeing.
 */
#include "progression/name_generator.h"

namespace hh {

// The array's size comes from NAME_COUNT, not from this list, so change the two together. One name
// too many fails to compile, but one too few compiles and leaves empty views at the end, which
// would show up as blank names. Duplicates are not detected either. The present entries use only
// ASCII letters, digits and underscores and are at most twelve characters long, which is worth
// keeping in mind for any text field sized to them.
const std::array<std::string_view, NameGenerator::NAME_COUNT> NameGenerator::Names = {
    "xXShadowXx",   "PixelPanda",   "SneakyPete",   "Kr4kenKid",    "LuckyLlama",   "TofuTiger",
    "ZeroChill",    "MrWiggles",    "Blinky99",     "GhostPepper",  "SirHidesAlot", "CaptainCouch",
    "LagLord",      "ToastyBoi",    "QuietMouse",   "NinjaNacho",   "Fizzbang",     "SockThief",
    "WaffleWolf",   "DizzyDuck",    "CrunchTime",   "PotatoAim",    "BoomBox7",     "SilentSam",
    "JellyBean",    "Hidey_Ho",     "CheeseCake",   "MoonWalker",   "RunRunRun",    "TurboSnail",
    "FuzzyPickle",  "NightOwl_22",  "BananaBoss",   "CloudyDay",    "DoorStopper",  "xSniperx",
    "KittyKaos",    "Bubbles",      "RoboRaccoon",  "SpicyMeme",    "TheLurker",    "HideNSeek",
    "ClosetKing",   "Mr_Noodle",    "Peekaboo",     "DustBunny",    "VortexVic",    "CoolBeans",
    "Marshmallow",  "ShyGuy42",     "Pancake_Pro",  "FrostBite",    "SaltyChips",   "Zoomer",
    "BoxHead",      "LampShade",    "TacoTuesday",  "MintyFresh",   "Sprinkles",    "DoodleBug",
    "CrispyKale",   "TinyTitan",    "PuddleJump",   "Nugget",       "SlyFox",       "MysteryMan",
    "Glitchy",      "SockPuppet",   "BeanBag",      "Wobble",       "ZigZag",       "Kablooey",
    "OopsIdied",    "Hamster_GG",   "RubberDuck",   "Lollipop",     "BrickWall",    "ChillPill",
    "Bonkers",      "EchoEcho",     "Sparky",       "MudPie",       "YoloSwag",     "Whiskers",
    "CampingKing",  "PillowFort",   "Dr_Sneak",     "Gummy",        "Quackers",     "TrashPanda",
    "SneakAttack",  "SleepyHead",   "CornDog",      "Biscuit",      "Turnip",       "MeatBall",
    "Hiccup",       "Pretzel",      "ThunderPaws",  "BlueBerry",    "Chomper",      "Scooter",
    "FlipFlop",     "Goober",       "HotSauce",     "Jumbo",        "Kiwi_Kid",     "Lemonade",
    "Muffin",       "Pickles",      "Quokka",       "Radish",       "Snuggles",     "Tornado",
    "UnderBed",     "Xylophone",    "Yeti",         "Zucchini",     "AcornAce",     "BaconBits",
    "Cupcake",      "Dumpling",     "Eggroll",      "Fajita",       "GarlicBread",  "Hotdog",
    "IceCube",      "Jalapeno",     "KetchupKid",   "Lasagna",      "Mochi",        "Noodles",
    "Omelette",     "Popcorn",      "QuesoQueen",   "Ravioli",      "Sushi",        "Tiramisu",
    "Udon",         "Veggie",       "WasabiWill",   "XtraCheese",   "Yogurt",       "ZestyLime",
    "TwigSnap",     "MossyRock",    "LintPicker",   "FogHorn_7",    "PebbleToss",   "SockDrawer",
    "WindowPeek",   "StairCreak",   "CurtainCall",  "BackpackBob",
};

}  // namespace hh

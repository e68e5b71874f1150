#pragma once
// The picture of every item the shops sell or the rewards pay, made by the game: hats and pets
// from their own templates, skins as the figure wearing them, the look the shop previews (a
// figure in a skin with a hat and a pet beside it), nextbots from their strokes, and painted
// icons for the skills, the chests and the end of ads. Each picture is made once a process (per
// content folder) and added to an engine's UI under its name the first time a screen asks.

#include <string>

#include "progression/equipment_types.h"

namespace engine {
class Engine;
}

namespace hh {

struct EconomyTables;

namespace item_pictures {

inline constexpr int ITEM_SIZE = 112;    // pixels of an item's picture
inline constexpr int LOOK_SIZE = 256;    // of the preview of a whole look

// The names pictures are added under; gold (COIN) shows as a heap of coins.
std::string Name(TypeEquipment type, int id);
std::string NextbotName(int id);
std::string ChestName(bool open);
inline constexpr const char* NO_ADS = "item/NoAds";
inline constexpr const char* COINS = "item/Coins";  // a heap of coins: gold rewards

// Adds every item picture of `tables` that `engine`'s UI does not have yet (none without a UI).
void Ensure(engine::Engine& engine, const EconomyTables& tables);
// The picture of the player's look: skin `skin`, hat `hat` and pet `pet` (-1: none), added to
// the UI when it is new; its name.
std::string Look(engine::Engine& engine, int skin, int hat, int pet);

}  // namespace item_pictures
}  // namespace hh

#pragma once
// The physics and render layers the game logic refers to by number. The engine's physics maps
// the content's layer names onto the same numbers, which the checks below hold it to.

#include <cstdint>

#include "engine/physics/layers.h"

namespace hh {

enum class Layer : int { Default = 0, Player = 9, BrokenPieces = 10, BreakableObject = 11, FOV = 12 };

constexpr int LayerNumber(Layer layer) { return static_cast<int>(layer); }
// The layer's bit in a layer mask.
constexpr uint32_t LayerBit(Layer layer) { return 1u << static_cast<unsigned>(layer); }

// The content names these layers; its numbers must be the ones the game compares against.
static_assert(LayerNumber(Layer::Default) == engine::Layers::Default);
static_assert(LayerNumber(Layer::Player) == engine::Layers::Player);
static_assert(LayerNumber(Layer::BrokenPieces) == engine::Layers::BrokenPieces);
static_assert(LayerNumber(Layer::BreakableObject) == engine::Layers::BreakableObject);
static_assert(LayerNumber(Layer::FOV) == engine::Layers::FOV);

}  // namespace hh

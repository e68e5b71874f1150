#pragma once
// The physics and render layers the game logic refers to by number (the engine's physics maps
// the content's layer names onto the same numbers).

#include <cstdint>

namespace hh {

enum class Layer : int { Default = 0, Player = 9, BrokenPieces = 10, BreakableObject = 11, FOV = 12 };

constexpr int LayerNumber(Layer layer) { return static_cast<int>(layer); }
// The layer's bit in a layer mask.
constexpr uint32_t LayerBit(Layer layer) { return 1u << static_cast<unsigned>(layer); }

}  // namespace hh

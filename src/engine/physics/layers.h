#pragma once
// The 32 physics layers. An object's layer is one bit of every mask: ray casts and overlaps
// name the layers they see, and the collision matrix names the layer pairs that collide in the
// simulation. The game's own layers have fixed numbers (the game code compares them directly);
// the named project layers are ours to place, and sit on numbers nothing else uses.
//
//   0 Default   8 FPS        9 Player     10 BrokenPieces   11 BreakableObject   12 FOV
//  14 Wall     15 Door      16 House     17 Collectibles    18 Obstacle          19 Closet
//
// Layers 2, 13 and 21 are unnamed layers the characters use (the human side's target layer,
// the ally and enemy renderer layers). Layer 2 is left out of the default ray-cast mask, so a
// ray cast "against the default layers" passes through whatever stands on it.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int FPS = 8;
inline constexpr int Player = 9;
inline constexpr int BrokenPieces = 10;
inline constexpr int BreakableObject = 11;
inline constexpr int FOV = 12;
inline constexpr int Wall = 14;
inline constexpr int Door = 15;
inline constexpr int House = 16;
inline constexpr int Collectibles = 17;
inline constexpr int Obstacle = 18;
inline constexpr int Closet = 19;
}  // namespace Layers

inline constexpr int kAllLayers = ~0;
inline constexpr int kLayerOutOfDefaultRaycasts = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kLayerOutOfDefaultRaycasts);

class LayerMask {
 public:
  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string_view LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static constexpr int Bit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
  }
};

// Which layer pairs collide in the simulation (queries ignore it: they have their own mask).
// Every pair collides until told otherwise.
class CollisionMatrix {
 public:
  CollisionMatrix() { rows_.fill(~0u); }
  void SetIgnore(int a, int b, bool ignore);
  bool Collides(int a, int b) const { return (rows_[Index(a)] >> Index(b) & 1u) != 0; }
  uint32_t RowOf(int layer) const { return rows_[Index(layer)]; }

 private:
  static size_t Index(int layer) { return static_cast<size_t>(layer & (kLayerCount - 1)); }
  std::array<uint32_t, kLayerCount> rows_;
};

}  // namespace engine

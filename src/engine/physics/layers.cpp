/*
 * Translates between layer names and numbers through one small table, and edits which layer pairs
 * collide. During static initialisation it also hands the name lookup to the component registry,
 * and masks built from names go through that same lookup.
 */
#include "engine/physics/layers.h"

#include <optional>
#include <string>

#include "engine/assets/component_registry.h"

namespace engine {

namespace {
struct NamedLayer {
  std::string_view name;
  int layer;
};

constexpr NamedLayer kNamedLayers[] = {
    {"Default", Layers::Default},
    {"FPS", Layers::FPS},
    {"Player", Layers::Player},
    {"BrokenPieces", Layers::BrokenPieces},
    {"BreakableObject", Layers::BreakableObject},
    {"FOV", Layers::FOV},
    {"Wall", Layers::Wall},
    {"Door", Layers::Door},
    {"House", Layers::House},
    {"Collectibles", Layers::Collectibles},
    {"Obstacle", Layers::Obstacle},
    {"Closet", Layers::Closet},
};

// Content names layers by name ("layer": "Wall"); the resolver is in place before any level is
// read, whether or not physics has been installed in an engine yet.
const bool kResolverInstalled = [] {
  SetLayerResolver([](std::string_view name) -> std::optional<int> {
    const int layer = LayerMask::NameToLayer(name);
    // The lookup's -1 becomes an empty optional, so it can't pass for a layer number.
    if (layer < 0) return std::nullopt;
    return layer;
  });
  return true;
}();
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const NamedLayer& n : kNamedLayers) {
    if (n.name == name) return n.layer;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  for (const NamedLayer& n : kNamedLayers) {
    if (n.layer == layer) return n.name;
  }
  return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // The shift is unsigned so that bit 31 is usable too. Wall (14) and Door (15) give 16384 +
    // 32768 = 49152.
    if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
  }
  return static_cast<int>(mask);
}

void CollisionMatrix::SetIgnore(int a, int b, bool ignore) {
  // Index keeps the low five bits, so 33 edits layer 1. Both rows change together, which keeps
  // Collides(a, b) equal to Collides(b, a).
  const size_t ia = Index(a), ib = Index(b);
  if (ignore) {
    rows_[ia] &= ~(1u << ib);
    rows_[ib] &= ~(1u << ia);
  } else {
    rows_[ia] |= 1u << ib;
    rows_[ib] |= 1u << ia;
  }
}

}  // namespace engine

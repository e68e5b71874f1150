#pragma once
// The radar's picture: the level seen straight down by the radar camera, north up, drawn into
// the radar's rectangle. The level's standing geometry (floors, walls, furniture: its static
// boxes) is gathered once per level as footprints and laid lowest first, so walls draw over
// floors; on top come the map markers, the combat marks of the deaths and the characters'
// icons in their colours. What stands above the player's head (a ceiling, the floor above) is
// left out, so the player's own floor shows.

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"

namespace engine {
class Engine;
}

namespace hh {

struct MapFootprint {
  std::array<engine::Vector2, 4> corners;  // world x, z
  float bottom = 0, top = 0;
  engine::ui::Color color;
};

// The standing boxes of the scene: renderers and collider boxes with no body to move them and
// no character above them, lowest top first.
std::vector<MapFootprint> GatherFootprints(const engine::Engine& engine);

struct MapMark {
  engine::Vector2 position;  // world x, z
  engine::ui::Color color;
  enum class Kind { Icon, Item, Combat } kind = Kind::Icon;
};

class MinimapView : public engine::ui::Graphic {
 public:
  static constexpr float HEADROOM = 2.5f;  // geometry whose bottom is this far above the player is left out
  static constexpr float ICON_SIZE = 26, ITEM_SIZE = 30, COMBAT_SIZE = 30;

  MinimapView() { raycastTarget = false; }

  // What the radar camera sees: its centre in world x, z, the half-extent it shows, and the
  // height of the player's feet.
  engine::Vector2 centre{0};
  float orthographicSize = 20;
  float playerHeight = 0;
  std::vector<MapFootprint> footprints;
  std::vector<MapMark> marks;

  // A world point (x, z) in the element's space, for a rectangle `rect`.
  engine::Vector2 ToLocal(engine::Vector2 world, const engine::ui::UiRect& rect) const;
  void Populate(engine::ui::UiMesh& mesh, const engine::ui::UiRect& rect, engine::ui::Color modulate,
                engine::ui::UiBuildContext& context) override;
};

}  // namespace hh

/*
 * Turns level geometry into flat quads and draws them, with marks on top, as a top-down map.
 * GatherFootprints walks the scene and returns a sorted list for the view to keep; Populate then
 * culls the footprints and projects them through ToLocal, using the centre, extent and player
 * height set on the view beforehand. The list's order is the draw order, so it must not be
 * reshuffled.
 */
#include "controls/radar/minimap_view.h"

#include <algorithm>
#include <typeinfo>

#include "characters/character.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/frame_batch.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/ui/pictures.h"
#include "engine/ui/ui_mesh.h"

namespace hh {

namespace {

using engine::Vector2;
using engine::ui::Color;

// Flat on the map, a little darker than in the world, so the icons stand out.
constexpr float SHADE = 0.72f;

// Footprints keep the position they had when gathered, so anything a body or a character can move
// is left out.
bool Standing(const engine::GameObject& object) {
  return !object.GetComponentInParent<engine::Rigidbody>() && !object.GetComponentInParent<Character>();
}

// The matrix carries a unit cube into the world. All eight corners feed the height range, so a
// tilted box still gets its true lowest and highest points; an upright one 3 high, centred at y =
// 1.5, gives 0 and 3.
MapFootprint Footprint(const engine::Matrix4& box, const engine::Vector4& colour) {
  MapFootprint f;
  float bottom = 1e9f, top = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 is the corner (0.5, -0.5, 0.5).
    const engine::Vector3 corner(box * engine::Vector4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1));
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  // The bottom face's corners in order around it: a convex quad for any turn about the vertical.
  const float xs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, zs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 c(box * engine::Vector4(xs[i], -0.5f, zs[i], 1));
    f.corners[static_cast<size_t>(i)] = Vector2(c.x, c.z);
  }
  f.bottom = bottom;
  f.top = top;
  f.color = Color{colour.x * SHADE, colour.y * SHADE, colour.z * SHADE, 1};
  return f;
}

}  // namespace

std::vector<MapFootprint> GatherFootprints(const engine::Engine& engine) {
  std::vector<MapFootprint> all;
  for (const engine::MeshRenderer* m : engine::ActiveSet<engine::MeshRenderer>::All()) {
    const engine::GameObject& object = m->gameObject();
    if (&object.engine() != &engine || m->shadowsOnly || m->primitive != engine::Primitive::Box || !Standing(object)) continue;
    all.push_back(Footprint(m->WorldMatrix(), m->look.color));
  }
  // The second pass adds boxes that exist only as colliders.
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    const engine::BoxCollider* box = nullptr;
    bool drawn = false;
    for (const auto& c : object->components()) {
      const engine::Component& component = *c;
      if (typeid(component) == typeid(engine::BoxCollider)) box = static_cast<const engine::BoxCollider*>(&component);
      if (typeid(component) == typeid(engine::MeshRenderer)) drawn = true;
    }
    // An object with a mesh renderer is skipped, even one the first pass turned down, so a drawn
    // box is not added again through its collider.
    if (!box || drawn || !box->enabled() || box->isTrigger() || !box->IsStatic() || !Standing(*object)) continue;
    all.push_back(Footprint(box->worldMatrix(), engine::ColliderBoxLook(object->layer(), box->walkable()).color));
  }
  // A floor with its top at 0 comes before a wall with its top at 3; equal tops keep the order
  // they were gathered in.
  std::stable_sort(all.begin(), all.end(), [](const MapFootprint& a, const MapFootprint& b) { return a.top < b.top; });
  return all;
}

Vector2 MinimapView::ToLocal(Vector2 world, const engine::ui::UiRect& rect) const {
  // A rectangle 300 wide with a half-extent of 20 gives 7.5 per world unit, so a point 4 east of
  // the centre lands 30 to the right. Width sets the scale for both axes, and an extent of 0 puts
  // everything at the centre.
  const float scale = orthographicSize > 0 ? rect.width / (2 * orthographicSize) : 0;
  return rect.center() + (world - centre) * scale;
}

void MinimapView::Populate(engine::ui::UiMesh& mesh, const engine::ui::UiRect& rect, Color modulate,
                           engine::ui::UiBuildContext& context) {
  const engine::ui::UiTexture white{};
  std::vector<Vector2> quad(4), uv(4, Vector2(0));
  const float reach = orthographicSize * 1.5f;  // a footprint's corner can lie a little past the edge
  for (const MapFootprint& f : footprints) {
    // With the player at height 0, a bottom at 2.5 is still drawn and one at 2.6 is not.
    if (f.bottom > playerHeight + HEADROOM) continue;
    const Vector2 mid = (f.corners[0] + f.corners[2]) * 0.5f;
    const Vector2 half = glm::abs(f.corners[2] - f.corners[0]) * 0.5f + Vector2(1);
    // A rough test to skip distant boxes. With a half-extent of 20 the reach is 30, and the box's
    // own half-size is added so that a long floor whose middle is far off still counts.
    if (std::abs(mid.x - centre.x) > reach + half.x || std::abs(mid.y - centre.y) > reach + half.y) continue;
    for (size_t i = 0; i < 4; ++i) quad[i] = ToLocal(f.corners[i], rect);
    mesh.Polygon(quad, uv, f.color * modulate, white);
  }
  const int circle = context.pictures.Find("Circle");
  const int cross = context.pictures.Find("CrossMark");
  const int diamond = context.pictures.Find("Star");
  for (const MapMark& mark : marks) {
    const float size = mark.kind == MapMark::Kind::Icon ? ICON_SIZE : mark.kind == MapMark::Kind::Item ? ITEM_SIZE : COMBAT_SIZE;
    const int picture = mark.kind == MapMark::Kind::Icon ? circle : mark.kind == MapMark::Kind::Item ? diamond : cross;
    const Vector2 at = ToLocal(mark.position, rect);
    // Only the mark's centre is tested, so a mark near the edge may hang over it.
    if (!rect.Contains(at)) continue;
    // A negative index falls back to a plain square in the mark's colour.
    const engine::ui::UiTexture texture{picture >= 0 ? engine::ui::UiTextureKind::Picture : engine::ui::UiTextureKind::White,
                                        picture};
    mesh.Quad({at.x - size / 2, at.y - size / 2, size, size}, {0, 0, 1, 1}, mark.color * modulate, texture);
  }
}

}  // namespace hh

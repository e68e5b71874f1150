/*
 * Maps a graphic's vertices to the screen and appends them, with their indices, to a draw list.
 * Quad and Polygon add vertices first and then pass their numbers to AddIndices, which extends the
 * last command or opens a new one when texture or clip differs. Geometry therefore stays in call
 * order.
 */
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

uint32_t UiMesh::AddVertex(Vector2 local, Vector2 uv, Color color) {
  list_.vertices.push_back({Apply(toScreen_, local), uv, color});
  return uint32_t(list_.vertices.size() - 1);
}

void UiMesh::AddIndices(UiTexture texture, std::initializer_list<uint32_t> indices) {
  const bool clipped = clip_.has_value();
  const UiRect clip = clip_.value_or(UiRect{});
  if (list_.commands.empty() || list_.commands.back().texture != texture || list_.commands.back().clipped != clipped ||
      (clipped && list_.commands.back().clip != clip)) {
    // Must precede the insert below: firstIndex is the number of indices so far, and indexCount
    // starts at 0 and grows afterwards.
    list_.commands.push_back({texture, clipped, clip, uint32_t(list_.indices.size()), 0});
  }
  list_.indices.insert(list_.indices.end(), indices);
  list_.commands.back().indexCount += uint32_t(indices.size());
}

void UiMesh::Quad(const UiRect& r, const UiRect& uv, Color color, UiTexture texture) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  // y grows up while v grows down, so the bottom corners take uv.y + uv.height.
  const uint32_t bl = AddVertex({r.x, r.y}, {uv.x, uv.y + uv.height}, color);
  const uint32_t br = AddVertex({r.xMax(), r.y}, {uv.x + uv.width, uv.y + uv.height}, color);
  const uint32_t tr = AddVertex({r.xMax(), r.yMax()}, {uv.x + uv.width, uv.y}, color);
  const uint32_t tl = AddVertex({r.x, r.yMax()}, {uv.x, uv.y}, color);
  AddIndices(texture, {bl, br, tr, bl, tr, tl});
}

void UiMesh::Polygon(const std::vector<Vector2>& local, const std::vector<Vector2>& uv, Color color, UiTexture texture) {
  if (local.size() < 3 || color.a <= 0) return;
  const uint32_t first = AddVertex(local[0], uv[0], color);
  uint32_t previous = AddVertex(local[1], uv[1], color);
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (size_t i = 2; i < local.size(); ++i) {
    const uint32_t next = AddVertex(local[i], uv[i], color);
    AddIndices(texture, {first, previous, next});
    previous = next;
  }
}

}  // namespace engine::ui

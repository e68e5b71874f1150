#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/pictures.h"

namespace engine::ui {

namespace {

constexpr UiRect FULL_UV{0, 0, 1, 1};

// Where a point of `rect` falls on the picture (v down).
Vector2 UvAt(const UiRect& rect, Vector2 p) {
  return {(p.x - rect.x) / rect.width, 1 - (p.y - rect.y) / rect.height};
}

float SafeAmount(float amount) { return std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

}  // namespace

UiTexture Image::Texture(UiBuildContext& context) {
  if (sprite.empty()) return {};
  const int index = context.pictures.Find(sprite);
  if (index >= 0) return {UiTextureKind::Picture, index};
  if (missingSprite_ != sprite) {
    Log::Warning("UI: image '" + name() + "' wants the picture '" + sprite + "', which does not exist; drawn plain");
    missingSprite_ = sprite;
  }
  return {};
}

void Image::Populate(UiMesh& mesh, const UiRect& rect, Color modulate, UiBuildContext& context) {
  const UiTexture texture = Texture(context);
  const Color c = color * modulate;
  if (type == ImageType::Filled) {
    PopulateFilled(mesh, rect, c, texture);
  } else if (type == ImageType::Sliced && texture.kind == UiTextureKind::Picture &&
             !context.pictures.border(texture.picture).IsZero()) {
    PopulateSliced(mesh, rect, c, context, texture);
  } else {
    mesh.Quad(rect, FULL_UV, c, texture);
  }
}

Vector2 Image::PreferredSize(UiBuildContext& context) {
  const UiTexture texture = Texture(context);
  if (texture.kind != UiTextureKind::Picture) return Graphic::PreferredSize(context);
  const UiBitmap& b = context.pictures.bitmap(texture.picture);
  return {float(b.width), float(b.height)};
}

void Image::PopulateSliced(UiMesh& mesh, const UiRect& r, Color c, UiBuildContext& context, UiTexture texture) {
  const UiBitmap& bitmap = context.pictures.bitmap(texture.picture);
  const PictureBorder& b = context.pictures.border(texture.picture);
  // Borders shrink together when the element is smaller than they are.
  const float fit = std::min({1.0f, r.width / std::max(b.left + b.right, 1e-3f), r.height / std::max(b.bottom + b.top, 1e-3f)});
  const float xs[4] = {r.x, r.x + b.left * fit, r.xMax() - b.right * fit, r.xMax()};
  const float ys[4] = {r.y, r.y + b.bottom * fit, r.yMax() - b.top * fit, r.yMax()};
  const float w = float(bitmap.width), h = float(bitmap.height);
  const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
  const float vs[4] = {1, 1 - b.bottom / h, b.top / h, 0};  // v runs down the picture
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const UiRect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      const UiRect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
      mesh.Quad(cell, uv, c, texture);
    }
  }
}

void Image::PopulateFilled(UiMesh& mesh, const UiRect& r, Color c, UiTexture texture) {
  const float amount = SafeAmount(fillAmount);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    if (amount >= 1) {
      mesh.Quad(r, FULL_UV, c, texture);
      return;
    }
    const std::vector<Vector2> points = RadialFillPolygon(r, amount, fillOrigin, fillClockwise);
    std::vector<Vector2> uvs;
    for (Vector2 p : points) uvs.push_back(UvAt(r, p));
    mesh.Polygon(points, uvs, c, texture);
    return;
  }
  UiRect part = r;
  UiRect uv = FULL_UV;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = r.width * amount;
    uv.width = amount;
    if (fillOrigin == ORIGIN_HORIZONTAL_RIGHT) part.x = r.xMax() - part.width, uv.x = 1 - amount;
  } else {
    part.height = r.height * amount;
    uv.height = amount;
    if (fillOrigin == ORIGIN_VERTICAL_TOP) {
      part.y = r.yMax() - part.height;  // the top of the picture: v from 0
    } else {
      uv.y = 1 - amount;
    }
  }
  mesh.Quad(part, uv, c, texture);
}

// Angles are measured counter-clockwise from the right, in degrees. Corners and the points
// where a quarter turn meets an edge are placed exactly, so neighbouring pies and the
// rectangle's own edges meet without hairline gaps.
std::vector<Vector2> RadialFillPolygon(const UiRect& r, float amount, int origin, bool clockwise) {
  const Vector2 centre = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  const float startAngles[4] = {270, 0, 90, 180};  // bottom, right, top, left
  const float start = startAngles[std::clamp(origin, 0, 3)];
  const float sweep = SafeAmount(amount) * 360;
  const float direction = clockwise ? -1.0f : 1.0f;
  auto edgePoint = [&](float degrees) {
    const float radians = degrees * kDeg2Rad;
    // Quarter turns give exact axes rather than cos(90°) = -4e-8.
    auto snap = [](float v) { return std::abs(v) < 1e-6f ? 0.0f : v; };
    const float dx = snap(std::cos(radians)), dy = snap(std::sin(radians));
    // Which edge the ray leaves through: that coordinate is the edge itself.
    if (std::abs(dx) * hh >= std::abs(dy) * hw) {
      return Vector2(centre.x + std::copysign(hw, dx), centre.y + hw * dy / std::abs(dx));
    }
    return Vector2(centre.x + hh * dx / std::abs(dy), centre.y + std::copysign(hh, dy));
  };
  // The corners passed on the way, by how far along the sweep they lie.
  const float cornerAngle = std::atan2(hh, hw) * kRad2Deg;
  const std::pair<float, Vector2> corners[4] = {{cornerAngle, {r.xMax(), r.yMax()}},
                                                {180 - cornerAngle, {r.x, r.yMax()}},
                                                {180 + cornerAngle, {r.x, r.y}},
                                                {360 - cornerAngle, {r.xMax(), r.y}}};
  std::vector<std::pair<float, Vector2>> passed;
  for (const auto& [angle, corner] : corners) {
    const float offset = std::fmod((angle - start) * direction + 720.0f, 360.0f);
    if (offset > 0 && offset < sweep) passed.emplace_back(offset, corner);
  }
  std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> points{centre, edgePoint(start)};
  for (const auto& entry : passed) points.push_back(entry.second);
  points.push_back(edgePoint(start + direction * sweep));
  return points;
}

}  // namespace engine::ui

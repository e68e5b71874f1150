/*
 * Paints simple shapes into a grid of float RGBA pixels and converts the result to an 8-bit
 * bitmap. Each shape passes Shape a bounding box, a colour and a test that says whether a point
 * lies inside. Blend mixes a colour into one pixel by its coverage, and Bitmap makes a converted
 * copy without changing the grid.
 */
#include "ui/pictures/icon_painter.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point on the segment: from (0,0) to (10,0), the point (13,4) gives
  // t = 1.3, cut to 1, and a distance of 5. A segment of no length counts as a point, which avoids
  // dividing by zero.
  const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Even-odd rule, so a polygon may be concave.
bool InsidePolygon(const std::vector<engine::Vector2>& points, float x, float y) {
  bool inside = false;
  // j starts at the last point, so the edge that closes the outline is counted too.
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const engine::Vector2 a = points[i], b = points[j];
    // One strict and one open comparison count a shared corner once and skip level edges, so the
    // division never meets b.y == a.y.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

IconPainter::IconPainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), Color::Clear()) {}

void IconPainter::Blend(int x, int y, Color color, float coverage) {
  // Rows follow one another, and there is no range check: x and y must lie inside the image.
  Color& dst = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  // The clear colour works as an eraser: a coverage of 0.25 leaves 75% of the alpha.
  if (color == Color::Clear()) {
    dst.a *= 1 - coverage;
    return;
  }
  const float a = color.a * coverage;
  // Source-over with straight alpha: half-covered opaque paint on an opaque pixel gives an alpha
  // of 1 and an even mix of both colours.
  const float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  auto mix = [&](float src, float d) { return (src * a + d * dst.a * (1 - a)) / outA; };
  dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

void IconPainter::Circle(Vector2 c, float r, Color color) {
  Shape(c - Vector2(r), c + Vector2(r), color, [&](float x, float y) { return glm::length(Vector2(x, y) - c) <= r; });
}

void IconPainter::Ring(Vector2 c, float r, float width, Color color) {
  Shape(c - Vector2(r), c + Vector2(r), color, [&](float x, float y) {
    const float d = glm::length(Vector2(x, y) - c);
    // The width goes inwards from r: radius 10 and width 3 cover distances 7 to 10.
    return d <= r && d >= r - width;
  });
}

void IconPainter::Box(Vector2 min, Vector2 max, Color color, float corner) {
  Shape(min, max, color, [&](float x, float y) {
    if (x < min.x || x > max.x || y < min.y || y > max.y) return false;
    // Measures from the nearest point of the box shrunk by corner, which rounds the corners.
    // corner must not exceed half of either side, or the clamp's bounds would cross.
    const float cx = std::clamp(x, min.x + corner, max.x - corner);
    const float cy = std::clamp(y, min.y + corner, max.y - corner);
    return glm::length(Vector2(x - cx, y - cy)) <= corner;
  });
}

void IconPainter::Polygon(const std::vector<Vector2>& points, Color color) {
  if (points.size() < 3) return;
  Vector2 min(1e9f), max(-1e9f);
  for (Vector2 p : points) min = glm::min(min, p), max = glm::max(max, p);
  Shape(min, max, color, [&](float x, float y) { return InsidePolygon(points, x, y); });
}

void IconPainter::Line(Vector2 a, Vector2 b, float width, Color color) {
  // Points within r of the segment count, so the ends are round and the bounding box grows by r on
  // each side.
  const float r = width / 2;
  Shape(glm::min(a, b) - Vector2(r), glm::max(a, b) + Vector2(r), color,
        [&](float x, float y) { return SegmentDistance({x, y}, a, b) <= r; });
}

engine::ui::UiBitmap IconPainter::Bitmap() const {
  engine::ui::UiBitmap bitmap;
  bitmap.width = width_;
  bitmap.height = height_;
  bitmap.format = engine::ui::UiPixelFormat::Rgba8;
  bitmap.pixels.resize(pixels_.size() * 4);
  // Clamped first, then rounded: 0.5 becomes 128, and values outside 0 to 1 cannot wrap around.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    bitmap.pixels[i * 4 + 0] = byte(c.r);
    bitmap.pixels[i * 4 + 1] = byte(c.g);
    bitmap.pixels[i * 4 + 2] = byte(c.b);
    bitmap.pixels[i * 4 + 3] = byte(c.a);
  }
  return bitmap;
}

}  // namespace hh

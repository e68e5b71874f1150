#pragma once
// Paints the screens' pictures in code: filled shapes, each antialiased by sampling 4 x 4 points
// a pixel, laid over one another in straight alpha; a shape painted in Color::Clear() cuts a
// hole instead. Coordinates are fractions of the picture's
// side with y down (0, 0 the top-left corner), so an icon reads at any size it is made at.

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/color.h"
#include "engine/ui/draw_list.h"

namespace hh {

class IconPainter {
 public:
  using Vector2 = engine::Vector2;
  using Color = engine::ui::Color;

  explicit IconPainter(int size) : IconPainter(size, size) {}
  IconPainter(int width, int height);

  void Circle(Vector2 centre, float radius, Color color);
  void Ring(Vector2 centre, float radius, float width, Color color);
  // A rectangle from `min` to `max`, its corners rounded by `corner`.
  void Box(Vector2 min, Vector2 max, Color color, float corner = 0);
  void Polygon(const std::vector<Vector2>& points, Color color);
  // A stroke from a to b with round ends.
  void Line(Vector2 a, Vector2 b, float width, Color color);
  // Any shape: `inside(x, y)` in the same fractions; the bounding box limits the work.
  template <class Inside>
  void Shape(Vector2 min, Vector2 max, Color color, Inside inside);

  engine::ui::UiBitmap Bitmap() const;

 private:
  void Blend(int x, int y, Color color, float coverage);

  int width_, height_;
  std::vector<Color> pixels_;  // straight alpha, row 0 at the top
};

template <class Inside>
void IconPainter::Shape(Vector2 min, Vector2 max, Color color, Inside inside) {
  constexpr int SAMPLES = 4;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const int x0 = std::max(0, static_cast<int>(min.x * w) - 1), x1 = std::min(width_, static_cast<int>(max.x * w) + 2);
  const int y0 = std::max(0, static_cast<int>(min.y * h) - 1), y1 = std::min(height_, static_cast<int>(max.y * h) + 2);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      int hits = 0;
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / SAMPLES) / w;
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / SAMPLES) / h;
          hits += inside(x, y) ? 1 : 0;
        }
      }
      if (hits > 0) Blend(px, py, color, static_cast<float>(hits) / (SAMPLES * SAMPLES));
    }
  }
}

}  // namespace hh

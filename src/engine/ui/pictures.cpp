/*
 * Draws a few built-in shapes as white bitmaps whose alpha carries the outline, and keeps pictures
 * by name. GenerateShape samples a shape function, and the PictureLibrary constructor passes the
 * results to Add. Names, bitmaps and borders are parallel lists, so an index from Find or Add is
 * valid in all three.
 */
#include "engine/ui/pictures.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr int SUPERSAMPLE = 4;

float Disc(float x, float y, float w, float h) {
  const float dx = x - w / 2, dy = y - h / 2, r = std::min(w, h) / 2;
  return dx * dx + dy * dy <= r * r ? 1.0f : 0.0f;
}

float RingShape(float x, float y, float w, float h) {
  const float r = std::min(w, h) / 2, d = std::hypot(x - w / 2, y - h / 2);
  return d <= r && d >= r * 0.8f ? 1.0f : 0.0f;
}

constexpr float CORNER_RADIUS = 12;

// Measures the distance to the nearest point of the rectangle inset by the radius. In a 32 pixel
// square (4, 4) is measured from (12, 12), about 11.3 away, so inside. Both sides must be at least
// 24, or the clamp bounds cross.
float Rounded(float x, float y, float w, float h) {
  const float cx = std::clamp(x, CORNER_RADIUS, w - CORNER_RADIUS);
  const float cy = std::clamp(y, CORNER_RADIUS, h - CORNER_RADIUS);
  return std::hypot(x - cx, y - cy) <= CORNER_RADIUS ? 1.0f : 0.0f;
}

}  // namespace

UiBitmap GenerateShape(int width, int height, float (*inside)(float x, float y, float w, float h)) {
  UiBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.format = UiPixelFormat::Rgba8;
  bitmap.pixels.resize(size_t(width) * size_t(height) * 4);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      float coverage = 0;
      for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
        for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
          coverage += inside(float(px) + (float(sx) + 0.5f) / SUPERSAMPLE, float(py) + (float(sy) + 0.5f) / SUPERSAMPLE,
                             float(width), float(height));
        }
      }
      uint8_t* p = &bitmap.pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
      p[0] = p[1] = p[2] = 255;
      // Alpha is the share of the 16 samples inside the shape: 8 hits give 127.5, rounded to 128.
      p[3] = static_cast<uint8_t>(std::lround(255.0f * coverage / (SUPERSAMPLE * SUPERSAMPLE)));
    }
  }
  return bitmap;
}

PictureLibrary::PictureLibrary() {
  Add("Circle", GenerateShape(64, 64, Disc));
  Add("Ring", GenerateShape(64, 64, RingShape));
  Add("RoundedRect", GenerateShape(32, 32, Rounded), {CORNER_RADIUS, CORNER_RADIUS, CORNER_RADIUS, CORNER_RADIUS});
}

// Replacing a picture keeps its index and raises its version above the old one, whatever version
// the new bitmap brought, so a change can be told from the number.
int PictureLibrary::Add(std::string_view name, UiBitmap bitmap, PictureBorder border) {
  const int existing = Find(name);
  if (existing >= 0) {
    bitmap.version = bitmaps_[size_t(existing)].version + 1;
    bitmaps_[size_t(existing)] = std::move(bitmap);
    borders_[size_t(existing)] = border;
    return existing;
  }
  bitmap.version = std::max<uint64_t>(bitmap.version, 1);
  names_.emplace_back(name);
  bitmaps_.push_back(std::move(bitmap));
  borders_.push_back(border);
  return int(bitmaps_.size()) - 1;
}

int PictureLibrary::Find(std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : int(it - names_.begin());
}

}  // namespace engine::ui

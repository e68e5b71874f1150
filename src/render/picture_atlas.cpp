/*
 * Draws the billboard symbols on the CPU, each into its own square cell of one RGBA sheet.
 * PictureShape turns a symbol and a point into a signed value, and BuildPictureAtlas samples that
 * value on a small grid inside each texel. The share of positive samples becomes the alpha, and
 * the share that clears the rim width sets the grey level. Nothing is kept between calls.
 */
#include "render/picture_atlas.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
using engine::BillboardPicture;
// Per axis: 4 x 4 = 16 samples a texel, so alpha takes one of 17 levels.
constexpr int SUPERSAMPLES = 4;
constexpr float PI = 3.14159265f;

// Signed tests: positive inside, each a distance-like value so a rim can be found.
float Circle(float x, float y, float cx, float cy, float r) { return r - std::hypot(x - cx, y - cy); }

// Clamping t to the segment gives the bar round ends. The two end points must differ, or the
// division is by zero.
float Bar(float x, float y, float x0, float y0, float x1, float y1, float halfWidth) {
  // Distance to the segment, against the half width.
  const float dx = x1 - x0, dy = y1 - y0;
  const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return halfWidth - std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

float Star(float x, float y) {
  const float angle = std::atan2(x, y);  // 0 pointing up
  const float r = std::hypot(x, y);
  // atan2 can go down to -PI; the added full turn keeps fmod's operand positive.
  const float sector = std::fmod(angle + 2 * PI, 2 * PI / 5) / (2 * PI / 5);  // 0..1 within a point
  const float reach = 0.42f + 0.5f * std::abs(sector - 0.5f) * 2;              // inner 0.42, tip 0.92
  // The radial gap is longer than the distance to a slanted edge, so it is scaled down; unscaled,
  // the rim would come out thinner.
  return (reach * 0.95f - r) * 0.6f;
}

float Heart(float x, float y) {
  const float hx = x * 1.15f, hy = (y + 0.1f) * 1.2f;
  const float a = hx * hx + hy * hy - 0.55f;
  // Negated because the heart curve is negative inside. This is a cubic, not a distance (0.166
  // where hx = hy = 0), so the rim's width varies along the outline.
  return -(a * a * a - hx * hx * hy * hy * hy);
}

float Splat(float x, float y) {
  float d = Circle(x, y, 0, 0, 0.5f);
  for (int i = 0; i < 7; ++i) {
    const float angle = static_cast<float>(i) * 2.4f;  // the golden angle spreads the drops
    const float reach = 0.55f + 0.08f * static_cast<float>(i % 3);
    d = std::max(d, Circle(x, y, reach * std::cos(angle), reach * std::sin(angle), 0.1f + 0.03f * static_cast<float>(i % 2)));
  }
  return d;
}
}  // namespace

// Shapes combine by sign: max joins two, min keeps their overlap, and a negated shape cuts a hole.
float PictureShape(BillboardPicture picture, float x, float y) {
  switch (picture) {
    case BillboardPicture::Disc: return Circle(x, y, 0, 0, 0.9f);
    // The value peaks at 0.14 midway, at radius 0.76, which must stay above the atlas's rim width
    // or the ring would have no white core.
    case BillboardPicture::Ring: return std::min(Circle(x, y, 0, 0, 0.9f), -Circle(x, y, 0, 0, 0.62f));
    case BillboardPicture::Star: return Star(x, y);
    case BillboardPicture::Heart: return Heart(x, y);
    case BillboardPicture::Exclamation:
      return std::max(Bar(x, y, 0, 0.75f, 0, -0.2f, 0.16f), Circle(x, y, 0, -0.68f, 0.17f));
    case BillboardPicture::Question: {
      const float r = std::hypot(x, y - 0.38f);
      const float angle = std::atan2(y - 0.38f, x);
      // The hook is an arc of radius 0.36 with the lower left wedge, -162 to -90 degrees, left
      // out. It ends at y = 0.38 - 0.36 = 0.02, where the bar starts.
      const float hook = (angle > -PI / 2 || angle < -PI * 0.9f) ? 0.14f - std::abs(r - 0.36f) : -1;
      return std::max({hook, Bar(x, y, 0, 0.02f, 0, -0.3f, 0.14f), Circle(x, y, 0, -0.7f, 0.16f)});
    }
    case BillboardPicture::Arrow: {
      // Pointing down at whatever it marks: a head from y = -0.05 to its tip at -0.9, on a stem.
      constexpr float SLOPE = 0.85f / 0.7f;
      // Dividing by the hypotenuse makes the slanted sides a true distance, so their rim matches
      // the stem's.
      const float head = std::min((y + 0.9f - std::abs(x) * SLOPE) / std::hypot(1.0f, SLOPE), -0.05f - y);
      return std::max(head, Bar(x, y, 0, 0, 0, 0.85f, 0.2f));
    }
    case BillboardPicture::Cross:
      return std::max(Bar(x, y, -0.7f, -0.7f, 0.7f, 0.7f, 0.18f), Bar(x, y, -0.7f, 0.7f, 0.7f, -0.7f, 0.18f));
    case BillboardPicture::Splat: return Splat(x, y);
  }
  return -1;
}

PictureAtlas BuildPictureAtlas() {
  PictureAtlas atlas;
  const int rows = (engine::BILLBOARD_PICTURE_COUNT + PictureAtlas::COLUMNS - 1) / PictureAtlas::COLUMNS;
  atlas.width = PictureAtlas::CELL * PictureAtlas::COLUMNS;
  atlas.height = PictureAtlas::CELL * rows;
  atlas.rgba.assign(static_cast<size_t>(atlas.width * atlas.height * 4), 0);
  constexpr float RIM = 0.07f;  // in cell units (-1..1)
  for (int p = 0; p < engine::BILLBOARD_PICTURE_COUNT; ++p) {
    const auto picture = static_cast<BillboardPicture>(p);
    const int x0 = (p % PictureAtlas::COLUMNS) * PictureAtlas::CELL, y0 = (p / PictureAtlas::COLUMNS) * PictureAtlas::CELL;
    for (int py = 0; py < PictureAtlas::CELL; ++py) {
      for (int px = 0; px < PictureAtlas::CELL; ++px) {
        float inside = 0, core = 0;
        for (int s = 0; s < SUPERSAMPLES * SUPERSAMPLES; ++s) {
          const float sx = (static_cast<float>(px) + (static_cast<float>(s % SUPERSAMPLES) + 0.5f) / SUPERSAMPLES) / PictureAtlas::CELL;
          const float sy = (static_cast<float>(py) + (static_cast<float>(s / SUPERSAMPLES) + 0.5f) / SUPERSAMPLES) / PictureAtlas::CELL;
          const float d = PictureShape(picture, sx * 2 - 1, 1 - sy * 2);  // row 0 is the top
          inside += d > 0 ? 1.0f : 0.0f;
          core += d > RIM ? 1.0f : 0.0f;
        }
        inside /= SUPERSAMPLES * SUPERSAMPLES;
        core /= SUPERSAMPLES * SUPERSAMPLES;
        // The core is white; the band between core and edge is a dark rim.
        const float shade = inside > 0 ? 0.15f + 0.85f * core / inside : 0;
        uint8_t* texel = &atlas.rgba[static_cast<size_t>(((y0 + py) * atlas.width + x0 + px) * 4)];
        texel[0] = texel[1] = texel[2] = static_cast<uint8_t>(std::lround(shade * 255));
        texel[3] = static_cast<uint8_t>(std::lround(inside * 255));
      }
    }
    const float fw = static_cast<float>(atlas.width), fh = static_cast<float>(atlas.height);
    atlas.uv[static_cast<size_t>(p)] = engine::Vector4(x0 / fw, y0 / fh, (x0 + PictureAtlas::CELL) / fw, (y0 + PictureAtlas::CELL) / fh);
  }
  return atlas;
}

}  // namespace render

#pragma once
// The billboard symbols, drawn by code into one RGBA atlas at start-up: white shapes with soft
// edges (the billboard's colour tints them) and a dark rim so they read against bright skies.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/billboard.h"

namespace render {

struct PictureAtlas {
  static constexpr int CELL = 64;
  static constexpr int COLUMNS = 3;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row 0 first
  // (u0, v0, u1, v1) of each picture, v0 at the picture's top row.
  std::array<engine::Vector4, engine::BILLBOARD_PICTURE_COUNT> uv{};
};

PictureAtlas BuildPictureAtlas();

// How much of the unit cell's point (x, y in -1..1, y up) the picture covers: inside > 0.
float PictureShape(engine::BillboardPicture picture, float x, float y);

}  // namespace render

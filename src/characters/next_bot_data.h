#pragma once
// The pictures of the nextbots: monsters drawn as one flat picture instead of a modelled body.
// A picture is a stack of the renderer's own symbols (discs, rings, stars, ...), each tinted,
// sized and placed on the picture's plane, drawn back to front: a face from a disc, eyes from
// smaller discs, a grin from a ring. A nextbot id is an index into `images`; the event shop
// sells them and shows them as its icons.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/billboard.h"

namespace hh {

struct NextBotStroke {
  engine::BillboardPicture picture = engine::BillboardPicture::Disc;
  engine::Vector4 color{1};
  engine::Vector2 size{1};    // picture units: the whole picture is about 2 x 2
  engine::Vector2 offset{0};  // from the picture's centre, +y up
};

struct NextBotImage {
  std::string name;
  std::vector<NextBotStroke> strokes;  // back to front
};

struct NextBotData {
  std::vector<NextBotImage> images;

  // The picture of nextbot `id`; null outside the list.
  const NextBotImage* Image(int id) const {
    return id >= 0 && id < static_cast<int>(images.size()) ? &images[static_cast<size_t>(id)] : nullptr;
  }
};

}  // namespace hh

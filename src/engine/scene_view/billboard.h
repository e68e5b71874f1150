#pragma once
// A flat picture that turns to face the camera: a generated symbol (markers over characters,
// hit flashes, the floor stain when laid flat) or a line of text (names, damage numbers).

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// Symbols the renderer draws itself; no picture comes from a file.
enum class BillboardPicture { Disc = 0, Ring = 1, Star = 2, Heart = 3, Exclamation = 4, Question = 5, Arrow = 6, Cross = 7, Splat = 8 };
inline constexpr int BILLBOARD_PICTURE_COUNT = 9;
inline constexpr const char* BILLBOARD_PICTURE_NAMES[] = {"Disc", "Ring", "Star", "Heart", "Exclamation",
                                                          "Question", "Arrow", "Cross", "Splat"};

enum class BillboardFacing {
  Camera = 0,   // turns fully to the camera
  Upright = 1,  // turns about the world's up axis only
  Fixed = 2,    // keeps its object's orientation (a stain lying on the floor)
};

class Billboard final : public Component {
 public:
  BillboardPicture picture = BillboardPicture::Disc;
  std::string text;  // when set, the text is drawn instead of the picture
  Vector4 color{1, 1, 1, 1};
  Vector2 size{1, 1};  // world units; for text, the height of a line (width follows the text)
  Vector3 offset{0};
  BillboardFacing facing = BillboardFacing::Camera;
  bool alwaysOnTop = false;  // drawn over the scene, ignoring depth

  void OnEnable() override;
  void OnDisable() override;
  ~Billboard() override;
};

}  // namespace engine

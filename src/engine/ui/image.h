#pragma once
// A picture or a solid colour filling the element. Sliced images keep the picture's borders at
// their size and stretch the rest (rounded buttons); filled images show only part of the
// picture: a bar growing from one side, or a pie growing around the centre (cool-downs, timers).

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin values.
inline constexpr int ORIGIN_HORIZONTAL_LEFT = 0, ORIGIN_HORIZONTAL_RIGHT = 1;
inline constexpr int ORIGIN_VERTICAL_BOTTOM = 0, ORIGIN_VERTICAL_TOP = 1;
inline constexpr int ORIGIN_360_BOTTOM = 0, ORIGIN_360_RIGHT = 1, ORIGIN_360_TOP = 2, ORIGIN_360_LEFT = 3;

class Image : public Graphic {
 public:
  std::string sprite;  // a picture's name; empty for a solid fill
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1; anything else (NaN included) is drawn clamped, NaN as empty

  void Populate(UiMesh& mesh, const UiRect& rect, Color modulate, UiBuildContext& context) override;
  Vector2 PreferredSize(UiBuildContext& context) override;

 private:
  UiTexture Texture(UiBuildContext& context);
  void PopulateSliced(UiMesh& mesh, const UiRect& rect, Color color, UiBuildContext& context, UiTexture texture);
  void PopulateFilled(UiMesh& mesh, const UiRect& rect, Color color, UiTexture texture);

  std::string missingSprite_;  // the name already reported missing
};

// The polygon of a pie covering `amount` of the full turn of `rect`, starting at `origin`
// (ORIGIN_360_*) and going clockwise or not: the centre first, then the edge points in order.
std::vector<Vector2> RadialFillPolygon(const UiRect& rect, float amount, int origin, bool clockwise);

}  // namespace engine::ui

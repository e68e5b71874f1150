#pragma once
// Pictures of the game's own models for the shops: the primitives the scene draws (a hat's
// shapes, a figure's body plan in a skin's colours, a pet), seen from the front, a little from
// the right and from above, lit from the upper left, outlined in dark, and fitted to a square.
// Painted on the CPU, one ray a sample, so the window, headless runs and tests see the same
// picture of an item as the game draws it in a match.

#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/figure_pose.h"
#include "engine/scene_view/primitive.h"
#include "engine/ui/draw_list.h"

namespace engine {
class GameObject;
}

namespace hh {

struct ModelPart {
  engine::Primitive primitive = engine::Primitive::Box;
  engine::Matrix4 matrix{1};  // from the unit shape to the model's space
  engine::Vector4 color{1};
  bool emissive = false;
};

using ModelParts = std::vector<ModelPart>;

// The parts of `plan` standing at rest, placed in the model by `place`.
void AddFigure(ModelParts& parts, const engine::FigureBodyPlan& plan, const engine::Matrix4& place = engine::Matrix4(1));
// Every mesh and figure under `root` (inactive ones too), in the space of `root`.
void AddObject(ModelParts& parts, engine::GameObject& root, const engine::Matrix4& place = engine::Matrix4(1));

// `parts` painted into a square of `size` pixels; clear where no part is. The square frames
// `frame` (all of `parts` when empty): a portrait frames only the upper body.
engine::ui::UiBitmap PaintModel(const ModelParts& parts, int size, const ModelParts& frame = {});

// Where a ray (origin, direction, in the unit shape's space) first meets the unit shape of
// `primitive`, as the ray's parameter, with the surface's normal there; nothing when it misses.
std::optional<float> HitUnitShape(engine::Primitive primitive, const engine::Vector3& origin,
                                  const engine::Vector3& direction, engine::Vector3& normal);

}  // namespace hh

#pragma once
// Draws one primitive on its object: a unit shape placed by a local offset, rotation and size,
// in a flat colour with an optional generated pattern. Emissive surfaces ignore the lighting
// (lamps, screens, glowing eyes).
//
// `shadowsOnly` keeps the renderer in the scene but out of every camera's picture: that is how
// a character's own body is hidden from its first-person view while still being "there".

#include "engine/assets/component_registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/scene_view/primitive.h"

namespace engine {

struct SurfaceLook {
  Vector4 color{0.8f, 0.8f, 0.8f, 1};
  SurfacePattern pattern = SurfacePattern::None;
  Vector4 patternColor{0.2f, 0.2f, 0.2f, 1};
  float patternScale = 4;  // pattern cells per unit
  // Where the pattern starts, in cells: x slides it along the shape's width, y along its height
  // and depth (so a floor's pattern moves on its top face and a wall's on its front).
  Vector2 patternOffset{0};
  bool emissive = false;
};

class MeshRenderer final : public Component {
 public:
  Primitive primitive = Primitive::Box;
  Vector3 offset{0};
  Vector3 rotation{0};  // local Euler degrees
  Vector3 size{1};
  SurfaceLook look;
  bool shadowsOnly = false;

  // The primitive's placement relative to the object's transform.
  Matrix4 LocalMatrix() const;
  // Where it is drawn this frame.
  Matrix4 WorldMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;
};

// Reads the colour/pattern fields of a surface (shared by every component that draws a shape).
SurfaceLook ReadSurfaceLook(LoadContext& context, const GameObject& object, const Json& fields,
                            SurfaceLook fallback);

}  // namespace engine

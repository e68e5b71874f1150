/*
 * Places a primitive on its object and reads its look from content. WorldMatrix puts LocalMatrix
 * under the object's transform, and the renderer is listed in an ActiveSet from OnEnable until it
 * is disabled or destroyed.
 */
#include "engine/scene_view/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
ComponentReaderRegistration meshReader("MeshRenderer", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  MeshRenderer& m = object.AddComponent<MeshRenderer>();
  // The index is cast straight to the enum, so PRIMITIVE_NAMES must keep the enum's order.
  m.primitive = static_cast<Primitive>(ReadEnum(ctx, object, fields, "primitive", PRIMITIVE_NAMES, 0));
  m.offset = ctx.Vec3(object, fields, "offset", m.offset);
  m.rotation = ctx.Vec3(object, fields, "rotation", m.rotation);
  m.size = ctx.Vec3(object, fields, "size", m.size);
  m.look = ReadSurfaceLook(ctx, object, fields, m.look);
  m.shadowsOnly = ctx.Bool(object, fields, "shadowsOnly", false);
  m.SetEnabled(ctx.Bool(object, fields, "enabled", true));
});
}  // namespace

// The look passed in supplies the value for each missing field, so callers can hand over their own
// defaults.
SurfaceLook ReadSurfaceLook(LoadContext& ctx, const GameObject& object, const Json& fields, SurfaceLook look) {
  look.color = ReadColor(ctx, object, fields, "color", look.color);
  look.pattern = static_cast<SurfacePattern>(
      ReadEnum(ctx, object, fields, "pattern", SURFACE_PATTERN_NAMES, static_cast<int>(look.pattern)));
  look.patternColor = ReadColor(ctx, object, fields, "patternColor", look.patternColor);
  look.patternScale = ctx.Float(object, fields, "patternScale", look.patternScale);
  look.patternOffset = ReadVec2(ctx, object, fields, "patternOffset", look.patternOffset);
  look.emissive = ctx.Bool(object, fields, "emissive", look.emissive);
  return look;
}

// Size applies first, then rotation, then offset, so the offset is neither scaled nor turned by
// the other two. With size 2 and offset 1 along x, a point at 0.5 lands at 0.5 * 2 + 1 = 2.
Matrix4 MeshRenderer::LocalMatrix() const {
  Matrix4 m = glm::translate(Matrix4(1), offset);
  if (rotation != Vector3(0)) m *= glm::mat4_cast(Euler(rotation));
  return glm::scale(m, size);
}

Matrix4 MeshRenderer::WorldMatrix() const { return transform().localToWorldMatrix() * LocalMatrix(); }

void MeshRenderer::OnEnable() { ActiveSet<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ActiveSet<MeshRenderer>::Remove(this); }
MeshRenderer::~MeshRenderer() { ActiveSet<MeshRenderer>::Remove(this); }

}  // namespace engine

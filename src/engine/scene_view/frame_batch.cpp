/*
 * Turns what one camera sees into flat arrays of instances and triangles, without drawing
 * anything. Build empties the batch and takes the camera's matrices and frustum planes before any
 * pass runs, because the passes cull against out.view. Meshes, collider boxes and figure parts all
 * end in AddMeshInstance, which culls them and sorts them by primitive and opacity. Billboards and
 * particles make their own sphere test, while lines and trails go through AddSegment, which has no
 * frustum test.
 */
#include "engine/scene_view/frame_batch.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/line_renderer.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

namespace engine {

namespace {
// The active sets are fetched without naming an engine, so comparing addresses keeps out
// components that belong to a different one.
template <class T>
bool Drawn(const T& c, const Engine& engine, const Camera& camera) {
  return &c.gameObject().engine() == &engine && camera.DrawsLayer(c.gameObject().layer());
}

// Gives the square of the largest axis scale, so the caller takes a single square root: scales of
// 1, 2 and 3 give 9, hence a factor of 3.
float MaxAxisScale(const Matrix4& m) {
  return std::max({SqrMagnitude(Vector3(m[0])), SqrMagnitude(Vector3(m[1])), SqrMagnitude(Vector3(m[2]))});
}

// A camera-facing strip from a to b: two triangles.
void AddSegment(const ViewSetup& view, const Vector3& a, const Vector3& b, float widthA, float widthB,
                const Vector4& colorA, const Vector4& colorB, std::vector<LineVertex>& out) {
  const Vector3 along = b - a;
  // Perpendicular to the segment and to the line from a to the eye, so the strip turns its width
  // to the viewer.
  Vector3 side = glm::cross(along, view.eye - a);
  // A segment of no length, or one pointing straight at the eye, has no sideways direction;
  // normalizing a zero vector would put NaN into the vertices.
  if (SqrMagnitude(side) < 1e-12f) return;
  side = glm::normalize(side);
  const Vector3 a0 = a - side * (widthA * 0.5f), a1 = a + side * (widthA * 0.5f);
  const Vector3 b0 = b - side * (widthB * 0.5f), b1 = b + side * (widthB * 0.5f);
  out.push_back({a0, colorA});
  out.push_back({a1, colorA});
  out.push_back({b1, colorB});
  out.push_back({a0, colorA});
  out.push_back({b1, colorB});
  out.push_back({b0, colorB});
}
}  // namespace

ViewSetup ViewSetup::FromCamera(const Camera& camera) {
  ViewSetup v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.eye = camera.transform().position();
  v.forward = camera.transform().forward();
  // Planes from the rows of the view-projection matrix (left, right, bottom, top, near, far).
  const Matrix4 m = glm::transpose(v.projection * v.view);
  // glm stores columns, so after the transpose m[i] is row i of the combined matrix.
  const Vector4 rows[4] = {m[0], m[1], m[2], m[3]};
  for (int i = 0; i < 3; ++i) {
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The lower bound
    // gives w + x >= 0, which is row 3 plus row 0; the upper bound gives row 3 minus row 0.
    v.frustum[static_cast<size_t>(2 * i)] = rows[3] + rows[i];
    v.frustum[static_cast<size_t>(2 * i + 1)] = rows[3] - rows[i];
  }
  // Dividing by the normal's length makes dot(n, p) + d a distance in world units, which
  // SphereVisible compares with a radius.
  for (Vector4& p : v.frustum) p /= glm::length(Vector3(p));
  return v;
}

// Rejects a sphere only when it lies wholly behind a single plane, so one just outside a corner of
// the frustum can still pass. With radius 1, a centre 0.5 behind a plane stays and one 1.5 behind
// goes.
bool ViewSetup::SphereVisible(const Vector3& center, float radius) const {
  for (const Vector4& p : frustum) {
    if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
  }
  return true;
}

void FrameBatch::Clear() {
  for (auto& list : opaque) list.clear();
  for (auto& list : transparent) list.clear();
  billboards.clear();
  particles.clear();
  lineTriangles.clear();
  culled = 0;
}

size_t FrameBatch::MeshCount() const {
  size_t n = 0;
  for (const auto& list : opaque) n += list.size();
  for (const auto& list : transparent) n += list.size();
  return n;
}

void AddMeshInstance(Primitive primitive, const Matrix4& model, const SurfaceLook& look, FrameBatch& out) {
  const int kind = static_cast<int>(primitive);
  // The bound is that of the unscaled primitive, so it grows with the largest axis: a shape scaled
  // (1, 4, 1) is tested with four times the radius.
  const float radius = PRIMITIVE_BOUND_RADIUS[kind] * std::sqrt(MaxAxisScale(model));
  if (!out.view.SphereVisible(Vector3(model[3]), radius)) {
    ++out.culled;
    return;
  }
  MeshInstance instance;
  instance.model = model;
  instance.color = look.color;
  instance.patternColor = look.patternColor;
  instance.params = Vector4(static_cast<float>(look.pattern), look.patternScale, look.emissive ? 1.0f : 0.0f, 0);
  instance.patternOffset = Vector4(look.patternOffset, 0, 0);
  // Only the main colour's alpha decides; patternColor's is not looked at. The margin below 1
  // keeps an alpha that lost a little to rounding in the opaque lists.
  auto& lists = look.color.w < 0.999f ? out.transparent : out.opaque;
  lists[static_cast<size_t>(kind)].push_back(instance);
}

void FrameBatcher::Build(const Engine& engine, const Camera& camera, FrameBatch& out) {
  out.Clear();
  out.view = ViewSetup::FromCamera(camera);
  AddMeshes(engine, camera, out);
  AddColliderBoxes(engine, camera, out);
  AddFigures(engine, camera, out);
  AddBillboards(engine, camera, out);
  AddParticles(engine, camera, out);
  AddLines(engine, camera, out);
}

void FrameBatcher::AddMeshes(const Engine& engine, const Camera& camera, FrameBatch& out) {
  for (const MeshRenderer* m : ActiveSet<MeshRenderer>::All()) {
    if (m->shadowsOnly || !Drawn(*m, engine, camera)) continue;
    AddMeshInstance(m->primitive, m->WorldMatrix(), m->look, out);
  }
}

SurfaceLook ColliderBoxLook(int layer, bool walkable) {
  SurfaceLook look;
  // Walkable wins over the layer, so a walkable box on the Wall layer is still checkered. Half a
  // cell per unit makes each square 2 units wide.
  if (walkable) {
    look.color = Vector4(0.62f, 0.60f, 0.56f, 1);
    look.pattern = SurfacePattern::Checker;
    look.patternColor = Vector4(0.55f, 0.53f, 0.50f, 1);
    look.patternScale = 0.5f;
    return look;
  }
  switch (layer) {
    case Layers::Wall: look.color = Vector4(0.86f, 0.82f, 0.72f, 1); break;
    case Layers::Door: look.color = Vector4(0.55f, 0.36f, 0.22f, 1); break;
    case Layers::House: look.color = Vector4(0.80f, 0.52f, 0.42f, 1); break;
    case Layers::Obstacle: look.color = Vector4(0.45f, 0.47f, 0.52f, 1); break;
    case Layers::Closet: look.color = Vector4(0.66f, 0.48f, 0.30f, 1); break;
    case Layers::BreakableObject: look.color = Vector4(0.36f, 0.62f, 0.36f, 1); break;
    case Layers::Collectibles: look.color = Vector4(0.95f, 0.80f, 0.25f, 1); break;
    default: look.color = Vector4(0.70f, 0.70f, 0.72f, 1); break;
  }
  look.pattern = SurfacePattern::Noise;
  look.patternColor = look.color * Vector4(0.9f, 0.9f, 0.9f, 1);
  look.patternScale = 2;
  return look;
}

void FrameBatcher::AddColliderBoxes(const Engine& engine, const Camera& camera, FrameBatch& out) {
  // Box colliders are not listed anywhere the renderer can reach, so walk the objects; the
  // type test is a typeid comparison (BoxCollider is final), cheap enough for every frame.
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy() || !camera.DrawsLayer(object->layer())) continue;
    const BoxCollider* box = nullptr;
    bool drawnOtherwise = false;
    for (const auto& c : object->components()) {
      const Component& component = *c;
      // typeid on a reference to a polymorphic object gives its actual type, which makes the
      // static_cast valid. If an object has several box colliders, the last one is used.
      if (typeid(component) == typeid(BoxCollider)) box = static_cast<const BoxCollider*>(&component);
      // The mere presence of a MeshRenderer counts, even a disabled or shadowsOnly one, so hiding
      // a mesh does not make its collider box appear.
      if (typeid(component) == typeid(MeshRenderer)) drawnOtherwise = true;
    }
    if (!box || drawnOtherwise || !box->enabled() || box->isTrigger() || !box->IsStatic()) continue;
    AddMeshInstance(Primitive::Box, box->worldMatrix(), ColliderBoxLook(object->layer(), box->walkable()), out);
  }
}

void FrameBatcher::AddFigures(const Engine& engine, const Camera& camera, FrameBatch& out) {
  FigureJointPoses joints;
  for (const FigureModel* f : ActiveSet<FigureModel>::All()) {
    if (f->shadowsOnly || !Drawn(*f, engine, camera)) continue;
    const Vector3 base = f->transform().position();
    // Leaves room for poses that reach beyond the rest height: at height 1.8 the sphere's centre
    // is 0.9 above the base and its radius 2.16.
    const float reach = f->height() * 1.2f;
    // Testing the whole figure first spares working out joints for one that is out of view. It
    // then counts once in culled, whereas a figure that passes can add one for each part that
    // fails its own test.
    if (!out.view.SphereVisible(base + Vector3(0, f->height() * 0.5f, 0), reach)) {
      ++out.culled;
      continue;
    }
    f->WorldJoints(joints);
    for (const FigurePart& part : f->plan().parts) {
      AddMeshInstance(part.primitive, FigurePartMatrix(part, joints), part.look, out);
    }
  }
}

void FrameBatcher::AddBillboards(const Engine& engine, const Camera& camera, FrameBatch& out) {
  // The inverse view matrix maps camera axes to world space; its first two columns are the
  // camera's right and up.
  const Vector3 camRight = Vector3(glm::inverse(out.view.view)[0]);
  const Vector3 camUp = Vector3(glm::inverse(out.view.view)[1]);
  for (const Billboard* b : ActiveSet<Billboard>::All()) {
    if (!Drawn(*b, engine, camera)) continue;
    const Transform& t = b->transform();
    BillboardInstance instance;
    instance.center = t.TransformPoint(b->offset);
    Vector3 right = camRight, up = camUp;
    if (b->facing == BillboardFacing::Upright) {
      up = kUp;
      right = Normalized(glm::cross(up, instance.center - out.view.eye));
    } else if (b->facing == BillboardFacing::Fixed) {
      right = t.right(), up = t.up();
    }
    const Vector3 scale = t.lossyScale();
    instance.right = right * (b->size.x * 0.5f * scale.x);
    instance.up = up * (b->size.y * 0.5f * scale.y);
    // The sum of the half extents is never less than the distance to a corner: 3 and 4 give 7,
    // where the corner is 5 away.
    if (!out.view.SphereVisible(instance.center, Magnitude(instance.right) + Magnitude(instance.up))) {
      ++out.culled;
      continue;
    }
    instance.color = b->color;
    instance.picture = b->picture;
    instance.text = b->text.empty() ? nullptr : &b->text;
    instance.alwaysOnTop = b->alwaysOnTop;
    out.billboards.push_back(instance);
  }
}

void FrameBatcher::AddParticles(const Engine& engine, const Camera& camera, FrameBatch& out) {
  // Smoke grows for a second or two after it starts; room for every system's largest count
  // keeps the batch from reallocating frame after frame while it does.
  size_t most = 0;
  for (const ParticleSystem* s : ActiveSet<ParticleSystem>::All()) {
    if (Drawn(*s, engine, camera)) most += static_cast<size_t>(std::max(s->maxParticles, 0));
  }
  if (out.particles.capacity() < most) out.particles.reserve(most);
  for (const ParticleSystem* s : ActiveSet<ParticleSystem>::All()) {
    if (!Drawn(*s, engine, camera)) continue;
    for (const Particle& p : s->particles()) {
      const float size = s->SizeAt(p);
      if (!out.view.SphereVisible(p.position, size)) continue;
      out.particles.push_back({p.position, size, s->ColorAt(p)});
    }
  }
}

void FrameBatcher::AddLines(const Engine& engine, const Camera& camera, FrameBatch& out) {
  for (const LineRenderer* l : ActiveSet<LineRenderer>::All()) {
    // visible() requires at least two points, so n - 1 below is never 0.
    if (!Drawn(*l, engine, camera) || !l->visible()) continue;
    const float fade = l->fade();
    const int n = l->positionCount();
    for (int i = 0; i + 1 < n; ++i) {
      // Colour and width run by point index, not by length: four points give 0, 1/3, 2/3 and 1
      // whatever their spacing. Neighbouring segments use the same value at their common point, so
      // neither jumps there.
      const float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
      Vector4 c0 = l->startColor + (l->endColor - l->startColor) * t0;
      Vector4 c1 = l->startColor + (l->endColor - l->startColor) * t1;
      c0.w *= fade, c1.w *= fade;
      AddSegment(out.view, l->GetPosition(i), l->GetPosition(i + 1), Lerp(l->startWidth, l->endWidth, t0),
                 Lerp(l->startWidth, l->endWidth, t1), c0, c1, out.lineTriangles);
    }
  }
  for (const TrailRenderer* t : ActiveSet<TrailRenderer>::All()) {
    if (!Drawn(*t, engine, camera)) continue;
    for (int i = 0; i + 1 < t->pointCount(); ++i) {
      // A trail runs by age instead: with time 0.3, a point 0.15 seconds old is halfway, so a
      // width going from 0.1 to 0 is 0.05 there.
      const float a0 = Clamp01(t->PointAge(i) / t->time), a1 = Clamp01(t->PointAge(i + 1) / t->time);
      AddSegment(out.view, t->PointPosition(i), t->PointPosition(i + 1), Lerp(t->startWidth, t->endWidth, a0),
                 Lerp(t->startWidth, t->endWidth, a1), t->startColor + (t->endColor - t->startColor) * a0,
                 t->startColor + (t->endColor - t->startColor) * a1, out.lineTriangles);
    }
  }
}

}  // namespace engine

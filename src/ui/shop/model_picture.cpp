/*
 * Paints a model made of primitive shapes into a square bitmap by tracing rays on the CPU.
 * AddFigure and AddObject collect the parts, each with a matrix from its unit shape to the model's
 * space. PaintModel inverts those matrices, lets FitView place the square, and sends parallel rays
 * through Trace, which moves each ray into a part's unit space and asks HitUnitShape for the
 * nearest hit. The averaged samples then get a dark rim from AddOutline and become bytes in
 * ToBitmap.
 */
#include "ui/shop/model_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"

namespace hh {

namespace {

using engine::Matrix4;
using engine::Primitive;
using engine::Vector3;
using engine::Vector4;

// Stands for "no hit" as a ray parameter and for infinity in the minimum and maximum searches.
constexpr float NO_HIT = 1e30f;
constexpr int SAMPLES = 2;             // per pixel along each axis
constexpr float MARGIN = 0.07f;        // of the picture, around the model
constexpr int OUTLINE_PIXELS = 2;
const Vector4 OUTLINE{0.05f, 0.06f, 0.09f, 1};
const Vector3 TOWARDS_CAMERA = glm::normalize(Vector3(0.5f, 0.32f, 1));
const Vector3 TOWARDS_LIGHT = glm::normalize(Vector3(-0.45f, 0.8f, 0.55f));

// The smallest positive root of a t² + b t + c = 0, or NO_HIT.
float NearestRoot(float a, float b, float c) {
  // Without a squared term the equation is linear and has one root, -c / b. This is a ray running
  // along a tube's axis, or one with no direction.
  if (std::abs(a) < 1e-9f) return b != 0 && -c / b > 0 ? -c / b : NO_HIT;
  const float disc = b * b - 4 * a * c;
  if (disc < 0) return NO_HIT;
  const float s = std::sqrt(disc);
  const float t0 = (-b - s) / (2 * a), t1 = (-b + s) / (2 * a);
  // t0 is the smaller root only while a is positive, which both callers ensure by passing a sum of
  // squares. A ray from z = -2 along +z against the unit sphere has a = 1, b = -4, c = 3.75, so
  // the roots are 1.5 and 2.5 and the near side wins.
  if (t0 > 0) return t0;
  return t1 > 0 ? t1 : NO_HIT;
}

// Gathers the nearest hit over several surfaces of one shape. Take is strict, so of two equal hits
// the first stays. Normals may have any length; Trace normalizes them.
struct Hit {
  float t = NO_HIT;
  Vector3 normal{0};
  void Take(float candidate, const Vector3& n) {
    if (candidate < t) t = candidate, normal = n;
  }
};

void HitSphere(const Vector3& o, const Vector3& d, const Vector3& centre, float radius, Hit& hit) {
  const Vector3 oc = o - centre;
  const float t = NearestRoot(glm::dot(d, d), 2 * glm::dot(oc, d), glm::dot(oc, oc) - radius * radius);
  if (t < NO_HIT) hit.Take(t, o + d * t - centre);
}

// The side of an upright cylinder of `radius` between heights y0 and y1.
void HitTube(const Vector3& o, const Vector3& d, float radius, float y0, float y1, Hit& hit) {
  // Heights drop out of the equation, as the tube is first taken as endless. Only the nearest root
  // is checked against y0 and y1: a ray from outside that crosses beyond them can reach the inner
  // wall only through an end, and the callers close both ends with discs or spheres.
  const float t = NearestRoot(d.x * d.x + d.z * d.z, 2 * (o.x * d.x + o.z * d.z), o.x * o.x + o.z * o.z - radius * radius);
  if (t >= NO_HIT) return;
  const Vector3 p = o + d * t;
  if (p.y >= y0 && p.y <= y1) hit.Take(t, Vector3(p.x, 0, p.z));
}

// A horizontal disc of `radius` at height y.
void HitDisc(const Vector3& o, const Vector3& d, float radius, float y, float normalY, Hit& hit) {
  // A ray level with the disc would divide by zero; it sees the disc edge-on and counts as a miss.
  if (std::abs(d.y) < 1e-9f) return;
  const float t = (y - o.y) / d.y;
  if (t <= 0) return;
  const Vector3 p = o + d * t;
  if (p.x * p.x + p.z * p.z <= radius * radius) hit.Take(t, Vector3(0, normalY, 0));
}

void HitBox(const Vector3& o, const Vector3& d, Hit& hit) {
  // The box is the overlap of three slabs from -0.5 to 0.5. near becomes the last entry into a
  // slab and far the first exit, so the ray meets the box only if near does not pass far.
  float near = -NO_HIT, far = NO_HIT;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a slab never crosses its faces: outside it misses the box, inside this
    // axis sets no limit.
    if (std::abs(d[i]) < 1e-9f) {
      if (std::abs(o[i]) > 0.5f) return;
      continue;
    }
    float t0 = (-0.5f - o[i]) / d[i], t1 = (0.5f - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > near) near = t0, axis = i;
    far = std::min(far, t1);
  }
  // A ray that starts inside the box also counts as a miss, so rays have to start outside the
  // model.
  if (near > far || near <= 0) return;
  Vector3 n(0);
  // The face hit is the one entered last, and its normal points against the ray. From z = -2 along
  // +z the entry is at 1.5 on axis 2, with normal z = -1.
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  hit.Take(near, n);
}

// The cone: base of radius 0.5 at y = -0.5, apex at y = 0.5; its radius at y is 0.25 - 0.5 y.
void HitCone(const Vector3& o, const Vector3& d, Hit& hit) {
  const float k = 0.25f;  // the slope squared: r = 0.5 (0.5 - y)
  const float apex = 0.5f;
  // Puts the ray into x² + z² = k (apex - y)², the cone with its mirror image. The height test
  // below drops hits on the mirrored half.
  const float a = d.x * d.x + d.z * d.z - k * d.y * d.y;
  const float b = 2 * (o.x * d.x + o.z * d.z + k * (apex - o.y) * d.y);
  const float c = o.x * o.x + o.z * o.z - k * (apex - o.y) * (apex - o.y);
  // Both roots matter: the first may lie on the mirrored cone above the apex.
  const float disc = b * b - 4 * a * c;
  if (disc >= 0 && std::abs(a) > 1e-9f) {
    const float s = std::sqrt(disc);
    for (float t : {(-b - s) / (2 * a), (-b + s) / (2 * a)}) {
      const Vector3 p = o + d * t;
      // The side falls two units for each unit outwards, so the normal's y is half its horizontal
      // length: at the base, with radius 0.5, it is 0.25.
      if (t > 0 && p.y >= -0.5f && p.y <= apex) hit.Take(t, Vector3(p.x, 0.5f * std::hypot(p.x, p.z), p.z));
    }
  }
  HitDisc(o, d, 0.5f, -0.5f, -1, hit);
}

void HitQuad(const Vector3& o, const Vector3& d, Hit& hit) {
  if (std::abs(d.z) < 1e-9f) return;
  const float t = -o.z / d.z;
  const Vector3 p = o + d * t;
  // The normal is turned against the ray, so a quad is shaded alike from both sides.
  if (t > 0 && std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f) hit.Take(t, Vector3(0, 0, d.z > 0 ? -1 : 1));
}

// Half the unit shape's extent along each axis.
Vector3 UnitHalfExtent(Primitive primitive) {
  switch (primitive) {
    case Primitive::Capsule:
    // The capsule's tube ends at 0.5 and its round caps add another 0.5, so it reaches 1 like the
    // cylinder.
    case Primitive::Cylinder: return {0.5f, 1, 0.5f};
    case Primitive::Quad: return {0.5f, 0.5f, 0.01f};
    default: return Vector3(0.5f);
  }
}

// A part with its matrices worked out once instead of for every ray. It points into the caller's
// parts, which must stay alive and unmoved while it is used.
struct PreparedPart {
  const ModelPart* part;
  Matrix4 inverse;
  glm::mat3 normalMatrix;
};

// The view: screen axes and where the square picture lies on them.
struct View {
  Vector3 right, up, forward;  // forward points from the camera into the scene
  float minU = 0, minV = 0, side = 1, nearDepth = 0;
};

View FitView(const ModelParts& parts) {
  View view;
  view.forward = -TOWARDS_CAMERA;
  view.right = glm::normalize(glm::cross(view.forward, engine::kUp));
  view.up = glm::cross(view.right, view.forward);
  float minU = NO_HIT, maxU = -NO_HIT, minV = NO_HIT, maxV = -NO_HIT, minDepth = NO_HIT;
  for (const ModelPart& part : parts) {
    const Vector3 half = UnitHalfExtent(part.primitive);
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of corner choose the signs: corner 5 is binary 101 and gives +x, -y, +z.
      const Vector3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y, (corner & 4 ? 1 : -1) * half.z);
      const Vector3 p(part.matrix * Vector4(local, 1));
      const float u = glm::dot(p, view.right), v = glm::dot(p, view.up);
      minU = std::min(minU, u), maxU = std::max(maxU, u);
      minV = std::min(minV, v), maxV = std::max(maxV, v);
      minDepth = std::min(minDepth, glm::dot(p, view.forward));
    }
  }
  // The longer side decides, so the picture stays square and nothing is stretched. The small
  // minimum keeps the side above zero when all corners fall on one point.
  const float extent = std::max({maxU - minU, maxV - minV, 1e-4f});
  // The margin is a share of the finished picture, hence the division: an extent of 2 gives a side
  // of 2 / 0.86, about 2.33, with 7% left free at each end.
  view.side = extent / (1 - 2 * MARGIN);
  view.minU = (minU + maxU - view.side) / 2;
  view.minV = (minV + maxV - view.side) / 2;
  // Rays start one unit in front of the nearest framed corner, because HitBox ignores a box that
  // the ray starts in or has passed.
  view.nearDepth = minDepth - 1;
  return view;
}

// The colour one ray sees, with its alpha 0 when it meets nothing.
Vector4 Trace(const std::vector<PreparedPart>& prepared, const Vector3& origin, const Vector3& direction) {
  Hit nearest;
  const ModelPart* seen = nullptr;
  for (const PreparedPart& p : prepared) {
    // The direction is not normalized after the transform. That keeps t the same measure along the
    // ray for every part, so hits on parts of different scale can be compared.
    const Vector3 o(p.inverse * Vector4(origin, 1)), d(p.inverse * Vector4(direction, 0));
    Vector3 normal;
    const std::optional<float> t = HitUnitShape(p.part->primitive, o, d, normal);
    if (t && *t < nearest.t) {
      nearest.t = *t;
      nearest.normal = glm::normalize(p.normalMatrix * normal);
      seen = p.part;
    }
  }
  if (!seen) return Vector4(0);
  // An emissive part shows its plain colour, unshaded. In both cases the colour's own alpha is
  // dropped and a hit is opaque.
  if (seen->emissive) return Vector4(Vector3(seen->color), 1);
  const float light = std::max(0.0f, glm::dot(nearest.normal, TOWARDS_LIGHT));
  const float facing = std::max(0.0f, glm::dot(nearest.normal, TOWARDS_CAMERA));
  // A surface turned from both light and camera keeps 0.42 of its colour; one facing the camera
  // squarely gets about 0.42 + 0.23 + 0.12 = 0.77. The sum can pass 1, so the result is capped.
  const float shade = 0.42f + 0.5f * light + 0.12f * facing;
  return Vector4(glm::min(Vector3(seen->color) * shade, Vector3(1)), 1);
}

// A dark rim around the model: pixels near the model but outside it take the outline colour
// under whatever coverage they already have.
void AddOutline(std::vector<Vector4>& pixels, int size) {
  // Coverage is gathered for the whole picture before any pixel changes. Done in one pass, the new
  // rim would count as model and spread further.
  std::vector<float> near(pixels.size(), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float reach = 0;
      for (int dy = -OUTLINE_PIXELS; dy <= OUTLINE_PIXELS; ++dy) {
        for (int dx = -OUTLINE_PIXELS; dx <= OUTLINE_PIXELS; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // The + 1 rounds the reach: an offset of (2, 1) has 5 and counts, the corner (2, 2) has
          // 8 and does not.
          if (nx < 0 || ny < 0 || nx >= size || ny >= size || dx * dx + dy * dy > OUTLINE_PIXELS * OUTLINE_PIXELS + 1) continue;
          reach = std::max(reach, pixels[static_cast<size_t>(ny * size + nx)].w);
        }
      }
      near[static_cast<size_t>(y * size + x)] = reach;
    }
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    Vector4& p = pixels[i];
    // The rim fills only what the pixel leaves open: with alpha 0.25 beside a full pixel it adds
    // 0.75, and the pixel becomes opaque with a quarter of its own colour.
    const float under = near[i] * (1 - p.w);
    const float alpha = p.w + under;
    if (alpha <= 0) continue;
    p = Vector4((Vector3(p) * p.w + Vector3(OUTLINE) * under) / alpha, alpha);
  }
}

engine::ui::UiBitmap ToBitmap(const std::vector<Vector4>& pixels, int size) {
  engine::ui::UiBitmap bitmap;
  bitmap.width = bitmap.height = size;
  bitmap.format = engine::ui::UiPixelFormat::Rgba8;
  bitmap.pixels.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      bitmap.pixels[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255));
    }
  }
  return bitmap;
}

}  // namespace

std::optional<float> HitUnitShape(Primitive primitive, const Vector3& o, const Vector3& d, Vector3& normal) {
  Hit hit;
  switch (primitive) {
    case Primitive::Box: HitBox(o, d, hit); break;
    case Primitive::Sphere: HitSphere(o, d, Vector3(0), 0.5f, hit); break;
    // The spheres' inner halves lie within the tube, so for a ray from outside the nearest hit is
    // on the outer skin.
    case Primitive::Capsule:
      HitTube(o, d, 0.5f, -0.5f, 0.5f, hit);
      HitSphere(o, d, Vector3(0, 0.5f, 0), 0.5f, hit);
      HitSphere(o, d, Vector3(0, -0.5f, 0), 0.5f, hit);
      break;
    case Primitive::Cylinder:
      HitTube(o, d, 0.5f, -1, 1, hit);
      HitDisc(o, d, 0.5f, 1, 1, hit);
      HitDisc(o, d, 0.5f, -1, -1, hit);
      break;
    case Primitive::Cone: HitCone(o, d, hit); break;
    case Primitive::Quad: HitQuad(o, d, hit); break;
  }
  if (hit.t >= NO_HIT) return std::nullopt;
  normal = hit.normal;
  return hit.t;
}

void AddFigure(ModelParts& parts, const engine::FigureBodyPlan& plan, const Matrix4& place) {
  engine::FigureJointPoses joints;
  engine::PoseFigure(plan, engine::FigurePoseInputs{}, joints);
  for (const engine::FigurePart& part : plan.parts) {
    parts.push_back({part.primitive, place * engine::FigurePartMatrix(part, joints), part.look.color, part.look.emissive});
  }
}

void AddObject(ModelParts& parts, engine::GameObject& root, const Matrix4& place) {
  // Undoes the root's own place in the world, so the picture does not depend on where the object
  // stands.
  const Matrix4 toRoot = place * glm::inverse(root.transform().localToWorldMatrix());
  std::vector<engine::MeshRenderer*> meshes;
  root.GetComponentsInChildren(meshes, true);
  for (const engine::MeshRenderer* mesh : meshes) {
    parts.push_back({mesh->primitive, toRoot * mesh->WorldMatrix(), mesh->look.color, mesh->look.emissive});
  }
  std::vector<engine::FigureModel*> figures;
  root.GetComponentsInChildren(figures, true);
  for (const engine::FigureModel* figure : figures) {
    engine::FigureBodyPlan plan;
    // A figure whose body plan cannot be made is left out, and the rest of the object is still
    // added.
    if (!engine::MakeBodyPlan(figure->bodyPlan, figure->colors, plan)) continue;
    const Matrix4 at = toRoot * figure->transform().localToWorldMatrix() * glm::scale(Matrix4(1), Vector3(figure->scale));
    AddFigure(parts, plan, at);
  }
}

engine::ui::UiBitmap PaintModel(const ModelParts& parts, int size, const ModelParts& frame) {
  std::vector<Vector4> pixels(static_cast<size_t>(size * size), Vector4(0));
  // With no parts the bitmap keeps its size and is fully clear.
  if (!parts.empty() && size > 0) {
    std::vector<PreparedPart> prepared;
    for (const ModelPart& part : parts) {
      const Matrix4 inverse = glm::inverse(part.matrix);
      prepared.push_back({&part, inverse, glm::transpose(glm::mat3(inverse))});
    }
    // The frame only sets the view. All parts are still traced, and what reaches beyond the square
    // is cut off.
    const View view = FitView(frame.empty() ? parts : frame);
    const float step = view.side / static_cast<float>(size * SAMPLES);
    for (int py = 0; py < size; ++py) {
      for (int px = 0; px < size; ++px) {
        Vector4 sum(0);
        for (int s = 0; s < SAMPLES * SAMPLES; ++s) {
          const float u = view.minU + (static_cast<float>(px * SAMPLES + s % SAMPLES) + 0.5f) * step;
          // v is counted down from the top edge, since the first row of the bitmap is the top one
          // while the view's v grows upwards.
          const float v = view.minV + view.side - (static_cast<float>(py * SAMPLES + s / SAMPLES) + 0.5f) * step;
          const Vector3 origin = view.right * u + view.up * v + view.forward * view.nearDepth;
          const Vector4 seen = Trace(prepared, origin, view.forward);
          sum += Vector4(Vector3(seen) * seen.w, seen.w);
        }
        Vector4& pixel = pixels[static_cast<size_t>(py * size + px)];
        // Colours were summed weighted by alpha and are divided by the hits alone, so misses do
        // not darken an edge: one red hit in four samples gives full red with alpha 0.25.
        if (sum.w > 0) pixel = Vector4(Vector3(sum) / sum.w, sum.w / (SAMPLES * SAMPLES));
      }
    }
    AddOutline(pixels, size);
  }
  return ToBitmap(pixels, size);
}

}  // namespace hh

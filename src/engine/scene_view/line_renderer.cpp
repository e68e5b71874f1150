/*
 * Holds the points that lines and trails are drawn from, and tells how far each has faded. A line
 * gets its points in one call, which also starts its fade, and the fade is worked out from the
 * clock whenever it is asked for. A trail gathers its own points in LateUpdate, in a ring where
 * the newest replaces the oldest once it is full. Both are listed in an ActiveSet while enabled,
 * which is where a renderer finds them.
 */
#include "engine/scene_view/line_renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
ComponentReaderRegistration lineReader("LineRenderer", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  LineRenderer& l = object.AddComponent<LineRenderer>();
  l.startWidth = ctx.Float(object, fields, "startWidth", l.startWidth, AtLeast(0));
  l.endWidth = ctx.Float(object, fields, "endWidth", l.endWidth, AtLeast(0));
  l.startColor = ReadColor(ctx, object, fields, "startColor", l.startColor);
  l.endColor = ReadColor(ctx, object, fields, "endColor", l.endColor);
  l.useWorldSpace = ctx.Bool(object, fields, "useWorldSpace", l.useWorldSpace);
  l.fadeTime = ctx.Float(object, fields, "fadeTime", l.fadeTime, AtLeast(0));
  auto it = fields.find("positions");
  if (it == fields.end()) return;
  std::vector<Vector3> points;
  // The length is checked before any point is read, and the loop stops at the first bad point.
  // Nothing reaches the component unless the whole list is good.
  bool ok = it->is_array() && it->size() <= LineRenderer::MAX_POINTS;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    std::string expected;
    const std::optional<Vector3> point = json_check::Vec3((*it)[i], {}, expected);
    ok = point.has_value();
    if (ok) points.push_back(*point);
  }
  if (!ok) {
    ctx.Error(object, "positions", "expected a list of at most 16 points [x, y, z]");
    return;
  }
  l.SetPositions(points.data(), static_cast<int>(points.size()));
});

ComponentReaderRegistration trailReader("TrailRenderer", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  TrailRenderer& t = object.AddComponent<TrailRenderer>();
  t.time = ctx.Float(object, fields, "time", t.time, AtLeast(0));
  t.startWidth = ctx.Float(object, fields, "startWidth", t.startWidth, AtLeast(0));
  t.endWidth = ctx.Float(object, fields, "endWidth", t.endWidth, AtLeast(0));
  t.startColor = ReadColor(ctx, object, fields, "startColor", t.startColor);
  t.endColor = ReadColor(ctx, object, fields, "endColor", t.endColor);
  t.minVertexDistance = ctx.Float(object, fields, "minVertexDistance", t.minVertexDistance, AtLeast(0));
  t.emitting = ctx.Bool(object, fields, "emitting", t.emitting);
});
}  // namespace

void LineRenderer::Show(const Vector3& a, const Vector3& b) {
  const Vector3 points[2] = {a, b};
  // The two ends are world positions, so this overrides whatever the content set.
  useWorldSpace = true;
  SetPositions(points, 2);
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
  // Points beyond the limit are dropped: of 20 given, the first 16 are kept.
  count_ = std::clamp(count, 0, MAX_POINTS);
  std::copy(points, points + count_, points_.begin());
  // Each new set of points restarts the fade. The clock is read only when there is a current
  // engine; otherwise the start is 0.
  shownAt_ = Engine::HasCurrent() ? Time::time() : 0;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // The index is held within the array, not within count_, so callers must stay below
  // positionCount() to get a point that was set.
  const Vector3& p = points_[static_cast<size_t>(std::clamp(index, 0, MAX_POINTS - 1))];
  return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::fade() const {
  if (fadeTime <= 0) return 1;
  // With fadeTime 0.2, a line shown at 5.0 has a fade of 0.75 at 5.05 and 0 from 5.2 on.
  return Clamp01(1 - (Time::time() - shownAt_) / fadeTime);
}

void LineRenderer::OnEnable() { ActiveSet<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { ActiveSet<LineRenderer>::Remove(this); }
// The set holds raw pointers, so a destroyed component must not stay listed.
LineRenderer::~LineRenderer() { ActiveSet<LineRenderer>::Remove(this); }

const TrailRenderer::Point& TrailRenderer::At(int newestFirst) const {
  // Adding MAX_POINTS keeps the remainder from going negative: with head_ at 1, the point three
  // back is (1 - 3 + 32) % 32 = 30.
  return ring_[static_cast<size_t>((head_ - newestFirst + MAX_POINTS) % MAX_POINTS)];
}

Vector3 TrailRenderer::PointPosition(int newestFirst) const { return At(newestFirst).position; }
float TrailRenderer::PointAge(int newestFirst) const { return Time::time() - At(newestFirst).bornAt; }

void TrailRenderer::LateUpdate() {
  const float now = Time::time();
  while (count_ > 0 && now - At(count_ - 1).bornAt > time) --count_;  // the oldest expire first
  // Expiry has already run above, so a trail that stops emitting still shrinks away.
  if (!emitting) return;
  const Vector3 here = transform().position();
  if (count_ > 0 && Distance(At(0).position, here) < minVertexDistance) return;
  head_ = (head_ + 1) % MAX_POINTS;
  ring_[static_cast<size_t>(head_)] = Point{here, now};
  // Once 32 points are held, the slot just written was the oldest one, so the count stays put.
  count_ = std::min(count_ + 1, MAX_POINTS);
}

void TrailRenderer::OnEnable() {
  ActiveSet<TrailRenderer>::Add(this);
  // Without this, an object enabled again elsewhere could draw a ribbon from its old place to the
  // new one.
  Clear();
}
void TrailRenderer::OnDisable() { ActiveSet<TrailRenderer>::Remove(this); }
TrailRenderer::~TrailRenderer() { ActiveSet<TrailRenderer>::Remove(this); }

}  // namespace engine

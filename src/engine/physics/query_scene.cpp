#include "engine/physics/query_scene.h"

#include <embree3/rtcore.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/layers.h"

namespace engine {

namespace {
// One build thread: the BVH, and so the order in which overlaps are reported, comes out the
// same on every run, and tiny rebuilds do not wake a thread pool.
constexpr const char* kDeviceConfig = "threads=1,verbose=0";

struct RayContext {
  RTCIntersectContext base;  // first, so Embree's context pointer is ours
  Vector3 origin;
  Vector3 direction;
  bool hitTriggers;
};

struct OverlapContext {
  const void* groups;
  Vector3 center;
  float sqrRadius;
  uint32_t mask;
  bool hitTriggers;
  std::span<Collider*> results;
  int count;
};

void ReportDeviceError(void* /*user*/, RTCError code, const char* message) {
  Log::Error("physics queries: Embree error " + std::to_string(static_cast<int>(code)) + ": " +
             (message ? message : ""));
}
}  // namespace

// The Embree callbacks; a struct so they may read QueryScene's private group type.
struct QuerySceneCallbacks {
  using Group = QueryScene::Group;

  static void PrimitiveBounds(const RTCBoundsFunctionArguments* args) {
    const auto* group = static_cast<const Group*>(args->geometryUserPtr);
    const Bounds& b = group->primitives[args->primID].bounds;
    const Vector3 lo = b.min(), hi = b.max();
    *args->bounds_o = RTCBounds{lo.x, lo.y, lo.z, 0, hi.x, hi.y, hi.z, 0};
  }

  static void IntersectPrimitive(const RTCIntersectFunctionNArguments* args) {
    if (!args->valid[0]) return;
    const auto* group = static_cast<const Group*>(args->geometryUserPtr);
    const QueryPrimitive& p = group->primitives[args->primID];
    const auto* context = reinterpret_cast<const RayContext*>(args->context);
    if (p.trigger && !context->hitTriggers) return;
    auto* rayHit = reinterpret_cast<RTCRayHit*>(args->rayhit);
    float distance;
    Vector3 normal;
    if (!p.shape.RayEnter(context->origin, context->direction, rayHit->ray.tfar, distance, normal)) return;
    rayHit->ray.tfar = distance;
    rayHit->hit.Ng_x = normal.x;
    rayHit->hit.Ng_y = normal.y;
    rayHit->hit.Ng_z = normal.z;
    rayHit->hit.u = 0;
    rayHit->hit.v = 0;
    rayHit->hit.primID = args->primID;
    rayHit->hit.geomID = args->geomID;
    rayHit->hit.instID[0] = args->context->instID[0];
  }

  static bool OverlapPrimitive(RTCPointQueryFunctionArguments* args) {
    auto* q = static_cast<OverlapContext*>(args->userPtr);
    const auto& groups = *static_cast<const std::vector<Group>*>(q->groups);
    const Group& group = groups[args->geomID];
    if ((group.layerBit & q->mask) == 0 || q->count >= static_cast<int>(q->results.size())) return false;
    const QueryPrimitive& p = group.primitives[args->primID];
    if (p.trigger && !q->hitTriggers) return false;
    if (p.shape.SqrDistanceTo(q->center) > q->sqrRadius) return false;
    q->results[static_cast<size_t>(q->count++)] = p.collider;
    return false;
  }
};

QueryScene::QueryScene() {
  // Every group exists up front: Embree keeps a pointer to each as its geometry's user data.
  groups_.resize(static_cast<size_t>(GroupIndex(kLayerCount - 1, true)) + 1);
  device_ = rtcNewDevice(kDeviceConfig);
  if (!device_) {
    Log::Error("physics queries: cannot create the Embree device");
    return;
  }
  rtcSetDeviceErrorFunction(device_, ReportDeviceError, nullptr);
  scene_ = rtcNewScene(device_);
  rtcSetSceneFlags(scene_, RTC_SCENE_FLAG_DYNAMIC);
  rtcSetSceneBuildQuality(scene_, RTC_BUILD_QUALITY_LOW);
  rtcCommitScene(scene_);
}

QueryScene::~QueryScene() {
  for (Group& group : groups_) {
    if (group.geometry) rtcReleaseGeometry(group.geometry);
  }
  if (scene_) rtcReleaseScene(scene_);
  if (device_) rtcReleaseDevice(device_);
}

QueryScene::Group& QueryScene::GroupAt(int index) {
  Group& group = groups_[static_cast<size_t>(index)];
  if (!group.geometry && device_) {
    group.layerBit = 1u << static_cast<unsigned>(index / 2);
    group.geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserData(group.geometry, &group);
    rtcSetGeometryMask(group.geometry, group.layerBit);
    rtcSetGeometryBoundsFunction(group.geometry, QuerySceneCallbacks::PrimitiveBounds, nullptr);
    rtcSetGeometryIntersectFunction(group.geometry, QuerySceneCallbacks::IntersectPrimitive);
    rtcSetGeometryBuildQuality(group.geometry, (index & 1) ? RTC_BUILD_QUALITY_LOW : RTC_BUILD_QUALITY_HIGH);
  }
  return group;
}

void QueryScene::Insert(int slot, const QueryPrimitive& primitive, int layer, bool movable) {
  if (Contains(slot)) Remove(slot);
  const int index = GroupIndex(layer, movable);
  Group& group = GroupAt(index);
  group.primitives.push_back(primitive);
  group.slots.push_back(slot);
  group.dirty = true;
  if (static_cast<size_t>(slot) >= places_.size()) places_.resize(static_cast<size_t>(slot) + 1);
  places_[static_cast<size_t>(slot)] = {index, static_cast<int>(group.primitives.size()) - 1};
  pending_ = true;
}

void QueryScene::Update(int slot, const WorldShape& shape) {
  const Place place = places_[static_cast<size_t>(slot)];
  Group& group = groups_[static_cast<size_t>(place.group)];
  QueryPrimitive& p = group.primitives[static_cast<size_t>(place.index)];
  p.shape = shape;
  p.bounds = shape.WorldBounds();
  group.dirty = true;
  pending_ = true;
}

void QueryScene::Remove(int slot) {
  if (!Contains(slot)) return;
  const Place place = places_[static_cast<size_t>(slot)];
  Group& group = groups_[static_cast<size_t>(place.group)];
  const size_t i = static_cast<size_t>(place.index);
  // Swap-remove keeps each group dense; the primitive moved into the hole gets its new place.
  group.primitives[i] = group.primitives.back();
  group.slots[i] = group.slots.back();
  group.primitives.pop_back();
  group.slots.pop_back();
  if (i < group.slots.size()) places_[static_cast<size_t>(group.slots[i])].index = place.index;
  places_[static_cast<size_t>(slot)] = {};
  group.dirty = true;
  pending_ = true;
}

bool QueryScene::Contains(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < places_.size() && places_[static_cast<size_t>(slot)].group >= 0;
}

bool QueryScene::IsMovable(int slot) const { return Contains(slot) && (places_[static_cast<size_t>(slot)].group & 1); }

void QueryScene::CommitGroup(int index, Group& group) {
  group.dirty = false;
  const auto count = static_cast<unsigned>(group.primitives.size());
  rtcSetGeometryUserPrimitiveCount(group.geometry, count);
  rtcCommitGeometry(group.geometry);
  if (count > 0 && !group.attached) {
    rtcAttachGeometryByID(scene_, group.geometry, static_cast<unsigned>(index));
    group.attached = true;
  } else if (count == 0 && group.attached) {
    rtcDetachGeometry(scene_, static_cast<unsigned>(index));
    group.attached = false;
  }
}

void QueryScene::Commit() {
  if (!pending_ || !scene_) return;
  pending_ = false;
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].dirty) CommitGroup(static_cast<int>(i), groups_[i]);
  }
  rtcCommitScene(scene_);
}

bool QueryScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         bool hitTriggers, QueryRayHit& hit) const {
  if (!scene_) return false;
  RayContext context;
  rtcInitIntersectContext(&context.base);
  context.origin = origin;
  context.direction = direction;
  context.hitTriggers = hitTriggers;

  RTCRayHit rayHit;
  rayHit.ray.org_x = origin.x;
  rayHit.ray.org_y = origin.y;
  rayHit.ray.org_z = origin.z;
  rayHit.ray.dir_x = direction.x;
  rayHit.ray.dir_y = direction.y;
  rayHit.ray.dir_z = direction.z;
  rayHit.ray.tnear = 0;
  rayHit.ray.tfar = maxDistance;
  rayHit.ray.time = 0;
  rayHit.ray.mask = static_cast<unsigned>(layerMask);
  rayHit.ray.id = 0;
  rayHit.ray.flags = 0;
  rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rayHit.hit.primID = RTC_INVALID_GEOMETRY_ID;
  rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(scene_, &context.base, &rayHit);
  if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;

  const Group& group = groups_[rayHit.hit.geomID];
  hit.collider = group.primitives[rayHit.hit.primID].collider;
  hit.distance = rayHit.ray.tfar;
  hit.normal = Vector3(rayHit.hit.Ng_x, rayHit.hit.Ng_y, rayHit.hit.Ng_z);
  return true;
}

int QueryScene::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                              std::span<Collider*> results) const {
  if (!scene_ || results.empty()) return 0;
  OverlapContext q{&groups_, center, radius * radius, static_cast<uint32_t>(layerMask), hitTriggers, results, 0};
  RTCPointQuery query;
  query.x = center.x;
  query.y = center.y;
  query.z = center.z;
  query.time = 0;
  query.radius = radius;
  RTCPointQueryContext context;
  rtcInitPointQueryContext(&context);
  rtcPointQuery(scene_, &query, &context, QuerySceneCallbacks::OverlapPrimitive, &q);
  return q.count;
}

}  // namespace engine

/*
 * Files colliders into groups, one for each pair of layer and role, and answers rays and sphere
 * overlaps from them. Insert, Update and Remove edit a group's arrays and raise flags; Commit
 * turns the flagged groups into Embree geometry and scenes, or into the trees of what moves.
 * Queries ask the static scenes first, then the trees, and follow the ids they get back through
 * the group arrays to a collider. Those ids are positions in arrays that Insert and Remove change
 * at once, so a Commit has to come between a change and the next query. Without an Embree device
 * nothing is filed and queries find nothing.
 */
#include "engine/physics/query_scene.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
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
};

// What OverlapSphere hands to OverlapPrimitive through Embree's user pointer. `count` is both the
// number found so far and the next free place in `results`.
struct OverlapContext {
  // Points at QueryScene's vector of groups; untyped because Group is private there, and cast back
  // in OverlapPrimitive.
  const void* groups;
  Vector3 center;
  float sqrRadius;
  uint32_t mask;
  std::span<Collider*> results;
  int count;
};

void ReportDeviceError(void* /*user*/, RTCError code, const char* message) {
  Log::Error("physics queries: Embree error " + std::to_string(static_cast<int>(code)) + ": " +
             (message ? message : ""));
}
}  // namespace

// Files `collider` into results[first, count), kept in the order of the registry's slots; when
// the buffer is full the last in that order makes way. So what moves is listed, and cut off, the
// same whatever the shape of its tree, and the same in every run.
void QueryScene::FileInSlotOrder(std::span<Collider*> results, int first, int& count, Collider* collider) {
  // Slots are compared rather than pointers, since addresses differ from run to run.
  const auto before = [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; };
  auto end = results.begin() + count;
  // With room for 3, one static result and slots 4 and 9 filed, slot 6 drops 9 and leaves 4, 6,
  // while slot 12 is turned away.
  if (count == static_cast<int>(results.size())) {
    // When static results fill the whole buffer, `count` equals `first` and there is nothing to
    // displace; testing that first keeps the last static entry from being compared or overwritten.
    if (count == first || !before(collider, *(end - 1))) return;
    --end;
    --count;
  }
  // The search begins at `first`, so the static results before it stay where they are.
  auto at = std::upper_bound(results.begin() + first, end, collider, before);
  // There is room for one more here: either the buffer was not full, or its last entry was just
  // given up.
  std::move_backward(at, end, end + 1);
  *at = collider;
  ++count;
}

// The Embree callbacks; a struct so they may read QueryScene's private group type.
struct QuerySceneCallbacks {
  using Group = QueryScene::Group;

  // kAllShapes numbers its primitives as the group does; kOtherShapes counts only those that are
  // not boxes, so its ids go through `otherPrimitive`.
  static int PrimitiveIndex(const Group& group, unsigned primID, bool others) {
    return others ? group.otherPrimitive[primID] : static_cast<int>(primID);
  }

  // Embree asks for these boxes while a static scene is committed, so CommitGroup must have set
  // `bvhBounds`, and `otherPrimitive` for that kind, beforehand.
  template <bool kOthers>
  static void PrimitiveBounds(const RTCBoundsFunctionArguments* args) {
    const auto* group = static_cast<const Group*>(args->geometryUserPtr);
    const Bounds& b = group->primitives[static_cast<size_t>(PrimitiveIndex(*group, args->primID, kOthers))].bvhBounds;
    const Vector3 lo = b.min(), hi = b.max();
    *args->bounds_o = RTCBounds{lo.x, lo.y, lo.z, 0, hi.x, hi.y, hi.z, 0};
  }

  template <bool kOthers>
  static void IntersectPrimitive(const RTCIntersectFunctionNArguments* args) {
    // Embree marks a ray that is switched off with zero; such a ray must be left untouched.
    if (!args->valid[0]) return;
    const auto* group = static_cast<const Group*>(args->geometryUserPtr);
    const QueryPrimitive& p = group->primitives[static_cast<size_t>(PrimitiveIndex(*group, args->primID, kOthers))];
    const auto* context = reinterpret_cast<const RayContext*>(args->context);
    auto* rayHit = reinterpret_cast<RTCRayHit*>(args->rayhit);
    float distance;
    Vector3 normal;
    // `tfar` is the nearest hit so far, so a shape further off is refused here and cannot replace
    // it.
    if (!p.shape.RayEnter(context->origin, context->direction, rayHit->ray.tfar, distance, normal)) return;
    // Shortening the ray is how Embree learns of the hit, and lets it skip what lies beyond.
    rayHit->ray.tfar = distance;
    rayHit->hit.Ng_x = normal.x;
    rayHit->hit.Ng_y = normal.y;
    rayHit->hit.Ng_z = normal.z;
    rayHit->hit.u = 0;
    rayHit->hit.v = 0;
    rayHit->hit.primID = args->primID;
    rayHit->hit.geomID = args->geomID;
    // Embree leaves it to the callback to copy the instance id along with the rest of the hit.
    rayHit->hit.instID[0] = args->context->instID[0];
  }

  // Called for static primitives whose filed box may lie in reach; the exact distance to the shape
  // decides. Returning false tells Embree that the query's radius was not changed, not that the
  // primitive was missed.
  static bool OverlapPrimitive(RTCPointQueryFunctionArguments* args) {
    auto* q = static_cast<OverlapContext*>(args->userPtr);
    const auto& groups = *static_cast<const std::vector<Group>*>(q->groups);
    const Group& group = groups[args->geomID / QueryScene::kGeometryKinds];
    // A point query has no ray mask, so the layer is tested here. Once the buffer is full the
    // remaining primitives are passed over.
    if ((group.layerBit & q->mask) == 0 || q->count >= static_cast<int>(q->results.size())) return false;
    const QueryPrimitive& p = group.primitives[args->primID];
    if (p.shape.SqrDistanceTo(q->center) > q->sqrRadius) return false;
    q->results[static_cast<size_t>(q->count++)] = p.collider;
    return false;
  }
};

QueryScene::QueryScene() {
  // Every group exists up front: Embree keeps a pointer to each as its geometries' user data.
  groups_.resize(static_cast<size_t>(GroupIndex(kLayerCount - 1, kTrigger)) + 1);
  // The inverse of GroupIndex: index 7 is layer 2 (7 / 3) and role 1 (7 % 3), kMoving.
  for (size_t i = 0; i < groups_.size(); ++i) {
    groups_[i].role = static_cast<Role>(i % kRoles);
    groups_[i].layerBit = 1u << (i / kRoles);
  }
  device_ = rtcNewDevice(kDeviceConfig);
  // The scenes stay null in this case, and the destructor and the queries check for that.
  if (!device_) {
    Log::Error("physics queries: cannot create the Embree device");
    return;
  }
  rtcSetDeviceErrorFunction(device_, ReportDeviceError, nullptr);
  // The middle build quality: on our levels' boxes, as triangles, its trees answer rays faster
  // than the high one's (measured, bench/physics_bench.cpp).
  for (RTCScene* scene : {&staticRays_, &staticShapes_}) {
    *scene = rtcNewScene(device_);
    rtcSetSceneBuildQuality(*scene, RTC_BUILD_QUALITY_MEDIUM);
    // Committed while still empty, so a query made before the first Commit has a valid scene to
    // ask.
    rtcCommitScene(*scene);
  }
}

// Embree counts references, so a geometry still attached to a scene lives until that scene is
// released as well.
QueryScene::~QueryScene() {
  for (Group& group : groups_) {
    for (RTCGeometry g : group.geometries) {
      if (g) rtcReleaseGeometry(g);
    }
  }
  for (RTCScene scene : {staticRays_, staticShapes_}) {
    if (scene) rtcReleaseScene(scene);
  }
  if (device_) rtcReleaseDevice(device_);
}

// Makes a static group's three geometries the first time something is filed in it, so layers
// without static colliders cost Embree nothing. Groups of the other roles have no geometries.
QueryScene::Group& QueryScene::GroupAt(int index) {
  Group& group = groups_[static_cast<size_t>(index)];
  // The three are made together, so the first one stands for all of them.
  if (group.role != kStatic || group.geometries[kAllShapes] || !device_) return group;
  auto userGeometry = [&](bool others) {
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserData(g, &group);
    rtcSetGeometryMask(g, group.layerBit);
    if (others) {
      rtcSetGeometryBoundsFunction(g, QuerySceneCallbacks::PrimitiveBounds<true>, nullptr);
      rtcSetGeometryIntersectFunction(g, QuerySceneCallbacks::IntersectPrimitive<true>);
    } else {
      rtcSetGeometryBoundsFunction(g, QuerySceneCallbacks::PrimitiveBounds<false>, nullptr);
      rtcSetGeometryIntersectFunction(g, QuerySceneCallbacks::IntersectPrimitive<false>);
    }
    return g;
  };
  group.geometries[kAllShapes] = userGeometry(false);
  group.geometries[kOtherShapes] = userGeometry(true);
  RTCGeometry triangles = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
  rtcSetGeometryUserData(triangles, &group);
  rtcSetGeometryMask(triangles, group.layerBit);
  group.geometries[kBoxTriangles] = triangles;
  return group;
}

// Three levels of flags: the group to refile, the role whose scenes or tree to rebuild, and the
// scene as a whole, which lets Commit return at once when nothing changed.
void QueryScene::MarkDirty(Group& group) {
  group.dirty = true;
  pending_ = true;
  roleDirty_[group.role] = true;
}

void QueryScene::Insert(int slot, const QueryPrimitive& primitive, int layer, bool movable) {
  // A slot has one place at most; filing it again without this would leave its old primitive
  // behind in its group.
  if (Contains(slot)) Remove(slot);
  const int index = GroupIndex(layer, RoleOf(primitive.trigger, movable));
  // Nothing is recorded without a device, so Contains stays false for the slot.
  if (!device_) return;
  Group& group = GroupAt(index);
  group.primitives.push_back(primitive);
  group.slots.push_back(slot);
  MarkDirty(group);
  // The table grows to the highest slot seen; the entries added have group -1, which means not
  // filed.
  if (static_cast<size_t>(slot) >= places_.size()) places_.resize(static_cast<size_t>(slot) + 1);
  places_[static_cast<size_t>(slot)] = {index, static_cast<int>(group.primitives.size()) - 1};
}

// The slot must be filed already, as its place is read without a check. The shape is replaced at
// once, while the boxes used to find it wait for Commit.
void QueryScene::Update(int slot, const WorldShape& shape) {
  const Place place = places_[static_cast<size_t>(slot)];
  Group& group = groups_[static_cast<size_t>(place.group)];
  QueryPrimitive& p = group.primitives[static_cast<size_t>(place.index)];
  p.shape = shape;
  p.bounds = shape.WorldBounds();
  // A moving primitive's or trigger's place in its tree holds until the shape leaves the bounds
  // it was filed with, and its box is refit; static ones are filed exactly (and as triangles), so
  // any change rebuilds.
  if (group.role == kStatic || !p.bvhBounds.Contains(p.bounds.min()) || !p.bvhBounds.Contains(p.bounds.max())) {
    MarkDirty(group);
  } else {
    // The group itself is not marked, so `bvhBounds` stays as filed and small steps add up against
    // the same bounds.
    roleMoved_[group.role] = true;
    pending_ = true;
  }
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
  // When the removed primitive was the last one, `i` now equals the size and nothing was moved
  // into its place.
  if (i < group.slots.size()) places_[static_cast<size_t>(group.slots[i])].index = place.index;
  places_[static_cast<size_t>(slot)] = {};
  // Needed even when the last primitive goes: tree items and Embree ids still name positions in
  // the old arrays.
  MarkDirty(group);
}

bool QueryScene::Contains(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < places_.size() && places_[static_cast<size_t>(slot)].group >= 0;
}

bool QueryScene::IsFiledAs(int slot, int layer, bool trigger, bool movable) const {
  return Contains(slot) && places_[static_cast<size_t>(slot)].group == GroupIndex(layer, RoleOf(trigger, movable));
}

// Brings one geometry in or out of its scene, and does nothing when it is already as wanted. Empty
// geometries are kept out.
void QueryScene::Attach(Group& group, int index, GeometryKind kind, RTCScene scene, bool wanted) {
  // Group 6 with kBoxTriangles gives 6 * 3 + 1 = 19; ColliderOfHit gets back 19 / 3 = 6 and 19 % 3
  // = 1.
  const unsigned id = static_cast<unsigned>(index) * kGeometryKinds + kind;
  if (wanted && !group.attached[kind]) rtcAttachGeometryByID(scene, group.geometries[kind], id);
  if (!wanted && group.attached[kind]) rtcDetachGeometry(scene, id);
  group.attached[kind] = wanted;
}

// Sorts the group's primitives into boxes and others, then writes each box as 8 corners and 12
// triangles in world space. The lists are in step with the geometry's ids: triangles 12 * b to 12
// * b + 11 belong to box `b`.
void QueryScene::FillBoxTriangles(Group& group) {
  group.boxPrimitive.clear();
  group.boxCollider.clear();
  group.otherPrimitive.clear();
  for (size_t i = 0; i < group.primitives.size(); ++i) {
    if (group.primitives[i].shape.kind == ShapeKind::Box) {
      group.boxPrimitive.push_back(static_cast<int>(i));
      group.boxCollider.push_back(group.primitives[i].collider);
    } else {
      group.otherPrimitive.push_back(static_cast<int>(i));
    }
  }
  RTCGeometry triangles = group.geometries[kBoxTriangles];
  const size_t boxes = group.boxPrimitive.size();
  auto* vertices = static_cast<float*>(
      rtcSetNewGeometryBuffer(triangles, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 8 * boxes));
  auto* indices = static_cast<unsigned*>(
      rtcSetNewGeometryBuffer(triangles, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), 12 * boxes));
  // Corner bits: x = 1, y = 2, z = 4. Each face as two triangles wound outwards.
  static constexpr unsigned kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (size_t b = 0; b < boxes; ++b) {
    const WorldShape& s = group.primitives[static_cast<size_t>(group.boxPrimitive[b])].shape;
    for (int c = 0; c < 8; ++c) {
      const Vector3 local((c & 1) ? s.halfExtents.x : -s.halfExtents.x, (c & 2) ? s.halfExtents.y : -s.halfExtents.y,
                          (c & 4) ? s.halfExtents.z : -s.halfExtents.z);
      // The corners already carry the box's rotation and position, so the geometry needs no
      // transform, and a static box that moves has to be written again.
      const Vector3 corner = s.center + s.axes * local;
      float* v = vertices + 3 * (8 * b + static_cast<size_t>(c));
      v[0] = corner.x;
      v[1] = corner.y;
      v[2] = corner.z;
    }
    unsigned* t = indices + 36 * b;
    const auto base = static_cast<unsigned>(8 * b);
    for (const auto& f : kFaces) {
      // Each face is split along the diagonal from its first corner: {0, 4, 6, 2}, the low x face,
      // becomes 0, 4, 6 and 0, 6, 2. IsInnerBoxFace relies on this winding.
      const unsigned face[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
      for (unsigned k : face) *t++ = base + k;
    }
  }
}

// Refiles one group. For static groups each geometry is filled and committed before it is
// attached, and Commit then commits the scenes, which is when Embree takes the changes up.
void QueryScene::CommitGroup(int index, Group& group) {
  group.dirty = false;
  const float margin = group.role == kStatic ? 0.0f : kMovingMargin;
  // The margin is measured afresh from where each primitive stands. A body at x = 0 reaching to
  // 0.5 is filed to 0.7: moved by 0.15 it reaches 0.65 and is refit, moved by 0.25 it reaches 0.75
  // and Update asks for a rebuild.
  for (QueryPrimitive& p : group.primitives) p.bvhBounds = {p.bounds.center, p.bounds.extents + Vector3(margin)};
  if (group.role != kStatic) return;  // filed in its role's tree by RebuildTree
  RTCGeometry all = group.geometries[kAllShapes];
  rtcSetGeometryUserPrimitiveCount(all, static_cast<unsigned>(group.primitives.size()));
  rtcCommitGeometry(all);
  Attach(group, index, kAllShapes, staticShapes_, !group.primitives.empty());
  FillBoxTriangles(group);
  rtcCommitGeometry(group.geometries[kBoxTriangles]);
  Attach(group, index, kBoxTriangles, staticRays_, !group.boxPrimitive.empty());
  // Must follow FillBoxTriangles, which makes the `otherPrimitive` list counted here.
  rtcSetGeometryUserPrimitiveCount(group.geometries[kOtherShapes], static_cast<unsigned>(group.otherPrimitive.size()));
  rtcCommitGeometry(group.geometries[kOtherShapes]);
  Attach(group, index, kOtherShapes, staticRays_, !group.otherPrimitive.empty());
}

void QueryScene::Commit() {
  if (!pending_) return;
  pending_ = false;
  // Groups come before scenes and trees, since both are built from what the groups hold.
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].dirty) CommitGroup(static_cast<int>(i), groups_[i]);
  }
  if (roleDirty_[kStatic]) {
    rtcCommitScene(staticRays_);
    rtcCommitScene(staticShapes_);
  }
  for (Role role : {kMoving, kTrigger}) {
    // A rebuild takes the present bounds of the whole role, so it covers any refit that was due as
    // well.
    if (roleDirty_[role]) {
      RebuildTree(role);
    } else if (roleMoved_[role]) {
      RefitTree(role);
    }
  }
  for (bool& dirty : roleDirty_) dirty = false;
  for (bool& moved : roleMoved_) moved = false;
}

void QueryScene::RebuildTree(Role role) {
  PrimitiveTree& tree = trees_[role];
  tree.Clear();
  // Steps through one role's groups in every layer: 1, 4, 7 and so on for kMoving.
  for (size_t g = static_cast<size_t>(role); g < groups_.size(); g += kRoles) {
    const Group& group = groups_[g];
    for (size_t i = 0; i < group.primitives.size(); ++i) {
      // The tree gets the tight bounds, not the grown ones, so fewer boxes are met for nothing;
      // the grown ones only tell Update when to rebuild.
      tree.Add(group.primitives[i].bounds, group.layerBit, static_cast<int>(g), static_cast<int>(i));
    }
  }
  tree.Build();
}

const QueryPrimitive& QueryScene::PrimitiveOf(const PrimitiveTree::Item& item) const {
  return groups_[static_cast<size_t>(item.group)].primitives[static_cast<size_t>(item.index)];
}

// Items find their primitives by group and index, which holds only while neither has changed;
// Insert and Remove mark the role for a rebuild instead.
void QueryScene::RefitTree(Role role) {
  trees_[role].Refit([this](const PrimitiveTree::Item& item) -> const Bounds& {
    return PrimitiveOf(item).bounds;
  });
}

Collider* QueryScene::ColliderOfHit(unsigned geomID, unsigned primID) const {
  const Group& group = groups_[geomID / kGeometryKinds];
  switch (geomID % kGeometryKinds) {
    case kBoxTriangles:
      // Twelve triangles a box: triangle 30 belongs to box 2.
      return group.boxCollider[primID / 12];
    case kOtherShapes:
      return group.primitives[static_cast<size_t>(group.otherPrimitive[primID])].collider;
    default:
      return group.primitives[primID].collider;
  }
}

// Only box triangles can be met from inside; the exact shapes pass over a shape the ray starts in.
// The normal's length does not matter, as only the sign is used.
bool QueryScene::IsInnerBoxFace(unsigned geomID, const Vector3& normal, const Vector3& direction) const {
  // The ray leaves through a face that looks its way: it started inside the box.
  return geomID % kGeometryKinds == kBoxTriangles && glm::dot(normal, direction) >= 0;
}

bool QueryScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         bool hitTriggers, QueryRayHit& hit) const {
  if (!device_) return false;
  RayContext context;
  rtcInitIntersectContext(&context.base);
  context.origin = origin;
  context.direction = direction;

  RTCRayHit rayHit;
  // Embree writes the hit and a shorter `tfar` into the ray, so asking a second time needs all of
  // it set anew; otherwise the inner face's distance would cut the second search short.
  auto reset = [&] {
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
  };
  reset();
  // Made ready before the level is asked, so that its divisions are done by the time the trees are.
  const PrimitiveTree::Ray treeRay(origin, direction);
  rtcIntersect1(staticRays_, &context.base, &rayHit);
  if (rayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID &&
      IsInnerBoxFace(rayHit.hit.geomID, {rayHit.hit.Ng_x, rayHit.hit.Ng_y, rayHit.hit.Ng_z}, direction)) {
    // The ray starts inside a box: ask the exact shapes again, which pass by those it starts in.
    reset();
    rtcIntersect1(staticShapes_, &context.base, &rayHit);
  }
  // Judged after the second search, which may have found nothing although the first met a face.
  bool found = rayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
  float nearest = maxDistance;
  if (found) {
    hit.collider = ColliderOfHit(rayHit.hit.geomID, rayHit.hit.primID);
    hit.normal = {rayHit.hit.Ng_x, rayHit.hit.Ng_y, rayHit.hit.Ng_z};
    nearest = rayHit.ray.tfar;
  }
  // The trees are asked after, and only look nearer than what the level gave.
  const auto mask = static_cast<uint32_t>(layerMask);
  // `|=` calls RaycastTree even when the level was hit, as something that moves may be nearer.
  // `nearest` is lowered from call to call, so `hit` ends as the closest of all.
  found |= RaycastTree(kMoving, treeRay, origin, direction, mask, nearest, hit);
  if (hitTriggers) found |= RaycastTree(kTrigger, treeRay, origin, direction, mask, nearest, hit);
  if (!found) return false;
  hit.distance = nearest;
  hit.normal /= std::sqrt(glm::dot(hit.normal, hit.normal));  // never zero: boxes have area, shapes unit normals
  return true;
}

bool QueryScene::RaycastTree(Role role, const PrimitiveTree::Ray& ray, const Vector3& origin,
                             const Vector3& direction, uint32_t mask, float& nearest, QueryRayHit& hit) const {
  bool found = false;
  // `maxDistance` is `nearest` itself, by reference: after a hit at 6, the tree skips nodes that
  // the ray enters at 8.
  trees_[role].Raycast(ray, mask, nearest, [&](const PrimitiveTree::Item& item, float& maxDistance) {
    const QueryPrimitive& p = PrimitiveOf(item);
    float distance;
    Vector3 normal;
    if (!p.shape.RayEnter(origin, direction, maxDistance, distance, normal)) return;
    maxDistance = distance;
    hit.collider = p.collider;
    hit.normal = normal;
    found = true;
  });
  return found;
}

int QueryScene::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                              std::span<Collider*> results) const {
  if (!device_ || results.empty()) return 0;
  // `q` must outlive both searches: the static one counts into it, and the trees go on from that
  // count.
  OverlapContext q{&groups_, center, radius * radius, static_cast<uint32_t>(layerMask), results, 0};
  RTCPointQueryContext context;
  rtcInitPointQueryContext(&context);
  RTCPointQuery query{center.x, center.y, center.z, 0, radius};
  rtcPointQuery(staticShapes_, &query, &context, QuerySceneCallbacks::OverlapPrimitive, &q);
  // Static results before this mark are never displaced, even by a collider with a lower slot.
  const int firstMoving = q.count;
  const auto mask = static_cast<uint32_t>(layerMask);
  for (Role role : {kMoving, kTrigger}) {
    if (role == kTrigger && !hitTriggers) continue;
    trees_[role].Overlap(center, radius, mask, [&](const PrimitiveTree::Item& item) {
      const QueryPrimitive& p = PrimitiveOf(item);
      // The tree has only compared boxes; the exact shape is tested here. Triggers are merged with
      // the moving colliders into one order by slot.
      if (p.shape.SqrDistanceTo(center) <= q.sqrRadius) FileInSlotOrder(results, firstMoving, q.count, p.collider);
    });
  }
  return q.count;
}

}  // namespace engine

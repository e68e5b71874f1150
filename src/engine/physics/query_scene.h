#pragma once
// The scene the queries run on. Colliders are grouped by layer, and each group is given to Embree
// with its layer's bit as geometry mask, so a query's layer mask is Embree's ray mask.
//
// Static colliders and moving ones (bodies, characters, doors once they swing) live in separate
// Embree scenes and a query asks both: a frame in which characters walk never rebuilds the
// level. Moving primitives are filed in the BVH with bounds grown by a margin while our shape
// tests read where they stand now; only one that leaves its grown bounds makes the small scene
// rebuild, so walking characters cost a rebuild every dozen frames or so, not every frame.
//
// Rays meet static boxes (most of a level) as triangles, Embree's fastest path, with a filter
// that drops hits on a box's inner side: a ray that starts inside a box only meets its inside,
// so it passes through, as it must. Everything else is a user primitive with our exact shape
// tests (shape_geometry.h). Overlaps meet every collider as one user primitive.
//
// Internal to the physics; game code goes through Physics.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/shape_geometry.h"

struct RTCDeviceTy;
struct RTCSceneTy;
struct RTCGeometryTy;

namespace engine {

class Collider;

struct QueryPrimitive {
  WorldShape shape;
  Bounds bounds;     // of the shape as it stands
  Bounds bvhBounds;  // as filed in the BVH at the last rebuild; always holds `bounds`
  Collider* collider = nullptr;  // removed from the scene before the collider goes away
  bool trigger = false;
};

struct QueryRayHit {
  Collider* collider = nullptr;
  float distance = 0;
  Vector3 normal{0};
};

class QueryScene {
 public:
  QueryScene();
  ~QueryScene();
  QueryScene(const QueryScene&) = delete;
  QueryScene& operator=(const QueryScene&) = delete;

  // Colliders are filed by the registry's slot number.
  void Insert(int slot, const QueryPrimitive& primitive, int layer, bool movable);
  void Update(int slot, const WorldShape& shape);
  void Remove(int slot);
  bool Contains(int slot) const;
  bool IsMovable(int slot) const;

  // Rebuilds what changed since the last commit; cheap when nothing did.
  void Commit();
  bool HasPendingChanges() const { return pending_; }

  // `direction` is unit length. Reads the scene as of the last Commit.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               bool hitTriggers, QueryRayHit& hit) const;
  int OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                    std::span<Collider*> results) const;

  // How far a moving primitive may wander before its scene is rebuilt.
  static constexpr float kMovingMargin = 0.5f;

 private:
  // A geometry id names a group and one of its Embree geometries.
  enum GeometryKind : unsigned { kAllShapes = 0, kBoxTriangles = 1, kOtherShapes = 2, kGeometryKinds = 3 };
  struct Group {
    std::vector<QueryPrimitive> primitives;
    std::vector<int> slots;  // the registry slot of each primitive
    uint32_t layerBit = 0;
    bool moving = false;
    bool dirty = false;
    // Built from the primitives at the group's last commit.
    RTCGeometryTy* geometries[kGeometryKinds] = {};
    bool attached[kGeometryKinds] = {};
    std::vector<int> boxPrimitive;    // static groups: triangle / 12 -> primitive
    std::vector<int> otherPrimitive;  // static groups: primitive id of kOtherShapes -> primitive
  };
  struct Place {
    int group = -1;
    int index = -1;
  };
  static int GroupIndex(int layer, bool movable) { return layer * 2 + (movable ? 1 : 0); }
  Group& GroupAt(int index);
  void CommitGroup(int index, Group& group);
  void FillBoxTriangles(Group& group);
  void Attach(Group& group, int index, GeometryKind kind, RTCSceneTy* scene, bool wanted);
  void MarkDirty(Group& group);
  const QueryPrimitive& PrimitiveOfHit(unsigned geomID, unsigned primID) const;
  friend struct QuerySceneCallbacks;

  RTCDeviceTy* device_ = nullptr;
  RTCSceneTy* staticRays_ = nullptr;    // static boxes as triangles, other static shapes
  RTCSceneTy* staticShapes_ = nullptr;  // every static collider as a user primitive
  RTCSceneTy* moving_ = nullptr;        // every moving collider as a user primitive
  bool staticDirty_ = false, movingDirty_ = false;
  std::vector<Group> groups_;  // by group index, which is also the geometry id
  std::vector<Place> places_;  // by registry slot
  bool pending_ = false;
};

}  // namespace engine

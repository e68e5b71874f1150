#pragma once
// The scene the queries run on. Colliders are grouped by layer, and each group is given to Embree
// with its layer's bit as geometry mask, so a query's layer mask is Embree's ray mask.
//
// Static colliders live in Embree scenes; moving ones (bodies, characters, doors once they
// swing) and triggers each live in a small tree of our own (primitive_tree.h), and a query asks
// those it needs: a frame in which characters walk never rebuilds the level, a query that ignores
// triggers never meets one, and a rebuild of what moves allocates nothing. A tree's boxes are
// refit to where its primitives stand at every commit that moved one; only one that leaves the
// bounds it was filed with, grown by a margin, makes its tree rebuild, so walking characters
// cost a refit a frame and a rebuild every few frames.
//
// Rays meet static boxes (most of a level) as triangles, Embree's fastest path. Everything else
// is met by our exact shape tests (shape_geometry.h), which never report a shape the ray starts
// in: as user primitives in the static scenes, from the trees for the rest. A ray that starts
// inside a box meets the inside of its far face first; then it is asked again of the scene that
// holds every static collider as one user primitive, so it passes through the boxes it starts
// in, as it must. Overlaps are asked of that scene too.
//
// Internal to the physics; game code goes through Physics.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/primitive_tree.h"
#include "engine/physics/shape_geometry.h"

struct RTCDeviceTy;
struct RTCSceneTy;
struct RTCGeometryTy;

namespace engine {

class Collider;

struct QueryPrimitive {
  WorldShape shape;
  Bounds bounds;     // of the shape as it stands
  Bounds bvhBounds;  // as filed in the BVH, or in the tree at its last rebuild; always holds `bounds`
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
  // Whether the slot is filed as Insert would file it with these; if not, it must be inserted again.
  bool IsFiledAs(int slot, int layer, bool trigger, bool movable) const;

  // Rebuilds what changed since the last commit; cheap when nothing did.
  void Commit();
  bool HasPendingChanges() const { return pending_; }

  // `direction` is unit length. Reads the scene as of the last Commit.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               bool hitTriggers, QueryRayHit& hit) const;
  // Static colliders come first; moving ones and triggers follow in registry order, and a full
  // buffer keeps the first registered of them.
  int OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                    std::span<Collider*> results) const;

  // How far a moving primitive or a trigger may wander before its tree is rebuilt; until then
  // the tree is refit. Rebuilding a tree of a few dozen costs a microsecond or two, a refit less,
  // and a tree that stays as built for longer answers a little slower.
  static constexpr float kMovingMargin = 0.2f;

 private:
  // A geometry id names a static group and one of its Embree geometries.
  enum GeometryKind : unsigned { kAllShapes = 0, kBoxTriangles = 1, kOtherShapes = 2, kGeometryKinds = 3 };
  enum Role : int { kStatic = 0, kMoving = 1, kTrigger = 2, kRoles = 3 };
  struct Group {
    std::vector<QueryPrimitive> primitives;
    std::vector<int> slots;  // the registry slot of each primitive
    uint32_t layerBit = 0;
    Role role = kStatic;
    bool dirty = false;
    // Static groups: built from the primitives at the group's last commit.
    RTCGeometryTy* geometries[kGeometryKinds] = {};
    bool attached[kGeometryKinds] = {};
    std::vector<int> boxPrimitive;       // static groups: triangle / 12 -> primitive
    std::vector<Collider*> boxCollider;  // static groups: triangle / 12 -> its collider (one load from a hit)
    std::vector<int> otherPrimitive;     // static groups: primitive id of kOtherShapes -> primitive
  };
  struct Place {
    int group = -1;
    int index = -1;
  };
  static Role RoleOf(bool trigger, bool movable) { return trigger ? kTrigger : movable ? kMoving : kStatic; }
  static int GroupIndex(int layer, Role role) { return layer * kRoles + role; }
  Group& GroupAt(int index);
  void CommitGroup(int index, Group& group);
  void FillBoxTriangles(Group& group);
  void Attach(Group& group, int index, GeometryKind kind, RTCSceneTy* scene, bool wanted);
  void MarkDirty(Group& group);
  void RebuildTree(Role role);
  void RefitTree(Role role);
  // The primitive a tree's item stands for.
  const QueryPrimitive& PrimitiveOf(const PrimitiveTree::Item& item) const;
  // Lowers `nearest` and fills `hit` when the role's tree has a hit nearer; true if it had.
  bool RaycastTree(Role role, const PrimitiveTree::Ray& ray, const Vector3& origin, const Vector3& direction,
                   uint32_t mask, float& nearest, QueryRayHit& hit) const;
  static void FileInSlotOrder(std::span<Collider*> results, int first, int& count, Collider* collider);
  Collider* ColliderOfHit(unsigned geomID, unsigned primID) const;
  bool IsInnerBoxFace(unsigned geomID, const Vector3& normal, const Vector3& direction) const;
  friend struct QuerySceneCallbacks;

  RTCDeviceTy* device_ = nullptr;
  RTCSceneTy* staticRays_ = nullptr;    // static boxes as triangles, other static shapes
  RTCSceneTy* staticShapes_ = nullptr;  // every static collider as a user primitive
  PrimitiveTree trees_[kRoles];         // by role: every moving solid collider, every trigger (none static)
  bool roleDirty_[kRoles] = {};  // to rebuild
  bool roleMoved_[kRoles] = {};  // to refit
  std::vector<Group> groups_;  // by group index, which is also the geometry id
  std::vector<Place> places_;  // by registry slot
  bool pending_ = false;
};

}  // namespace engine

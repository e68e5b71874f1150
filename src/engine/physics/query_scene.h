#pragma once
// The scene the queries run on: every collider as one primitive of an Embree user geometry,
// with our own exact shape tests (shape_geometry.h). Colliders are grouped by layer and by
// whether they move, one geometry per group: a group's geometry mask is its layer's bit, so a
// ray's layer mask is the ray mask and Embree skips whole groups, and a frame in which only
// characters move rebuilds only the small groups they are in.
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
  Bounds bounds;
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

  // For measurements beside the bare library.
  RTCSceneTy* embreeScene() const { return scene_; }

 private:
  struct Group {
    RTCGeometryTy* geometry = nullptr;
    std::vector<QueryPrimitive> primitives;
    std::vector<int> slots;  // the registry slot of each primitive
    uint32_t layerBit = 0;
    bool dirty = false;
    bool attached = false;
  };
  struct Place {
    int group = -1;
    int index = -1;
  };
  static int GroupIndex(int layer, bool movable) { return layer * 2 + (movable ? 1 : 0); }
  Group& GroupAt(int index);
  void CommitGroup(int index, Group& group);
  friend struct QuerySceneCallbacks;

  RTCDeviceTy* device_ = nullptr;
  RTCSceneTy* scene_ = nullptr;
  std::vector<Group> groups_;  // by group index, which is also the geometry id
  std::vector<Place> places_;  // by registry slot
  bool pending_ = false;
};

}  // namespace engine

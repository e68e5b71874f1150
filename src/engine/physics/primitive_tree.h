#pragma once
// A bounding volume hierarchy of our own over the few dozen primitives that move (characters,
// bodies, doors) or are triggers. They change every few frames, and the query library's builder
// allocates on every rebuild; this tree is built into buffers it keeps, so once they have grown
// to the scene a rebuild, a ray or an overlap allocates nothing.
//
// Each node has eight children whose boxes are kept axis by axis in two groups of four-float
// lanes, so one visit tests all eight at once, and a few dozen primitives make a tree only two
// levels deep. Building splits a range at the median of the centres along their longest axis,
// and each half again, twice more, giving up to eight children; a child is a node or one
// primitive. The same items in the same order give the same tree, so answers come out the same
// run after run.
//
// Internal to the physics; the query scene owns one tree per scene that moves.

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

class PrimitiveTree {
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = int32_t __attribute__((vector_size(16)));

 public:
  // A ray made ready for the box tests, once for every tree it asks. `direction` is unit length.
  class Ray {
   public:
    Ray(const Vector3& origin, const Vector3& direction);

   private:
    friend class PrimitiveTree;
    Lanes start_[3], inverse_[3];
  };

  // One primitive as filed: its box in the tree, its layer's bit, and where the owner keeps it.
  struct Item {
    Vector3 lo{0}, hi{0};
    uint32_t layerBit = 0;
    int group = 0;
    int index = 0;
  };

  // Starts a new tree; Add the items, then Build.
  void Clear();
  void Add(const Bounds& bounds, uint32_t layerBit, int group, int index);
  void Build();
  // Gives every item the box `boundsOf(item)` and fits the nodes' boxes around them, keeping
  // the tree as built: for items that moved a little since.
  template <class BoundsOf>
  void Refit(BoundsOf&& boundsOf);

  // The layers of everything in the tree.
  uint32_t layers() const { return layers_; }

  // Calls `visit(item, maxDistance)` for every item on `mask` whose box the ray meets within
  // `maxDistance`; `visit` lowers `maxDistance` when it finds a hit, and the tree then skips what
  // lies beyond.
  template <class Visit>
  void Raycast(const Ray& ray, uint32_t mask, float& maxDistance, Visit&& visit) const;
  // Calls `visit(item)` for every item on `mask` whose box lies within `radius` of `center`.
  template <class Visit>
  void Overlap(const Vector3& center, float radius, uint32_t mask, Visit visit) const;

 private:
  static constexpr int kLanes = 4;
  static constexpr int kGroups = 2;
  static constexpr int kWidth = kLanes * kGroups;
  // Four children's boxes, one lane each.
  struct LaneGroup {
    Lanes bounds[6];  // low x, y, z then high x, y, z
    LaneMask layers;  // as int32_t lanes holding uint32_t layer masks
  };
  // A child is node `child` when child >= 0, item -1 - child otherwise; an unused slot has no
  // layers and an empty box. Child k sits in lane k % kLanes of group k / kLanes.
  struct Node {
    LaneGroup groups[kGroups];
    int child[kWidth] = {};
  };
  // A node waiting to be visited, with the distance at which the ray enters its box.
  struct Pending {
    int node;
    float enter;
  };
  static constexpr int kStackSize = 64;  // seven a level, and a level per factor of eight items

  static void SetBox(Item& item, const Bounds& bounds);
  // Fits the boxes of node `index` and below to their items; returns the node's own box.
  void RefitNode(int index, Vector3& lo, Vector3& hi);
  static void SetLaneBox(Node& node, int lane, const Vector3& lo, const Vector3& hi);
  int Split(int first, int last);
  int BuildNode(int first, int last);
  int SplitIntoChildren(int first, int last, int (&bounds)[kWidth + 1]);
  void SetChild(Node& node, int lane, int child, int first, int last) const;
  static Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }
  static Lanes Max(Lanes a, Lanes b) { return a > b ? a : b; }
  static Lanes Splat(float v) { return Lanes{v, v, v, v}; }
  // Bit `lane` set where the lane is set.
  static unsigned Bits(LaneMask m) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(m)));
#else
    return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
  }
  static LaneMask OnMask(const LaneGroup& group, uint32_t mask) {
    const auto m = static_cast<int32_t>(mask);
    return (group.layers & LaneMask{m, m, m, m}) != 0;
  }
  // Bit k set for each child k on `mask` whose box the ray meets within `maxDistance`; `near`
  // gets where it enters each.
  static unsigned RayMeets(const Node& node, const Ray& ray, float maxDistance, uint32_t mask, float (&near)[kWidth]);
  // Bit k set for each child k on `mask` whose box lies within `radius` of `center`.
  static unsigned SphereMeets(const Node& node, const Lanes (&center)[3], float radius, uint32_t mask);

  std::vector<Item> items_;  // reordered by Build so that each subtree's items are contiguous
  std::vector<Node> nodes_;  // the root first
  uint32_t layers_ = 0;
};

inline unsigned PrimitiveTree::RayMeets(const Node& node, const Ray& ray, float maxDistance, uint32_t mask,
                                        float (&near)[kWidth]) {
  unsigned meets = 0;
  for (int g = 0; g < kGroups; ++g) {
    const LaneGroup& group = node.groups[g];
    Lanes enter = Splat(0.0f), leave = Splat(maxDistance);
    for (int axis = 0; axis < 3; ++axis) {
      const Lanes a = (group.bounds[axis] - ray.start_[axis]) * ray.inverse_[axis];
      const Lanes b = (group.bounds[axis + 3] - ray.start_[axis]) * ray.inverse_[axis];
      enter = Max(Min(a, b), enter);
      leave = Min(Max(a, b), leave);
    }
    for (int lane = 0; lane < kLanes; ++lane) near[g * kLanes + lane] = enter[lane];
    meets |= Bits((enter <= leave) & OnMask(group, mask)) << (g * kLanes);
  }
  return meets;
}

inline unsigned PrimitiveTree::SphereMeets(const Node& node, const Lanes (&center)[3], float radius, uint32_t mask) {
  const Lanes zero = Splat(0.0f);
  unsigned meets = 0;
  for (int g = 0; g < kGroups; ++g) {
    const LaneGroup& group = node.groups[g];
    Lanes sqrDistance = zero;
    for (int axis = 0; axis < 3; ++axis) {
      const Lanes outside = Max(Max(group.bounds[axis] - center[axis], center[axis] - group.bounds[axis + 3]), zero);
      sqrDistance += outside * outside;
    }
    meets |= Bits((sqrDistance <= Splat(radius * radius)) & OnMask(group, mask)) << (g * kLanes);
  }
  return meets;
}

template <class BoundsOf>
void PrimitiveTree::Refit(BoundsOf&& boundsOf) {
  for (Item& item : items_) SetBox(item, boundsOf(item));
  if (nodes_.empty()) return;
  Vector3 lo{0}, hi{0};
  RefitNode(0, lo, hi);
}

template <class Visit>
void PrimitiveTree::Raycast(const Ray& ray, uint32_t mask, float& maxDistance, Visit&& visit) const {
  if ((layers_ & mask) == 0) return;
  // Items met are tested at once, in lane order; of the nodes met the first is visited next and
  // the others wait, with where the ray enters them, until it is done.
  Pending stack[kStackSize];
  int top = 0;
  int node = 0;
  for (;;) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    float near[kWidth];
    const unsigned meets = RayMeets(n, ray, maxDistance, mask, near);
    int following = -1;
    for (unsigned met = meets; met != 0; met &= met - 1) {
      const int k = std::countr_zero(met);
      const int child = n.child[k];
      if (child < 0) {
        visit(items_[static_cast<size_t>(-1 - child)], maxDistance);
      } else if (following < 0) {
        following = child;
      } else {
        stack[top++] = {child, near[k]};
      }
    }
    if (following >= 0) {
      node = following;
      continue;
    }
    do {
      if (top == 0) return;
      --top;
    } while (stack[top].enter > maxDistance);
    node = stack[top].node;
  }
}

template <class Visit>
void PrimitiveTree::Overlap(const Vector3& center, float radius, uint32_t mask, Visit visit) const {
  if ((layers_ & mask) == 0) return;
  const Lanes c[3] = {Splat(center.x), Splat(center.y), Splat(center.z)};
  int stack[kStackSize];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const int next = stack[--top];
    if (next < 0) {
      visit(items_[static_cast<size_t>(-1 - next)]);
      continue;
    }
    const Node& node = nodes_[static_cast<size_t>(next)];
    const unsigned near = SphereMeets(node, c, radius, mask);
    // Last child pushed first, so the children are visited in their order.
    for (int k = kWidth - 1; k >= 0; --k) {
      if (near & (1u << k)) stack[top++] = node.child[k];
    }
  }
}

}  // namespace engine

#pragma once
// A bounding volume hierarchy of our own over the few dozen primitives that move (characters,
// bodies, doors) or are triggers. They change every few frames, and the query library's builder
// allocates on every rebuild; this tree is built into buffers it keeps, so once they have grown
// to the scene a rebuild, a ray or an overlap allocates nothing.
//
// Each node has four children whose boxes are kept axis by axis in four-float lanes, so one
// visit tests all four at once. Building splits a range at the median of the centres along
// their longest axis, and each half again, giving up to four children; a child is a node or one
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
 public:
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

  // The layers of everything in the tree.
  uint32_t layers() const { return layers_; }

  // Calls `visit(item, maxDistance)` for every item on `mask` whose box the ray meets within
  // `maxDistance`; `visit` lowers `maxDistance` when it finds a hit, and the tree then skips what
  // lies beyond. `direction` is unit length.
  template <class Visit>
  void Raycast(const Vector3& origin, const Vector3& direction, uint32_t mask, float& maxDistance, Visit visit) const;
  // Calls `visit(item)` for every item on `mask` whose box lies within `radius` of `center`.
  template <class Visit>
  void Overlap(const Vector3& center, float radius, uint32_t mask, Visit visit) const;

 private:
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = int32_t __attribute__((vector_size(16)));
  static constexpr int kWidth = 4;
  // A child is node `child` when child >= 0, item -1 - child otherwise; an unused slot has no
  // layers and an empty box.
  struct Node {
    Lanes bounds[6];  // low x, y, z then high x, y, z; one lane per child
    LaneMask layers;  // as int32_t lanes holding uint32_t layer masks
    int child[kWidth] = {};
  };
  // A node waiting to be visited, with the distance at which the ray enters its box.
  struct Pending {
    int node;
    float enter;
  };
  static constexpr int kStackSize = 64;  // three a level, and a level per factor of four items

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
  static LaneMask OnMask(const Node& node, uint32_t mask) {
    const auto m = static_cast<int32_t>(mask);
    return (node.layers & LaneMask{m, m, m, m}) != 0;
  }

  std::vector<Item> items_;  // reordered by Build so that each subtree's items are contiguous
  std::vector<Node> nodes_;  // the root first
  uint32_t layers_ = 0;
};

template <class Visit>
void PrimitiveTree::Raycast(const Vector3& origin, const Vector3& direction, uint32_t mask, float& maxDistance,
                            Visit visit) const {
  if ((layers_ & mask) == 0) return;
  // A zero component would make 0 · infinity where the ray lies in a face's plane; a tiny one
  // keeps every product finite or infinite, never NaN (and the boxes are padded, see Add).
  Lanes inverse[3], start[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float d = direction[axis];
    const float safe = std::abs(d) < 1e-20f ? (d < 0 ? -1e-20f : 1e-20f) : d;
    inverse[axis] = Splat(1.0f / safe);
    start[axis] = Splat(origin[axis]);
  }
  // Items met are tested at once, in lane order; of the nodes met the first is visited next and
  // the others wait, with where the ray enters them, until it is done.
  Pending stack[kStackSize];
  int top = 0;
  int node = 0;
  for (;;) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    Lanes near = Splat(0.0f), far = Splat(maxDistance);
    for (int axis = 0; axis < 3; ++axis) {
      const Lanes a = (n.bounds[axis] - start[axis]) * inverse[axis];
      const Lanes b = (n.bounds[axis + 3] - start[axis]) * inverse[axis];
      near = Max(Min(a, b), near);
      far = Min(Max(a, b), far);
    }
    int following = -1;
    for (unsigned met = Bits((near <= far) & OnMask(n, mask)); met != 0; met &= met - 1) {
      const int lane = std::countr_zero(met);
      const int child = n.child[lane];
      if (child < 0) {
        visit(items_[static_cast<size_t>(-1 - child)], maxDistance);
      } else if (following < 0) {
        following = child;
      } else {
        stack[top++] = {child, near[lane]};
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
  const Lanes zero = Splat(0.0f);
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
    Lanes sqrDistance = zero;
    for (int axis = 0; axis < 3; ++axis) {
      const Lanes outside = Max(Max(node.bounds[axis] - c[axis], c[axis] - node.bounds[axis + 3]), zero);
      sqrDistance += outside * outside;
    }
    const unsigned near = Bits((sqrDistance <= Splat(radius * radius)) & OnMask(node, mask));
    // Last lane pushed first, so the children are visited in their order.
    for (int lane = kWidth - 1; lane >= 0; --lane) {
      if (near & (1u << lane)) stack[top++] = node.child[lane];
    }
  }
}

}  // namespace engine

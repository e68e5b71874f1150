#include "engine/physics/primitive_tree.h"

#include <algorithm>
#include <cmath>

namespace engine {

PrimitiveTree::Ray::Ray(const Vector3& origin, const Vector3& direction) {
  // A zero component would make 0 · infinity where the ray lies in a face's plane; a tiny one
  // keeps every product finite or infinite, never NaN (and the boxes are padded, see Add).
  for (int axis = 0; axis < 3; ++axis) {
    const float d = direction[axis];
    const float safe = std::abs(d) < 1e-20f ? (d < 0 ? -1e-20f : 1e-20f) : d;
    inverse_[axis] = Splat(1.0f / safe);
    start_[axis] = Splat(origin[axis]);
  }
}

void PrimitiveTree::Clear() {
  items_.clear();
  nodes_.clear();
  layers_ = 0;
}

void PrimitiveTree::Add(const Bounds& bounds, uint32_t layerBit, int group, int index) {
  Item item{{}, {}, layerBit, group, index};
  SetBox(item, bounds);
  items_.push_back(item);
  layers_ |= layerBit;
}

void PrimitiveTree::SetBox(Item& item, const Bounds& bounds) {
  // A hair wider than asked: a ray running exactly in a face's plane, along an axis, would
  // otherwise leave a box's slab at distance zero and pass by a box it touches.
  const Vector3 lo = bounds.min(), hi = bounds.max();
  const Vector3 pad = 1e-6f * (glm::abs(lo) + glm::abs(hi) + Vector3(1));
  item.lo = lo - pad;
  item.hi = hi + pad;
}

void PrimitiveTree::RefitNode(int index, Vector3& lo, Vector3& hi) {
  bool first = true;
  for (int lane = 0; lane < kWidth; ++lane) {
    Node& node = nodes_[static_cast<size_t>(index)];
    if (node.groups[lane / kLanes].layers[lane % kLanes] == 0) continue;  // an unused slot
    const int child = node.child[lane];
    Vector3 childLo{0}, childHi{0};
    if (child < 0) {
      childLo = items_[static_cast<size_t>(-1 - child)].lo;
      childHi = items_[static_cast<size_t>(-1 - child)].hi;
    } else {
      RefitNode(child, childLo, childHi);
    }
    SetLaneBox(node, lane, childLo, childHi);
    lo = first ? childLo : glm::min(lo, childLo);
    hi = first ? childHi : glm::max(hi, childHi);
    first = false;
  }
}

void PrimitiveTree::Build() {
  nodes_.clear();
  if (items_.empty()) return;
  nodes_.reserve(items_.size());  // every node has two children or more
  BuildNode(0, static_cast<int>(items_.size()));
}

// Orders items [first, last) about their median along the longest axis of their centres and
// returns where the second half starts.
int PrimitiveTree::Split(int first, int last) {
  const auto begin = items_.begin() + first, end = items_.begin() + last;
  Vector3 lo = begin->lo + begin->hi, hi = lo;  // of the centres, doubled
  for (auto it = begin; it != end; ++it) {
    lo = glm::min(lo, it->lo + it->hi);
    hi = glm::max(hi, it->lo + it->hi);
  }
  const Vector3 spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
  const int middle = first + (last - first) / 2;
  std::nth_element(begin, items_.begin() + middle, end, [axis](const Item& a, const Item& b) {
    return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
  });
  return middle;
}

// Builds the node over items [first, last) and returns its index.
int PrimitiveTree::BuildNode(int first, int last) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Node& node = nodes_.back();
  for (LaneGroup& group : node.groups) {
    for (Lanes& side : group.bounds) side = Splat(0.0f);
    group.layers = LaneMask{};
  }
  int bounds[kWidth + 1];
  const int parts = SplitIntoChildren(first, last, bounds);
  for (int lane = 0; lane < parts; ++lane) {
    const int from = bounds[lane], to = bounds[lane + 1];
    const int child = to - from == 1 ? -1 - from : BuildNode(from, to);
    SetChild(nodes_[static_cast<size_t>(index)], lane, child, from, to);
  }
  return index;
}

// Splits items [first, last) into the ranges of up to kWidth children: halves, then their
// halves, and theirs. Child i takes items [bounds[i], bounds[i + 1]); returns the count.
int PrimitiveTree::SplitIntoChildren(int first, int last, int (&bounds)[kWidth + 1]) {
  int parts = 1;
  bounds[0] = first;
  bounds[1] = last;
  for (int width = 1; width < kWidth; width *= 2) {
    int split[kWidth + 1];
    int count = 0;
    for (int i = 0; i < parts; ++i) {
      split[count++] = bounds[i];
      if (bounds[i + 1] - bounds[i] >= 2) split[count++] = Split(bounds[i], bounds[i + 1]);
    }
    split[count] = last;
    std::copy(split, split + count + 1, bounds);
    parts = count;
  }
  return parts;
}

void PrimitiveTree::SetChild(Node& node, int lane, int child, int first, int last) const {
  Vector3 lo = items_[static_cast<size_t>(first)].lo, hi = items_[static_cast<size_t>(first)].hi;
  uint32_t layers = 0;
  for (int i = first; i < last; ++i) {
    const Item& item = items_[static_cast<size_t>(i)];
    lo = glm::min(lo, item.lo);
    hi = glm::max(hi, item.hi);
    layers |= item.layerBit;
  }
  SetLaneBox(node, lane, lo, hi);
  node.groups[lane / kLanes].layers[lane % kLanes] = static_cast<int32_t>(layers);
  node.child[lane] = child;
}

void PrimitiveTree::SetLaneBox(Node& node, int lane, const Vector3& lo, const Vector3& hi) {
  LaneGroup& group = node.groups[lane / kLanes];
  for (int axis = 0; axis < 3; ++axis) {
    group.bounds[axis][lane % kLanes] = lo[axis];
    group.bounds[axis + 3][lane % kLanes] = hi[axis];
  }
}

}  // namespace engine

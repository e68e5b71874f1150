#include "engine/nav/nav_path_search.h"

#include <cmath>

namespace engine::nav_detail {

namespace {

constexpr float ESTIMATE_SHADE = 0.999f;

float Between(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void NavPathSearch::Reset(int polygonCount) {
  nodes_.assign(static_cast<size_t>(polygonCount) * WAYS_IN, Node{});
  heap_.assign(nodes_.size() + 1, Open{0, NONE});  // one past the last: a sift may read it
  heapSize_ = 0;
  search_ = 0;
}

void NavPathSearch::NextSearch() {
  heapSize_ = 0;
  if (++search_ != 0) return;
  // The stamp wrapped around: forget every node once, then stamps are fresh again.
  for (Node& n : nodes_) n.search = 0;
  search_ = 1;
}

NavPathSearch::Node& NavPathSearch::Touch(uint32_t node, const Vector3& position, bool isGoal,
                                          const Vector3& goalPos) {
  Node& n = nodes_[node];
  if (n.search == search_) return n;
  n.search = search_;
  n.position = position;
  n.parent = NONE;
  n.heapSlot = NOT_OPEN;
  n.toGoal = Between(position, goalPos) * (isGoal ? 1.0f : ESTIMATE_SHADE);
  return n;
}

CorridorResult NavPathSearch::Find(const NavPolygonGraph& graph, uint32_t start, const Vector3& startPos,
                                   uint32_t goal, const Vector3& goalPos, PolygonFilter filter, dtPolyRef* out,
                                   int capacity) {
  NextSearch();
  const uint32_t startNode = start * WAYS_IN;
  Node& first = Touch(startNode, startPos, false, goalPos);
  first.cost = 0;
  Push(startNode, first.toGoal);
  uint32_t nearest = startNode;  // the visited node with the least estimate to the goal
  float nearestEstimate = first.toGoal;

  while (heapSize_ > 0) {
    const uint32_t best = Pop();
    const uint32_t polygonIndex = best / WAYS_IN;
    if (polygonIndex == goal) {
      nearest = best;
      break;
    }
    const Node& node = nodes_[best];
    const uint32_t cameFrom = node.parent == NONE ? NONE : node.parent / WAYS_IN;
    const NavPolygonGraph::Polygon& polygon = graph.polygon(polygonIndex);
    const NavPolygonGraph::Link* links = graph.Links(polygon);
    for (int i = 0; i < polygon.linkCount; ++i) {
      const uint32_t next = links[i].neighbour;
      if (next == cameFrom || !filter.Passes(graph.polygon(next).flags)) continue;
      // Into the goal, the step on to the goal point is part of the cost and nothing is left to go.
      const bool isGoal = next == goal;
      const uint32_t nextNode = next * WAYS_IN + links[i].border;
      Node& neighbour = Touch(nextNode, links[i].middle, isGoal, goalPos);
      const float cost = node.cost + Between(node.position, neighbour.position) + (isGoal ? neighbour.toGoal : 0.0f);
      const float estimate = isGoal ? 0.0f : neighbour.toGoal;
      const float total = cost + estimate;
      // A node's total is its cost and its estimate, summed the same way each time.
      if (neighbour.heapSlot != NOT_OPEN && total >= neighbour.cost + estimate) continue;
      neighbour.parent = best;
      neighbour.cost = cost;
      // Open already: it rises from where it is; else it joins at the bottom.
      const bool open = neighbour.heapSlot >= 0;
      const int slot = open ? neighbour.heapSlot : heapSize_;
      heapSize_ += open ? 0 : 1;
      SiftUp(slot, {total, nextNode});
      if (estimate < nearestEstimate) {
        nearestEstimate = estimate;
        nearest = nextNode;
      }
    }
  }
  return WriteCorridor(graph, nearest, goal, out, capacity);
}

// The polygons from the start to node `last`; only the first `capacity` of a longer one.
CorridorResult NavPathSearch::WriteCorridor(const NavPolygonGraph& graph, uint32_t last, uint32_t goal,
                                            dtPolyRef* out, int capacity) const {
  int length = 0;
  for (uint32_t n = last; n != NONE; n = nodes_[n].parent) ++length;
  uint32_t n = last;
  int kept = length;
  for (; kept > capacity; --kept) n = nodes_[n].parent;
  for (int i = kept - 1; i >= 0; --i, n = nodes_[n].parent) out[i] = graph.RefOf(n / WAYS_IN);
  return {kept, last / WAYS_IN == goal && kept == length};
}

void NavPathSearch::Push(uint32_t node, float total) { SiftUp(heapSize_++, {total, node}); }

// Takes the least total off the top: the hole left there sinks to a leaf along the lesser
// children and the last entry rises into it from there.
uint32_t NavPathSearch::Pop() {
  const uint32_t top = heap_[0].node;
  nodes_[top].heapSlot = CLOSED;
  if (--heapSize_ > 0) SiftDownAndUp(0, heap_[static_cast<size_t>(heapSize_)]);
  return top;
}

// Moves `open` from `slot` towards the top past every entry with a larger total.
void NavPathSearch::SiftUp(int slot, Open open) {
  while (slot > 0) {
    const int parent = (slot - 1) / 2;
    if (heap_[static_cast<size_t>(parent)].total <= open.total) break;
    Place(slot, heap_[static_cast<size_t>(parent)]);
    slot = parent;
  }
  Place(slot, open);
}

void NavPathSearch::SiftDownAndUp(int slot, Open open) {
  for (int child = slot * 2 + 1; child < heapSize_; child = slot * 2 + 1) {
    const bool right = child + 1 < heapSize_;
    child += right & (heap_[static_cast<size_t>(child)].total > heap_[static_cast<size_t>(child + 1)].total);
    Place(slot, heap_[static_cast<size_t>(child)]);
    slot = child;
  }
  SiftUp(slot, open);
}

void NavPathSearch::Place(int slot, Open open) {
  heap_[static_cast<size_t>(slot)] = open;
  nodes_[open.node].heapSlot = slot;
}

}  // namespace engine::nav_detail

#include "engine/nav/nav_path_search.h"

#include <algorithm>
#include <cmath>

namespace engine::nav_detail {

void NavPathSearch::Reset(const NavPortalGraph& portals) {
  nodes_.assign(static_cast<size_t>(portals.NodeCount()), Node{});
  open_.Reset(portals.NodeCount());
  search_ = 0;
}

void NavPathSearch::NextSearch() {
  open_.Clear();
  if (++search_ != 0) return;
  // The stamp wrapped around: forget every node once, then stamps are fresh again.
  for (Node& n : nodes_) n.search = 0;
  search_ = 1;
}

CorridorResult NavPathSearch::Find(const NavPolygonGraph& graph, NavPortalGraph& portals, uint32_t start,
                                   const Vector3& startPos, uint32_t goal, const Vector3& goalPos, PolygonFilter filter,
                                   dtPolyRef* out, int capacity) {
  if (start == goal) return WriteCorridor(graph, start, NONE, goal, out, capacity);
  NextSearch();
  const Goal target = MakeGoal(graph, portals, goal, goalPos);
  uint32_t nearest = NONE;  // the reached portal nearest the goal point; NONE while the start is nearer
  float nearestDistance = Distance(startPos, goalPos);
  auto reached = [&](const Node& n, uint32_t index) {
    if (n.toGoal >= nearestDistance) return;
    nearestDistance = n.toGoal;
    nearest = index;
  };

  const NavPolygonGraph::Polygon& first = graph.polygon(start);
  for (uint32_t i = 0; i < first.linkCount; ++i) {
    const uint32_t index = first.firstLink + i;
    const NavPolygonGraph::Link& link = graph.link(index);
    if (!filter.Passes(graph.polygon(link.neighbour).flags)) continue;
    Node& n = Touch(graph, index, target);
    Reach(n, index, NONE, Distance(startPos, link.middle));
    reached(n, index);
  }
  while (!open_.Empty()) {
    const uint32_t best = open_.TakeLeast();
    if (graph.link(best).neighbour == goal) {
      nearest = best;
      break;
    }
    const float cost = nodes_[best].cost;
    for (const NavPortalGraph::Step& step : portals.StepsFrom(best)) {
      if (!filter.Passes(step.intoFlags)) continue;
      Node& n = Touch(graph, step.node, target);
      const float through = cost + step.cost;
      if (through >= n.cost) continue;
      Reach(n, step.node, best, through);
      reached(n, step.node);
    }
  }
  return WriteCorridor(graph, start, nearest, goal, out, capacity);
}

NavPathSearch::Goal NavPathSearch::MakeGoal(const NavPolygonGraph& graph, NavPortalGraph& portals, uint32_t polygon,
                                            const Vector3& position) {
  float leastStepOut = INFINITY;
  for (uint32_t node : portals.Into(polygon)) {
    leastStepOut = std::min(leastStepOut, Distance(graph.link(node).middle, position));
  }
  return {position, portals.WaysInto(polygon), std::isinf(leastStepOut) ? 0.0f : leastStepOut};
}

// A portal met for the first time in this search gets its estimate; it is not reached yet.
NavPathSearch::Node& NavPathSearch::Touch(const NavPolygonGraph& graph, uint32_t node, const Goal& goal) {
  Node& n = nodes_[node];
  if (n.search == search_) return n;
  n.search = search_;
  n.cost = INFINITY;
  n.parent = NONE;
  open_.Forget(node);
  n.toGoal = Distance(graph.link(node).middle, goal.position);
  const float wayIn = goal.waysIn[node];
  n.estimate = wayIn == NavPortalGraph::UNREACHABLE ? n.toGoal : std::max(n.toGoal, wayIn + goal.leastStepOut);
  return n;
}

// A cheaper way to `node`: it opens, or rises in the open list where it already is.
void NavPathSearch::Reach(Node& node, uint32_t index, uint32_t parent, float cost) {
  node.cost = cost;
  node.parent = parent;
  open_.Offer(index, cost + node.estimate);
}

// The start polygon, then the polygon beyond each portal up to node `last` (none: the start
// alone); only the first `capacity` of a longer one.
CorridorResult NavPathSearch::WriteCorridor(const NavPolygonGraph& graph, uint32_t start, uint32_t last, uint32_t goal,
                                            dtPolyRef* out, int capacity) const {
  int length = 1;
  for (uint32_t n = last; n != NONE; n = nodes_[n].parent) ++length;
  const int kept = std::min(length, capacity);
  uint32_t n = last;
  for (int skipped = length - kept; skipped > 0; --skipped) n = nodes_[n].parent;
  for (int i = kept - 1; i >= 1; --i, n = nodes_[n].parent) out[i] = graph.RefOf(graph.link(n).neighbour);
  out[0] = graph.RefOf(start);
  const uint32_t reached = last == NONE ? start : graph.link(last).neighbour;
  return {kept, reached == goal && kept == length};
}

}  // namespace engine::nav_detail

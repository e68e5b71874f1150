/*
 * Turns each link of the polygon graph into a search node and tabulates the shortest way from each
 * node to each polygon. Build lists the forward steps, reverses them and marks all rows unfilled;
 * WaysInto fills a row on first request, searching outwards from the polygon over the reversed
 * steps. Filling shares `open_`, so calls must not overlap until FillAllRows has run; after that
 * WaysInto only reads, until the next Build.
 */
#include "engine/nav/nav_portal_graph.h"

#include <algorithm>

#include "engine/nav/nav_file_by_key.h"

namespace engine::nav_detail {

void NavPortalGraph::Build(const NavPolygonGraph& graph) {
  nodeCount_ = graph.LinkCount();
  BuildSteps(graph);
  BuildStepsBack();
  wayInto_.resize(static_cast<size_t>(graph.Size()) * static_cast<size_t>(nodeCount_));
  // Old distances can survive the resize above; clearing these marks keeps them from being taken
  // for current ones.
  rowFilled_.assign(static_cast<size_t>(graph.Size()), 0);
  open_.Reset(nodeCount_);
}

void NavPortalGraph::FillAllRows() {
  for (uint32_t polygon = 0; polygon < rowFilled_.size(); ++polygon) WaysInto(polygon);
}

// The returned row stays in place while others fill, as only Build resizes the table.
const float* NavPortalGraph::WaysInto(uint32_t polygon) {
  float* row = wayInto_.data() + static_cast<size_t>(polygon) * static_cast<size_t>(nodeCount_);
  if (!rowFilled_[polygon]) {
    FillWaysInto(polygon, row);
    rowFilled_[polygon] = 1;
  }
  return row;
}

// Each node's steps go on through the polygon it stands across into, by every portal but the one
// back into the polygon it came from.
void NavPortalGraph::BuildSteps(const NavPolygonGraph& graph) {
  const auto polygonCount = static_cast<uint32_t>(graph.Size());
  std::vector<uint32_t> cameFrom(static_cast<size_t>(nodeCount_));
  for (uint32_t p = 0; p < polygonCount; ++p) {
    const NavPolygonGraph::Polygon& polygon = graph.polygon(p);
    for (uint32_t i = 0; i < polygon.linkCount; ++i) cameFrom[polygon.firstLink + i] = p;
  }
  FileByKey<uint32_t>(polygonCount, [&](auto&& file) {
    for (uint32_t node = 0; node < static_cast<uint32_t>(nodeCount_); ++node) file(graph.link(node).neighbour, node);
  }, firstInto_, into_);
  firstStep_.assign(static_cast<size_t>(nodeCount_) + 1, 0);
  steps_.clear();
  for (uint32_t node = 0; node < static_cast<uint32_t>(nodeCount_); ++node) {
    const NavPolygonGraph::Link& across = graph.link(node);
    const NavPolygonGraph::Polygon& polygon = graph.polygon(across.neighbour);
    for (uint32_t i = 0; i < polygon.linkCount; ++i) {
      const uint32_t next = polygon.firstLink + i;
      const NavPolygonGraph::Link& onward = graph.link(next);
      // Compares polygons rather than links, so where two polygons share several portals, none of
      // them leads straight back.
      if (onward.neighbour == cameFrom[node]) continue;
      steps_.push_back({next, Distance(across.middle, onward.middle), graph.polygon(onward.neighbour).flags});
    }
    firstStep_[node + 1] = static_cast<uint32_t>(steps_.size());
  }
}

// The same steps filed under the node they lead to, each naming the node it came from.
void NavPortalGraph::BuildStepsBack() {
  FileByKey<Step>(static_cast<size_t>(nodeCount_), [&](auto&& file) {
    for (uint32_t node = 0; node < static_cast<uint32_t>(nodeCount_); ++node) {
      // Only the node is swapped: the flags stay those of the polygon beyond `step.node`, not
      // beyond `node`.
      for (const Step& step : StepsFrom(node)) file(step.node, Step{node, step.cost, step.intoFlags});
    }
  }, firstStepBack_, stepsBack_);
}

// One row of the table: the ways back from every portal into `polygon`, shortest first.
void NavPortalGraph::FillWaysInto(uint32_t polygon, float* way) {
  std::fill(way, way + nodeCount_, UNREACHABLE);
  open_.Clear();
  open_.ForgetAll();
  for (uint32_t node : Into(polygon)) {
    way[node] = 0;
    open_.Offer(node, 0);
  }
  while (!open_.Empty()) {
    const uint32_t reached = open_.TakeLeast();
    for (const Step& back : Run(firstStepBack_, stepsBack_, reached)) {
      const float through = way[reached] + back.cost;
      // Only a shorter way replaces the stored one: with 4 at `reached` and a step of 3, a stored
      // 9 becomes 7, while a stored 7 stays and is not offered again.
      if (through >= way[back.node]) continue;
      way[back.node] = through;
      open_.Offer(back.node, through);
    }
  }
}

}  // namespace engine::nav_detail

#include "engine/nav/nav_portal_graph.h"

#include <algorithm>
#include <numeric>

namespace engine::nav_detail {

void NavPortalGraph::Build(const NavPolygonGraph& graph) {
  nodeCount_ = graph.LinkCount();
  BuildSteps(graph);
  BuildStepsBack();
  wayInto_.resize(static_cast<size_t>(graph.Size()) * static_cast<size_t>(nodeCount_));
  rowFilled_.assign(static_cast<size_t>(graph.Size()), 0);
  open_.Reset(nodeCount_);
}

void NavPortalGraph::FillAllRows() {
  for (uint32_t polygon = 0; polygon < rowFilled_.size(); ++polygon) WaysInto(polygon);
}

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
  firstInto_.assign(polygonCount + 1, 0);
  for (uint32_t p = 0; p < polygonCount; ++p) {
    const NavPolygonGraph::Polygon& polygon = graph.polygon(p);
    for (uint32_t i = 0; i < polygon.linkCount; ++i) {
      cameFrom[polygon.firstLink + i] = p;
      ++firstInto_[graph.link(polygon.firstLink + i).neighbour + 1];
    }
  }
  std::partial_sum(firstInto_.begin(), firstInto_.end(), firstInto_.begin());
  into_.assign(static_cast<size_t>(nodeCount_), 0);
  std::vector<uint32_t> filled(firstInto_.begin(), firstInto_.end() - 1);
  firstStep_.assign(static_cast<size_t>(nodeCount_) + 1, 0);
  steps_.clear();
  for (uint32_t node = 0; node < static_cast<uint32_t>(nodeCount_); ++node) {
    const NavPolygonGraph::Link& across = graph.link(node);
    into_[filled[across.neighbour]++] = node;
    const NavPolygonGraph::Polygon& polygon = graph.polygon(across.neighbour);
    for (uint32_t i = 0; i < polygon.linkCount; ++i) {
      const uint32_t next = polygon.firstLink + i;
      const NavPolygonGraph::Link& onward = graph.link(next);
      if (onward.neighbour == cameFrom[node]) continue;
      steps_.push_back({next, Distance(across.middle, onward.middle), graph.polygon(onward.neighbour).flags});
    }
    firstStep_[node + 1] = static_cast<uint32_t>(steps_.size());
  }
}

// The same steps filed under the node they lead to, each naming the node it came from.
void NavPortalGraph::BuildStepsBack() {
  firstStepBack_.assign(static_cast<size_t>(nodeCount_) + 1, 0);
  for (const Step& step : steps_) ++firstStepBack_[step.node + 1];
  std::partial_sum(firstStepBack_.begin(), firstStepBack_.end(), firstStepBack_.begin());
  std::vector<uint32_t> filled(firstStepBack_.begin(), firstStepBack_.end() - 1);
  stepsBack_.resize(steps_.size());
  for (uint32_t node = 0; node < static_cast<uint32_t>(nodeCount_); ++node) {
    for (const Step& step : StepsFrom(node)) stepsBack_[filled[step.node]++] = {node, step.cost, step.intoFlags};
  }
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
      if (through >= way[back.node]) continue;
      way[back.node] = through;
      open_.Offer(back.node, through);
    }
  }
}

}  // namespace engine::nav_detail

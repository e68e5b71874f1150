#pragma once
// Inside the navigation layer only: the polygon graph seen from its portals, which is what a path
// search walks. A node is a link of the polygon graph (same index): standing at the middle of its
// portal, just across into its neighbour. From there a step leads to each other portal of that
// neighbour and costs the distance between the two middles; a path is priced by the middles it
// passes, whatever order a search meets them in. For every polygon, a table keeps each node's
// shortest way to a portal into that polygon over the whole mesh: a filter only takes steps away,
// so the search can rely on it as a bound that never overestimates. A polygon's row is filled the
// first time a search heads for it, into room set aside when the graph is built, so a carve (which
// rebuilds the graph) costs no more than the rows the searches after it need. Rebuilt with the
// polygon graph (after a bake and after a carve).

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/nav/nav_open_list.h"
#include "engine/nav/nav_polygon_graph.h"

namespace engine::nav_detail {

class NavPortalGraph {
 public:
  static constexpr float UNREACHABLE = INFINITY;
  struct Step {
    uint32_t node;
    float cost;
    uint16_t intoFlags;  // the flags of the polygon the step's portal leads into
  };

  void Build(const NavPolygonGraph& graph);

  int NodeCount() const { return nodeCount_; }
  std::span<const Step> StepsFrom(uint32_t node) const { return Run(firstStep_, steps_, node); }
  // The nodes that stand in `polygon`'s portals, just across into it.
  std::span<const uint32_t> Into(uint32_t polygon) const { return Run(firstInto_, into_, polygon); }
  // For every node, the shortest way from it to any portal into `polygon` (UNREACHABLE when there
  // is none), indexed by node.
  const float* WaysInto(uint32_t polygon);
  void FillAllRows();

 private:
  template <class T>
  static std::span<const T> Run(const std::vector<uint32_t>& first, const std::vector<T>& items, uint32_t i) {
    return {items.data() + first[i], items.data() + first[i + 1]};
  }
  void BuildSteps(const NavPolygonGraph& graph);
  void BuildStepsBack();
  void FillWaysInto(uint32_t polygon, float* way);

  int nodeCount_ = 0;
  std::vector<uint32_t> firstStep_;  // node -> its run of steps (one past the last node too)
  std::vector<Step> steps_;
  std::vector<uint32_t> firstStepBack_;  // node -> the steps that lead to it, reversed
  std::vector<Step> stepsBack_;
  std::vector<uint32_t> firstInto_;  // polygon -> its run of nodes into it
  std::vector<uint32_t> into_;
  std::vector<float> wayInto_;  // polygon-major: one row of nodes per polygon
  std::vector<uint8_t> rowFilled_;

  NavOpenList open_;  // the table's own search, by least way so far
};

}  // namespace engine::nav_detail

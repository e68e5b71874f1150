#pragma once
// Inside the navigation layer only: the shortest corridor of polygons between two points, by A*
// over the portal graph. A path is priced by the distance from the start point through the
// middles of the portals it crosses to the goal point. The estimate still to go from a portal is
// the larger of its straight distance to the goal and the portal graph's shortest way into the
// goal polygon plus the least step from a portal of it to the goal point; neither overestimates,
// so the first time the goal polygon is taken from the open list its path is the shortest. Node
// state lives in tables sized with the graph and stamped with the search that last touched
// them, so a search clears nothing and allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/nav/nav_open_list.h"
#include "engine/nav/nav_polygon_graph.h"
#include "engine/nav/nav_portal_graph.h"

namespace engine::nav_detail {

struct CorridorResult {
  int count = 0;          // polygons written
  bool complete = false;  // reaches the goal polygon and fits the buffer
};

class NavPathSearch {
 public:
  // Sizes the tables for `portals`; after every rebuild of the graph.
  void Reset(const NavPortalGraph& portals);

  // The corridor from `start` (at `startPos`) to `goal` (at `goalPos`) into `out`, at most
  // `capacity` polygons from the start on. When the goal cannot be reached, the corridor to the
  // reached portal nearest it. Both polygons must be of the graph.
  CorridorResult Find(const NavPolygonGraph& graph, NavPortalGraph& portals, uint32_t start,
                      const Vector3& startPos, uint32_t goal, const Vector3& goalPos, PolygonFilter filter,
                      dtPolyRef* out, int capacity);

 private:
  static constexpr uint32_t NONE = NavPolygonGraph::NONE;
  // A portal's search state; `search` tells which search last touched it, older state counts
  // as untouched.
  struct Node {
    float cost = 0;
    float estimate = 0;   // still to go, never more than the true rest
    float toGoal = 0;     // the straight distance to the goal point
    uint32_t parent = NONE;
    uint32_t search = 0;
  };
  // What a search keeps of its goal.
  struct Goal {
    Vector3 position;
    const float* waysIn;  // from each portal into the goal polygon
    float leastStepOut;   // from the nearest of the polygon's portals to the goal point
  };

  void NextSearch();
  static Goal MakeGoal(const NavPolygonGraph& graph, NavPortalGraph& portals, uint32_t polygon,
                       const Vector3& position);
  Node& Touch(const NavPolygonGraph& graph, uint32_t node, const Goal& goal);
  void Reach(Node& node, uint32_t index, uint32_t parent, float cost);
  CorridorResult WriteCorridor(const NavPolygonGraph& graph, uint32_t start, uint32_t last, uint32_t goal,
                               dtPolyRef* out, int capacity) const;

  std::vector<Node> nodes_;
  NavOpenList open_;  // by least total: cost so far and estimate
  uint32_t search_ = 0;
};

}  // namespace engine::nav_detail

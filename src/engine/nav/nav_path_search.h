#pragma once
// Inside the navigation layer only: the shortest corridor of polygons between two points, by A*
// over the polygon graph. A path is priced by the distance between the portal midpoints it passes
// through (from the start point, to the goal point); the estimate still to go is the distance to
// the goal, shaded by 0.999 so that ties favour the nodes nearer the goal. A node is a polygon as
// entered across one pair of tile sides (or from inside its tile), so a polygon on a tile border
// is searched once per way in; its position is the midpoint of the portal it was first reached
// by. Node state lives in tables sized with the graph and stamped with the search that last
// touched them, so a search clears nothing and allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/nav/nav_polygon_graph.h"

namespace engine::nav_detail {

struct CorridorResult {
  int count = 0;          // polygons written
  bool complete = false;  // reaches the goal polygon and fits the buffer
};

class NavPathSearch {
 public:
  // Sizes the tables for a graph of `polygonCount` polygons; after every rebuild of the graph.
  void Reset(int polygonCount);

  // The corridor from `start` (at `startPos`) to `goal` (at `goalPos`) into `out`, at most
  // `capacity` polygons from the start on. When the goal cannot be reached, the corridor to the
  // visited polygon nearest it. Both polygons must be of the graph.
  CorridorResult Find(const NavPolygonGraph& graph, uint32_t start, const Vector3& startPos, uint32_t goal,
                      const Vector3& goalPos, PolygonFilter filter, dtPolyRef* out, int capacity);

 private:
  static constexpr uint32_t NONE = NavPolygonGraph::NONE;
  static constexpr uint32_t WAYS_IN = 4;  // node = polygon * WAYS_IN + the border it was entered across
  // A polygon's search state; `search` tells which search last touched it, older state counts
  // as untouched.
  struct Node {
    Vector3 position{0};
    float cost = 0;
    float toGoal = 0;  // the estimate still to go; for the goal itself, the step to the goal point
    uint32_t parent = NONE;
    uint32_t search = 0;
    int32_t heapSlot = NOT_OPEN;
  };
  static constexpr int32_t NOT_OPEN = -1;  // untouched, or reached but never opened
  static constexpr int32_t CLOSED = -2;
  struct Open {
    float total;
    uint32_t node;
  };

  void NextSearch();
  Node& Touch(uint32_t node, const Vector3& position, bool isGoal, const Vector3& goalPos);
  CorridorResult WriteCorridor(const NavPolygonGraph& graph, uint32_t last, uint32_t goal, dtPolyRef* out,
                               int capacity) const;

  void Push(uint32_t node, float total);
  uint32_t Pop();
  void SiftUp(int slot, Open open);
  void SiftDownAndUp(int slot, Open open);
  void Place(int slot, Open open);

  std::vector<Node> nodes_;
  std::vector<Open> heap_;  // open polygons, least total first
  int heapSize_ = 0;
  uint32_t search_ = 0;
};

}  // namespace engine::nav_detail

#pragma once
// Inside the navigation layer only: the corners of the shortest line through a corridor of
// polygons, by pulling a string through the portals between them (the funnel: the line bends only
// at portal ends, where the portals ahead stop leaving room on that side).

#include <DetourNavMesh.h>

#include "engine/nav/nav_polygon_graph.h"

namespace engine::nav_detail {

// Writes at most `capacity` corners from `start` to `end` into `corners` and returns how many;
// `reachedEnd`, when given, says whether the last of them is where the path ends (a full buffer
// stops short of it). Start and end are first moved onto their polygons (inside them they stay).
// A corridor that breaks (a polygon that no longer resolves, or two that no longer touch) ends
// the path on the last polygon it could reach.
int StraightPath(const NavPolygonGraph& graph, const Vector3& start, const Vector3& end, const dtPolyRef* corridor,
                 int count, Vector3* corners, int capacity, bool* reachedEnd = nullptr);

}  // namespace engine::nav_detail

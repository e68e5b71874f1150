#include "engine/nav/nav_straight_path.h"

#include <algorithm>

namespace engine::nav_detail {

namespace {

// Points nearer than this count as one corner.
constexpr float SAME_POINT_SQ = (1.0f / 16384.0f) * (1.0f / 16384.0f);
// A start this near its first portal goes straight on to the next.
constexpr float ON_PORTAL_SQ = 0.001f * 0.001f;
constexpr uint32_t NONE = NavPolygonGraph::NONE;

bool Same(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz < SAME_POINT_SQ;
}

// Twice the signed area of the triangle abc in plan: positive when c lies right of a-b.
float Area(const Vector3& a, const Vector3& b, const Vector3& c) {
  const float abx = b.x - a.x, abz = b.z - a.z, acx = c.x - a.x, acz = c.z - a.z;
  return acx * abz - abx * acz;
}

// The squared plan distance from p to the segment a-b, with the share `t` along it of the
// nearest point.
float SegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b, float& t) {
  const float abx = b.x - a.x, abz = b.z - a.z, dx = p.x - a.x, dz = p.z - a.z;
  const float lengthSq = abx * abx + abz * abz;
  t = abx * dx + abz * dz;
  if (lengthSq > 0) t /= lengthSq;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ox = a.x + t * abx - p.x, oz = a.z + t * abz - p.z;
  return ox * ox + oz * oz;
}

// `p` when it lies inside the polygon in plan, else the nearest point of its outline.
Vector3 OntoPolygon(const NavPolygonGraph& graph, uint32_t polygon, const Vector3& p) {
  const NavPolygonGraph::Polygon& poly = graph.polygon(polygon);
  const Vector3* v = graph.Outline(poly);
  bool inside = false;
  float bestSq = INFINITY, bestT = 0;
  int bestEdge = 0;
  for (int i = 0, j = poly.vertexCount - 1; i < poly.vertexCount; j = i++) {
    if ((v[i].z > p.z) != (v[j].z > p.z) && p.x < (v[j].x - v[i].x) * (p.z - v[i].z) / (v[j].z - v[i].z) + v[i].x) {
      inside = !inside;
    }
    float t = 0;
    const float d = SegmentDistanceSq(p, v[j], v[i], t);
    if (d < bestSq) {
      bestSq = d;
      bestT = t;
      bestEdge = j;
    }
  }
  if (inside) return p;
  const Vector3& a = v[bestEdge];
  const Vector3& b = v[(bestEdge + 1) % poly.vertexCount];
  return a + (b - a) * bestT;
}

// The corners written so far; a corner on the last one replaces it.
struct Corners {
  Vector3* out;
  int capacity;
  int count = 0;
  bool endWritten = false;  // the last corner is where the path ends
  // False once the buffer is full.
  bool Add(const Vector3& p, bool isEnd = false) {
    if (count > 0 && Same(out[count - 1], p)) {
      endWritten = isEnd;
      return true;
    }
    if (count >= capacity) return false;
    out[count++] = p;
    endWritten = isEnd;
    return count < capacity;
  }
};

// One side of the funnel: its far end and the corridor index of the portal it came from.
struct Side {
  Vector3 point;
  int index = 0;
  bool atEnd = false;  // the end point itself
};

// Pulls the string through the corridor into `path`; returns the corners written.
int PullString(const NavPolygonGraph& graph, const Vector3& start, const Vector3& end, const dtPolyRef* corridor,
               int count, Corners& path) {
  if (count <= 0 || path.capacity <= 0) return 0;
  const uint32_t first = graph.IndexOf(corridor[0]);
  if (first == NONE) return 0;
  const uint32_t last = graph.IndexOf(corridor[count - 1]);
  if (last == NONE) return 0;
  const Vector3 goal = OntoPolygon(graph, last, end);
  Vector3 apex = OntoPolygon(graph, first, start);
  if (!path.Add(apex)) return path.count;

  Side left{apex}, right{apex};
  // The string bends at `corner`: it becomes the apex, and the funnel opens again from the portal
  // after it. False when that was the last corner.
  auto bendAt = [&](const Side corner, int& i) {
    apex = corner.point;
    if (!path.Add(apex, corner.atEnd) || corner.atEnd) return false;
    i = corner.index;
    left = right = {apex, i, false};
    return true;
  };
  for (int i = 0; i < count; ++i) {
    Vector3 portalLeft, portalRight;
    const bool atEnd = i + 1 == count;
    if (!atEnd) {
      // Polygons before i + 1 resolved when their portals were read.
      const uint32_t here = graph.IndexOf(corridor[i]), next = graph.IndexOf(corridor[i + 1]);
      const NavPolygonGraph::Link* link = next == NONE ? nullptr : graph.LinkBetween(here, next);
      if (!link) {  // the corridor breaks here: end on this polygon
        path.Add(OntoPolygon(graph, here, end), true);
        return path.count;
      }
      portalLeft = link->left;
      portalRight = link->right;
      float t = 0;
      if (i == 0 && SegmentDistanceSq(apex, portalLeft, portalRight, t) < ON_PORTAL_SQ) continue;
    } else {
      portalLeft = portalRight = goal;
    }

    if (Area(apex, right.point, portalRight) <= 0) {
      if (Same(apex, right.point) || Area(apex, left.point, portalRight) > 0) {
        right = {portalRight, i, atEnd};
      } else {  // the right side crossed over the left
        if (!bendAt(left, i)) return path.count;
        continue;
      }
    }
    if (Area(apex, left.point, portalLeft) >= 0) {
      if (Same(apex, left.point) || Area(apex, right.point, portalLeft) < 0) {
        left = {portalLeft, i, atEnd};
      } else {  // the left side crossed over the right
        if (!bendAt(right, i)) return path.count;
        continue;
      }
    }
  }
  path.Add(goal, true);
  return path.count;
}

}  // namespace

int StraightPath(const NavPolygonGraph& graph, const Vector3& start, const Vector3& end, const dtPolyRef* corridor,
                 int count, Vector3* corners, int capacity, bool* reachedEnd) {
  Corners path{corners, capacity};
  const int written = PullString(graph, start, end, corridor, count, path);
  if (reachedEnd) *reachedEnd = path.endWritten;
  return written;
}

}  // namespace engine::nav_detail

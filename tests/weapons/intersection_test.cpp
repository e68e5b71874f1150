// The reach geometry: a circle against a weapon's rectangle and segment crossings, including
// every early rejection of the segment test.

#include <gtest/gtest.h>

#include "weapons/intersection.h"

namespace {

using engine::Vector2;
using hh::Intersection;

// Feeds two tables of plain numbers to the static functions of Intersection, one for a circle
// against a fixed rectangle and one for pairs of segments. Each row carries a label that is
// printed when it fails. A segment row also holds the expected crossing point, because that
// function reports it through an output argument.
struct CircleCase {
  const char* what;
  hh::IntersectionCircle circle;
  bool expected;
};

TEST(IntersectionTest, CircleAgainstRectangle) {
  // A weapon's reach as its callers express it: 2 wide, 5 long, from the holder forward.
  const hh::IntersectionRect reach{-1, 5, 1, 0};
  // Touching is not enough: a centre at 1.5 with radius 0.5 just reaches the edge at 1 and misses.
  // Corners go by true distance: (1.2, 5.2) is about 0.28 from the corner (1, 5), inside the
  // radius 0.4, while (1.3, 5.3) is about 0.42 away.
  const CircleCase cases[] = {
      {"centre inside", {0, 2, 0.1f}, true},
      {"centre inside near a corner", {0.9f, 4.9f, 0.05f}, true},
      {"overlapping the right edge", {1.3f, 2, 0.5f}, true},
      {"edge exactly touching the right side", {1.5f, 2, 0.5f}, false},
      {"edge exactly touching the far side", {0, 5.5f, 0.5f}, false},
      {"behind the holder", {0, -0.6f, 0.5f}, false},
      {"beyond the far corner, near but outside", {1.3f, 5.3f, 0.4f}, false},
      {"over the far corner", {1.2f, 5.2f, 0.4f}, true},
  };
  for (const CircleCase& c : cases) {
    EXPECT_EQ(Intersection::IsRectangleIntersectWithCircle(reach, c.circle), c.expected) << c.what;
  }
}

struct SegmentCase {
  const char* what;
  // The first segment runs from p1 to p2, the second from p3 to p4.
  Vector2 p1, p2, p3, p4;
  bool expected;
  // Read only for rows that expect a crossing.
  Vector2 point;
};

TEST(IntersectionTest, SegmentAgainstSegment) {
  // Here touching does count, at an end point or in a T, but collinear segments are a miss even
  // where they overlap, as they have no single crossing point.
  const SegmentCase cases[] = {
      {"a plain cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"a cross with the first segment reversed", {2, 2}, {0, 0}, {0, 2}, {2, 0}, true, {1, 1}},
      {"a cross with the second segment reversed", {0, 0}, {2, 2}, {2, 0}, {0, 2}, true, {1, 1}},
      {"meeting at an endpoint", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},
      {"a T where one end lies on the other", {0, 0}, {2, 0}, {1, 0}, {1, 3}, true, {1, 0}},
      {"apart on x (boxes do not overlap)", {0, 0}, {1, 1}, {2, 0}, {3, 1}, false, {}},
      {"apart on x, second segment reversed", {0, 0}, {1, 1}, {3, 1}, {2, 0}, false, {}},
      {"apart on y", {0, 0}, {1, 1}, {0, 2}, {1, 3}, false, {}},
      {"boxes overlap but lines pass", {0, 0}, {2, 2}, {1.5f, 0}, {3, 1}, false, {}},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
      {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
      {"collinear and diagonal", {0, 0}, {2, 2}, {1, 1}, {3, 3}, false, {}},
  };
  for (const SegmentCase& c : cases) {
    // A marker that matches none of the expected points, so any write on a miss shows up.
    Vector2 at{-99, -99};
    EXPECT_EQ(Intersection::IsLineIntersection(c.p1, c.p2, c.p3, c.p4, at), c.expected) << c.what;
    if (c.expected) {
      EXPECT_NEAR(at.x, c.point.x, 1e-5f) << c.what;
      EXPECT_NEAR(at.y, c.point.y, 1e-5f) << c.what;
    } else {
      EXPECT_EQ(at, Vector2(-99, -99)) << c.what << ": the point is left alone on a miss";
    }
  }
}

}  // namespace

/*
 * Checks a bounding-volume tree against brute force: every query is also answered by looping over
 * a plain list of boxes, and the two answers are compared. The fixture fills the list and the tree
 * with the same boxes, tying them together by item index. The ray and overlap checks run on a
 * freshly built tree and again after the boxes have moved and the tree was refitted. The reference
 * arithmetic is in doubles, so its rounding stays well below that of the float coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/primitive_tree.h"

using namespace engine;

namespace {

struct Box {
  Vector3 lo, hi;
  uint32_t layerBit;
};

// Where the ray enters the box (0 when it starts inside), in doubles, or -1 when it misses
// within `maxDistance`.
double Enter(const Box& b, const Vector3& o, const Vector3& d, double maxDistance) {
  // Starting at 0 rather than minus infinity ignores what lies behind the origin and gives 0 for a
  // ray that starts inside.
  double near = 0, far = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces would divide by zero, and give NaN when it runs in a
    // face's plane. It is decided by position instead, with the faces counted as inside.
    if (d[axis] == 0) {
      if (o[axis] < b.lo[axis] || o[axis] > b.hi[axis]) return -1;
      continue;
    }
    double a = (double(b.lo[axis]) - o[axis]) / d[axis], c = (double(b.hi[axis]) - o[axis]) / d[axis];
    // A negative direction meets the high face first.
    if (a > c) std::swap(a, c);
    near = std::max(near, a);
    far = std::min(far, c);
  }
  return near <= far ? near : -1;
}

double SqrDistance(const Box& b, const Vector3& p) {
  double sum = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // At most one of the two differences is positive, and inside the slab the 0 wins. For a box
    // from 0 to 1 and p = 3, the terms are -3, 2 and 0, so this axis adds 4.
    const double out = std::max({double(b.lo[axis]) - p[axis], double(p[axis]) - b.hi[axis], 0.0});
    sum += out * out;
  }
  return sum;
}

// Boxes on a grid of whole units (so rays along the axes run in their faces' planes) or at
// random; rays and spheres among them.
struct TreeCase {
  int boxes;
  bool grid;
};

class PrimitiveTreeTest : public ::testing::TestWithParam<TreeCase> {
 protected:
  void SetUp() override {
    // Seeding by box count gives each case its own scene, the same on every run.
    Random::InitState(5 + static_cast<uint64_t>(GetParam().boxes));
    for (int i = 0; i < GetParam().boxes; ++i) {
      Vector3 lo, size;
      if (GetParam().grid) {
        // Seven by three by three unit boxes with gaps of one unit: box 23 starts at (4, 0, 2).
        lo = Vector3(float(i % 7) * 2, float(i / 7 % 3) * 2, float(i / 21) * 2);
        size = Vector3(1);
      } else {
        lo = Vector3(Random::Range(-20.0f, 20.0f), Random::Range(-3.0f, 3.0f), Random::Range(-20.0f, 20.0f));
        size = Vector3(Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f));
      }
      boxes.push_back({lo, lo + size, 1u << (i % 3)});
      // Bounds takes centre and half extents. The index leads back to `boxes`; the group is a
      // fixed tag that CheckRays expects to get back.
      tree.Add(Bounds{lo + size * 0.5f, size * 0.5f}, boxes.back().layerBit, 7, i);
    }
    tree.Build();
  }

  Vector3 RandomPoint() const {
    // Integer ranges leave out the upper end, so x runs from -1 to 13, just around the grid, and
    // origins often lie in face planes.
    if (GetParam().grid) return Vector3(float(Random::Range(-1, 14)), float(Random::Range(-1, 6)), float(Random::Range(-1, 8)));
    return Vector3(Random::Range(-22.0f, 22.0f), Random::Range(-4.0f, 4.0f), Random::Range(-22.0f, 22.0f));
  }
  Vector3 RandomDirection() const {
    if (!GetParam().grid) return Random::onUnitSphere();
    static const Vector3 kAxes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    return kAxes[Random::Range(0, 6)];
  }

  // Every box a ray meets is offered, and the nearest comes out when each hit lowers the distance.
  void CheckRays() const {
    const uint32_t masks[] = {~0u, 1u, 6u};
    for (int ray = 0; ray < 400; ++ray) {
      const Vector3 origin = RandomPoint(), direction = RandomDirection();
      const uint32_t mask = masks[ray % 3];
      // Every box the ray meets is offered when nothing lowers the distance.
      std::set<int> offered;
      // The callback never lowers this, so no box may be skipped for being too far.
      float unlimited = 30;
      const PrimitiveTree::Ray treeRay(origin, direction);
      tree.Raycast(treeRay, mask, unlimited, [&](const PrimitiveTree::Item& item, float&) {
        EXPECT_EQ(item.group, 7);
        offered.insert(item.index);
      });
      double nearest = -1;
      int nearestBox = -1;
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const double t = Enter(boxes[static_cast<size_t>(i)], origin, direction, 30);
        if (t < 0 || (boxes[static_cast<size_t>(i)].layerBit & mask) == 0) continue;
        // Only missing boxes fail. Extra offers are allowed, since the tree hands out candidates
        // and the callback does the exact test.
        EXPECT_TRUE(offered.count(i)) << "ray " << ray << " missed box " << i;
        if (nearestBox < 0 || t < nearest) nearest = t, nearestBox = i;
      }
      // With each hit lowering the distance, the nearest box still comes out.
      float maxDistance = 30;
      int found = -1;
      tree.Raycast(treeRay, mask, maxDistance, [&](const PrimitiveTree::Item& item, float& limit) {
        const double t = Enter(boxes[static_cast<size_t>(item.index)], origin, direction, limit);
        if (t < 0) return;
        // Writing the limit shortens the search for the rest of the traversal; Enter then rejects
        // later candidates that start beyond it.
        limit = static_cast<float>(t);
        found = item.index;
      });
      if (nearestBox < 0) {
        EXPECT_EQ(found, -1);
      } else {
        ASSERT_GE(found, 0) << "ray " << ray;
        // Distances are compared, not indices, because two boxes may be entered at the same
        // distance.
        EXPECT_NEAR(Enter(boxes[static_cast<size_t>(found)], origin, direction, 30), nearest, 1e-4) << "ray " << ray;
      }
  }
  }

  // An overlap offers exactly the boxes within its radius, each once.
  void CheckOverlaps() const {
    for (int query = 0; query < 300; ++query) {
      const Vector3 center = RandomPoint();
      const float radius = Random::Range(0.0f, 4.0f);
      const uint32_t mask = query % 2 ? ~0u : 5u;
      // A multiset, so that a box offered twice does not compare equal to one expected once.
      std::multiset<int> offered;
      tree.Overlap(center, radius, mask, [&](const PrimitiveTree::Item& item) { offered.insert(item.index); });
      std::multiset<int> expected;
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const Box& b = boxes[static_cast<size_t>(i)];
        if ((b.layerBit & mask) && SqrDistance(b, center) <= double(radius) * radius) expected.insert(i);
      }
      EXPECT_EQ(offered, expected) << "query " << query;
  }
  }

  std::vector<Box> boxes;
  PrimitiveTree tree;
};

TEST_P(PrimitiveTreeTest, RaysMeetEveryBoxOnTheirLayersAndTheNearestIsFound) { CheckRays(); }

TEST_P(PrimitiveTreeTest, OverlapsOfferExactlyTheBoxesWithinTheRadiusOnTheirLayers) { CheckOverlaps(); }

TEST_P(PrimitiveTreeTest, ARefitTreeAnswersForWhereTheBoxesMovedTo) {
  // Far enough that most boxes leave every node box they were built in.
  for (Box& b : boxes) {
    const Vector3 step(Random::Range(-3.0f, 3.0f), Random::Range(-1.0f, 1.0f), Random::Range(-3.0f, 3.0f));
    b.lo += step;
    b.hi += step;
  }
  // Refit asks for each item's new bounds by index; the items keep their layer bits and are not
  // added again.
  tree.Refit([&](const PrimitiveTree::Item& item) {
    const Box& b = boxes[static_cast<size_t>(item.index)];
    return Bounds{(b.lo + b.hi) * 0.5f, (b.hi - b.lo) * 0.5f};
  });
  CheckRays();
  CheckOverlaps();
}

// The counts run from a single box to hundreds; 63 fills the grid exactly.
INSTANTIATE_TEST_SUITE_P(Scenes, PrimitiveTreeTest,
                         ::testing::Values(TreeCase{1, false}, TreeCase{2, false}, TreeCase{3, false},
                                           TreeCase{5, false}, TreeCase{8, false}, TreeCase{9, false},
                                           TreeCase{40, false}, TreeCase{65, false}, TreeCase{300, false},
                                           TreeCase{63, true}));

TEST(PrimitiveTree, AnEmptyTreeOffersNothing) {
  PrimitiveTree tree;
  tree.Build();
  float distance = 10;
  int offered = 0;
  const PrimitiveTree::Ray ray(Vector3(0), Vector3(1, 0, 0));
  tree.Raycast(ray, ~0u, distance, [&](const PrimitiveTree::Item&, float&) { ++offered; });
  tree.Overlap(Vector3(0), 10, ~0u, [&](const PrimitiveTree::Item&) { ++offered; });
  EXPECT_EQ(offered, 0);
  // With nothing added, no layer bit may be set.
  EXPECT_EQ(tree.layers(), 0u);
}

}  // namespace

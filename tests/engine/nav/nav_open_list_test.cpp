// The searches' open list: nodes come out by least key, a node offered again at a lower key is
// taken once at that key, and a closed node offered again opens again.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/nav/nav_open_list.h"

using engine::nav_detail::NavOpenList;

namespace {

TEST(NavOpenList, TakesNodesByLeastKeyAfterOffersThatLowerThem) {
  constexpr int NODES = 300;
  NavOpenList open;
  open.Reset(NODES);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> key(0, 100);
  std::map<uint32_t, float> expected;  // node -> its least key offered
  for (int i = 0; i < 2000; ++i) {
    const auto node = static_cast<uint32_t>(random() % NODES);
    const float k = key(random);
    auto it = expected.find(node);
    if (it != expected.end() && it->second <= k) continue;  // the list only lowers keys
    expected[node] = k;
    open.Offer(node, k);
  }
  float last = -1;
  while (!open.Empty()) {
    const uint32_t node = open.TakeLeast();
    ASSERT_TRUE(expected.count(node)) << "node " << node << " taken twice or never offered";
    EXPECT_GE(expected[node], last);
    last = expected[node];
    expected.erase(node);
  }
  EXPECT_TRUE(expected.empty()) << expected.size() << " offered nodes never taken";
}

TEST(NavOpenList, AClosedNodeOpensAgainAndAClearedListStartsEmpty) {
  NavOpenList open;
  open.Reset(4);
  open.Offer(2, 5);
  open.Offer(1, 7);
  EXPECT_EQ(open.TakeLeast(), 2u);
  open.Offer(2, 6);  // found cheaper after it was closed
  EXPECT_EQ(open.TakeLeast(), 2u);
  EXPECT_EQ(open.TakeLeast(), 1u);
  EXPECT_TRUE(open.Empty());

  // A new search: the list is cleared and a node met again starts untouched.
  open.Clear();
  open.Forget(1);
  open.Offer(1, 3);
  open.Offer(3, 1);
  EXPECT_EQ(open.TakeLeast(), 3u);
  EXPECT_EQ(open.TakeLeast(), 1u);
  EXPECT_TRUE(open.Empty());
}

}  // namespace

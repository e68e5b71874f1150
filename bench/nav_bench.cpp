// Navigation costs, each beside the bare libraries doing the same work in the same run (so the
// ratios hold on a noisy machine), on a generated 60 x 40 office of 24 rooms with open doorways,
// furniture and a mezzanine reached by a ramp (about 250 boxes), with 40 agents walking in it.
//
//   hidehunt_bench --benchmark_filter='Nav' --benchmark_repetitions=5
//
// Counters: us_ours and us_bare are microseconds per call (per tick, per bake); x_vs_bare is
// their ratio. The bare side of the queries is Detour alone on the same mesh; of the agent tick,
// a Detour crowd with the same agents, settings and targets; of the bake, a single-tile Recast
// build of the same triangles.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int AGENTS = 40;
constexpr int BATCH = 500;
constexpr float DT = 1 / 60.0f;
constexpr float SAMPLE_RADIUS = 2.0f;
constexpr float RAY_LENGTH = 6.0f;

template <class Work>
double Micros(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

const float* P(const Vector3& v) { return &v.x; }

struct Segment {
  Vector3 from, to;
};

void AddBox(Engine& engine, const Vector3& position, const Vector3& size, float yaw, bool walkable,
            float roll = 0) {
  GameObject& o = engine.CreateGameObject("Box");
  o.transform().SetPositionAndRotation(position, Euler(0, yaw, roll));
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetWalkable(walkable);
}

// Rooms of 10 x 10 with a 2 m doorway in the middle of every wall, furnished at random (seeded),
// and in the north-east room a mezzanine 3 m up with a ramp.
void BuildOffice(Engine& engine) {
  Random::InitState(5);
  AddBox(engine, {0, -0.25f, 0}, {60, 0.5f, 40}, 0, true);
  AddBox(engine, {0, 1.5f, 20}, {60, 3, 0.3f}, 0, false);
  AddBox(engine, {0, 1.5f, -20}, {60, 3, 0.3f}, 0, false);
  AddBox(engine, {30, 1.5f, 0}, {0.3f, 3, 40}, 0, false);
  AddBox(engine, {-30, 1.5f, 0}, {0.3f, 3, 40}, 0, false);
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 1; ++j) {
      AddBox(engine, {i * 10.0f, 1.5f, j * 10.0f + 2}, {0.2f, 3, 4}, 0, false);
      AddBox(engine, {i * 10.0f, 1.5f, j * 10.0f + 8}, {0.2f, 3, 4}, 0, false);
    }
  }
  for (int j = -1; j <= 1; ++j) {
    for (int i = -3; i <= 2; ++i) {
      AddBox(engine, {i * 10.0f + 2, 1.5f, j * 10.0f}, {4, 3, 0.2f}, 0, false);
      AddBox(engine, {i * 10.0f + 8, 1.5f, j * 10.0f}, {4, 3, 0.2f}, 0, false);
    }
  }
  AddBox(engine, {27.5f, 2.9f, 15.1f}, {5, 0.2f, 9.8f}, 0, true);  // mezzanine, x 25..30, z 10.2..20
  const float run = 4.5f, rise = 3, angle = std::atan2(rise, run);
  AddBox(engine, {25 - run / 2 + 0.1f * std::sin(angle), rise / 2 - 0.1f * std::cos(angle), 11.5f},
         {std::hypot(run, rise), 0.2f, 2}, 0, true, angle * kRad2Deg);
  for (int i = -3; i <= 2; ++i) {
    for (int j = -2; j <= 1; ++j) {
      const Vector3 room(i * 10.0f + 5, 0, j * 10.0f + 5);
      for (int k = 0; k < 7; ++k) {
        const Vector3 at = room + Vector3(Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f));
        const float yaw = Random::Range(0.0f, 180.0f);
        if (k < 3) AddBox(engine, at + Vector3(0, 0.375f, 0), {1.6f, 0.75f, 0.8f}, yaw, false);
        else if (k < 5) AddBox(engine, at + Vector3(0, 1.0f, 0), {0.6f, 2.0f, 0.6f}, yaw, false);
        else AddBox(engine, at + Vector3(0, 0.3f, 0), {0.6f, 0.6f, 0.6f}, yaw, false);
      }
    }
  }
}

// The static boxes of the level, as the surface gathers them.
NavGeometry LevelGeometry(const Engine& engine) {
  NavGeometry geometry;
  std::vector<BoxCollider*> boxes;
  engine.FindObjectsOfType(boxes);
  for (const BoxCollider* box : boxes) {
    if (box->enabled() && !box->isTrigger() && box->IsStatic()) geometry.AddBox(box->worldMatrix(), Vector3(0), Vector3(1), box->walkable());
  }
  return geometry;
}

struct NavBench {
  Engine engine;
  bool built = (BuildOffice(engine), true);
  NavigationSystem& nav = InstallNavigation(engine);
  NavMeshSurface& surface = engine.CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
  NavMeshData& mesh = *nav.ActiveMesh();
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd{dtAllocCrowd(), dtFreeCrowd};
  dtQueryFilter filter;

  std::vector<Vector3> samples;   // points about the level, some inside furniture
  std::vector<Segment> rays;      // short sight lines from points on the mesh
  std::vector<Segment> crossings; // from the west end of the level to the east end
  std::vector<Vector3> targets;   // where the agents walk, in turn
  std::vector<Handle<NavMeshAgent>> agents;
  std::vector<int> bareAgents;
  std::vector<size_t> nextTarget;

  NavBench() {
    Random::InitState(11);
    query->init(mesh.detourMesh(), 2048);
    for (int i = 0; i < BATCH; ++i) {
      samples.push_back(RandomPoint(0.5f));
      const Vector3 from = OnMesh();
      const float angle = Random::Range(0.0f, 360.0f) * kDeg2Rad;
      rays.push_back({from, from + Vector3(std::sin(angle), 0, std::cos(angle)) * RAY_LENGTH});
    }
    for (int i = 0; i < 64; ++i) crossings.push_back({OnMesh(-28, -20), OnMesh(20, 28)});
    for (int i = 0; i < 64; ++i) targets.push_back(OnMesh());
    PlaceAgents();
  }

  Vector3 RandomPoint(float height, float minX = -28, float maxX = 28) {
    return {Random::Range(minX, maxX), height, Random::Range(-18.0f, 18.0f)};
  }
  Vector3 OnMesh(float minX = -28, float maxX = 28) {
    NavMeshHit hit;
    while (!mesh.SamplePosition(RandomPoint(0.2f, minX, maxX), hit, 0.5f, NAV_ALL_AREAS)) {
    }
    return hit.position;
  }

  // Ours and the bare crowd start alike and walk to the same targets.
  void PlaceAgents() {
    crowd->init(NavCrowd::MAX_AGENTS, mesh.settings().agentRadius, mesh.detourMesh());
    const dtCrowdAgentParams params = NavCrowd::ParamsFor({3.5f, 8.0f});
    for (int i = 0; i < AGENTS; ++i) {
      const Vector3 at = OnMesh();
      GameObject& o = engine.CreateGameObject("Agent");
      o.transform().SetPosition(at);
      agents.emplace_back(&o.AddComponent<NavMeshAgent>());
      bareAgents.push_back(crowd->addAgent(P(at), &params));
      nextTarget.push_back(static_cast<size_t>(i) % targets.size());
      Retarget(i);
    }
  }

  void Retarget(int i) {
    const Vector3& target = targets[nextTarget[i]];
    nextTarget[i] = (nextTarget[i] + 7) % targets.size();
    agents[i]->SetDestination(target);
    const Vector3 extents = mesh.PlacementExtents();
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(P(target), P(extents), &filter, &ref, nearest);
    crowd->requestMoveTarget(bareAgents[i], ref, nearest);
  }

  // Outside the timed part: agents that arrived walk on.
  void RetargetArrived() {
    for (int i = 0; i < AGENTS; ++i) {
      if (agents[i]->remainingDistance() < 0.5f) Retarget(i);
    }
  }

  dtPolyRef BareNearest(const Vector3& p, const Vector3& extents, float* nearest) {
    dtPolyRef ref = 0;
    query->findNearestPoly(P(p), P(extents), &filter, &ref, nearest);
    return ref;
  }
};

NavBench& TheBench() {
  static NavBench bench;
  return bench;
}

void Report(benchmark::State& state, double ours, double bare, double calls) {
  state.counters["us_ours"] = ours / calls;
  state.counters["us_bare"] = bare / calls;
  state.counters["x_vs_bare"] = ours / bare;
}

void BM_NavSamplePosition(benchmark::State& state) {
  NavBench& b = TheBench();
  double ours = 0, bare = 0, calls = 0;
  int sink = 0;
  for (auto _ : state) {
    ours += Micros([&] {
      NavMeshHit hit;
      for (const Vector3& p : b.samples) sink += NavMesh::SamplePosition(p, hit, SAMPLE_RADIUS);
    });
    bare += Micros([&] {
      const Vector3 extents(SAMPLE_RADIUS);
      float nearest[3];
      for (const Vector3& p : b.samples) sink += b.BareNearest(p, extents, nearest) != 0;
    });
    calls += BATCH;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

void BM_NavRaycast(benchmark::State& state) {
  NavBench& b = TheBench();
  double ours = 0, bare = 0, calls = 0;
  int sink = 0;
  for (auto _ : state) {
    ours += Micros([&] {
      NavMeshHit hit;
      for (const Segment& r : b.rays) sink += NavMesh::Raycast(r.from, r.to, hit, NavMesh::AllAreas);
    });
    bare += Micros([&] {
      const Vector3 extents = b.mesh.PlacementExtents();
      for (const Segment& r : b.rays) {
        float start[3];
        const dtPolyRef ref = b.BareNearest(r.from, extents, start);
        dtRaycastHit hit{};
        b.query->raycast(ref, start, P(r.to), &b.filter, 0, &hit);
        sink += hit.t < 1e30f;
      }
    });
    calls += BATCH;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
}
BENCHMARK(BM_NavRaycast)->Unit(benchmark::kMicrosecond);

void BM_NavCrossLevelPath(benchmark::State& state) {
  NavBench& b = TheBench();
  double ours = 0, bare = 0, calls = 0;
  size_t sink = 0;
  NavMeshPath path;
  std::vector<dtPolyRef> polys(256);
  std::vector<float> corners(256 * 3);
  for (auto _ : state) {
    ours += Micros([&] {
      for (const Segment& c : b.crossings) {
        NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
        sink += path.corners.size();
      }
    });
    bare += Micros([&] {
      const Vector3 extents = b.mesh.PlacementExtents();
      for (const Segment& c : b.crossings) {
        float start[3], end[3];
        const dtPolyRef startRef = b.BareNearest(c.from, extents, start);
        const dtPolyRef endRef = b.BareNearest(c.to, extents, end);
        int polyCount = 0, cornerCount = 0;
        b.query->findPath(startRef, endRef, start, end, &b.filter, polys.data(), &polyCount, 256);
        b.query->findStraightPath(start, end, polys.data(), polyCount, corners.data(), nullptr, nullptr, &cornerCount, 256);
        sink += static_cast<size_t>(cornerCount);
      }
    });
    calls += static_cast<double>(b.crossings.size());
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavCrossLevelPath)->Unit(benchmark::kMicrosecond);

// One tick of the 40 walking agents: our system (crowd step, braking, transforms written)
// against the bare crowd's update.
void BM_NavAgentTick(benchmark::State& state) {
  NavBench& b = TheBench();
  double ours = 0, bare = 0, ticks = 0;
  for (auto _ : state) {
    if (static_cast<int>(ticks) % 30 == 0) {
      state.PauseTiming();
      b.RetargetArrived();
      for (int i = 0; i < AGENTS; ++i) {
        const dtCrowdAgent* a = b.crowd->getAgent(b.bareAgents[i]);
        if (dtVdist(a->npos, a->targetPos) < 0.5f) b.Retarget(i);
      }
      state.ResumeTiming();
    }
    ours += Micros([&] { b.nav.Update(DT); });
    bare += Micros([&] { b.crowd->update(DT, nullptr); });
    ticks += 1;
  }
  Report(state, ours, bare, ticks);
  int moving = 0;
  for (const auto& agent : b.agents) moving += Magnitude(agent->velocity()) > 0.5f;
  state.counters["agents_moving"] = moving;
}
BENCHMARK(BM_NavAgentTick)->Unit(benchmark::kMicrosecond);

// Recast alone: one tile, watershed regions, no tile cache.
bool BareBake(const NavGeometry& g, const NavMeshBuildSettings& s) {
  rcContext context(false);
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12 / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 64;
  c.mergeRegionArea = 400;
  c.maxVertsPerPoly = 6;
  c.detailSampleDist = 6 * c.cs;
  c.detailSampleMaxError = c.ch;
  const std::vector<float>& v = g.vertices();
  const int nv = static_cast<int>(v.size() / 3);
  rcCalcBounds(v.data(), nv, c.bmin, c.bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  std::vector<unsigned char> areas(static_cast<size_t>(g.TriangleCount()));
  for (int t = 0; t < g.TriangleCount(); ++t) areas[t] = g.IsWalkable(t) ? RC_WALKABLE_AREA : RC_NULL_AREA;
  rcClearUnwalkableTriangles(&context, c.walkableSlopeAngle, v.data(), nv, g.indices().data(), g.TriangleCount(), areas.data());

  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  bool ok = rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch) &&
            rcRasterizeTriangles(&context, v.data(), nv, g.indices().data(), areas.data(), g.TriangleCount(), *solid,
                                 c.walkableClimb);
  if (ok) {
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);
    ok = rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact) &&
         rcErodeWalkableArea(&context, c.walkableRadius, *compact) && rcBuildDistanceField(&context, *compact) &&
         rcBuildRegions(&context, *compact, 0, c.minRegionArea, c.mergeRegionArea) &&
         rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours) &&
         rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *polys) &&
         rcBuildPolyMeshDetail(&context, *polys, *compact, c.detailSampleDist, c.detailSampleMaxError, *detail);
  }
  unsigned char* data = nullptr;
  int size = 0;
  if (ok) {
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    std::copy(polys->bmin, polys->bmin + 3, p.bmin);
    std::copy(polys->bmax, polys->bmax + 3, p.bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    ok = dtCreateNavMeshData(&p, &data, &size);
  }
  dtNavMesh* navMesh = dtAllocNavMesh();
  ok = ok && dtStatusSucceed(navMesh->init(data, size, DT_TILE_FREE_DATA));
  if (!ok) dtFree(data);
  dtFreeNavMesh(navMesh);
  rcFreePolyMeshDetail(detail);
  rcFreePolyMesh(polys);
  rcFreeContourSet(contours);
  rcFreeCompactHeightfield(compact);
  rcFreeHeightField(solid);
  return ok;
}

void BM_NavBake(benchmark::State& state) {
  NavBench& b = TheBench();
  const NavGeometry geometry = LevelGeometry(b.engine);
  double ours = 0, bare = 0, bakes = 0;
  int polygons = 0;
  for (auto _ : state) {
    ours += Micros([&] {
      std::string error;
      polygons = NavMeshBuilder::Build(geometry, b.surface.settings, error)->PolygonCount();
    });
    bare += Micros([&] { benchmark::DoNotOptimize(BareBake(geometry, b.surface.settings)); });
    bakes += 1;
  }
  Report(state, ours, bare, bakes);
  state.counters["triangles"] = geometry.TriangleCount();
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

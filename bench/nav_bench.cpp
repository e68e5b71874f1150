// Navigation costs on every shipped level (content/levels/LevelN.json), each beside the bare
// libraries doing the same work in the same run, so the ratios hold on a noisy machine.
//
//   hidehunt_bench --benchmark_filter='Nav' --benchmark_repetitions=5
//   hidehunt_bench --benchmark_filter='Nav.*/Level3$'
//
// Counters: us_ours and us_bare are microseconds per call (per tick; per bake in ms_*); x_vs_bare
// is their ratio; allocs_per_call counts our side's allocations (at malloc). The bare side of the
// queries is Detour alone on the same mesh; of the agent tick, a Detour crowd with the same
// agents, settings and targets; of the bake, a single-tile Recast build of the same triangles.
// The path figure is given warm (the searches towards a polygon after the first) and cold (the
// first towards a polygon after the mesh was rebuilt, which also fills the portal graph's row for
// it). BM_NavCarve prices one obstacle carved in and out. Before a figure is timed, its queries
// are asked of both sides and their answers compared (answers_differ_bare); a figure whose sides
// disagree is not timed.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "answer_check.h"
#include "core/alloc_counter.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int AGENTS = 40;
constexpr int BATCH = 500;
constexpr int CROSSINGS = 64;
constexpr int TARGETS = 64;
constexpr float DT = 1 / 60.0f;
constexpr float SAMPLE_RADIUS = 2.0f;
constexpr float RAY_LENGTH = 10.0f;
// Crossings run from the westmost to the eastmost part of the mesh, each this share of its width.
constexpr float CROSSING_END_SHARE = 0.15f;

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

// One shipped level loaded as the game loads it, with its mesh, a bare Detour query and crowd on
// that mesh, the query inputs, and 40 agents walking from target to target.
class LevelBench {
 public:
  explicit LevelBench(const std::string& key) : key_(key) {
    InstallPhysics(engine);
    nav_ = &InstallNavigation(engine);
    Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine.scenes().SetSceneBuilder([this](Scene& scene, const std::string& level, std::string& error) {
      return BuildSceneFromContent(engine, scene, level, error);
    });
    std::string error;
    if (!engine.scenes().LoadMainScene(key, error)) {
      problem_ = key + " did not load: " + error;
      return;
    }
    mesh_ = nav_->ActiveMesh();
    std::vector<NavMeshSurface*> surfaces;
    engine.FindObjectsOfType(surfaces);
    if (!mesh_ || mesh_->IsEmpty() || surfaces.empty()) {
      problem_ = key + " has no navigation mesh";
      return;
    }
    surface_ = surfaces.front();
    nav_->Update(DT);  // the level's carving obstacles cut their holes
    query_->init(mesh_->detourMesh(), 2048);
    MakeInputs();
    PlaceAgents();
  }

  const std::string& problem() const { return problem_; }
  NavMeshData& mesh() const { return *mesh_; }
  NavigationSystem& nav() const { return *nav_; }
  const NavMeshSurface& surface() const { return *surface_; }
  dtNavMeshQuery& query() const { return *query_; }
  dtCrowd& crowd() const { return *crowd_; }
  const dtQueryFilter& filter() const { return filter_; }

  dtPolyRef BareNearest(const Vector3& p, const Vector3& extents, float* nearest) const {
    dtPolyRef ref = 0;
    query_->findNearestPoly(P(p), P(extents), &filter_, &ref, nearest);
    return ref;
  }

  // Outside the timed part: agents that arrived walk on, on both sides.
  void RetargetArrived() {
    for (int i = 0; i < AGENTS; ++i) {
      const dtCrowdAgent* bare = crowd_->getAgent(bareAgents_[i]);
      if (agents_[i]->remainingDistance() < 0.5f || dtVdist(bare->npos, bare->targetPos) < 0.5f) Retarget(i);
    }
  }
  // Each of our agents heads for the point its bare twin heads for, both with a way there.
  int TargetsAnsweredOtherwise() const {
    int differ = 0;
    for (int i = 0; i < AGENTS; ++i) {
      const dtCrowdAgent* bare = crowd_->getAgent(bareAgents_[i]);
      const bool bareHasWay = bare->targetState != DT_CROWDAGENT_TARGET_NONE && bare->targetState != DT_CROWDAGENT_TARGET_FAILED;
      const NavMeshAgent* ours = agents_[i].Get();
      differ += !ours || !ours->hasPath() || !bareHasWay ||
                Distance(ours->destination(), Vector3(bare->targetPos[0], bare->targetPos[1], bare->targetPos[2])) > 0.01f;
    }
    return differ;
  }
  int MovingAgents() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const Handle<NavMeshAgent>& a) {
      return a.Get() && Magnitude(a->velocity()) > 0.5f;
    }));
  }

  Engine engine;
  std::vector<Vector3> samples;    // points about the level, on and off the mesh
  std::vector<Segment> rays;       // sight lines from points on the mesh
  std::vector<Segment> crossings;  // from the west end of the mesh to its east end

 private:
  Vector3 RandomOnMesh() {
    dtPolyRef ref = 0;
    float point[3];
    query_->findRandomPoint(&filter_, [] { return Unit(); }, &ref, point);
    return {point[0], point[1], point[2]};
  }
  Vector3 RandomOnMeshWithX(float minX, float maxX) {
    for (;;) {
      const Vector3 p = RandomOnMesh();
      if (p.x >= minX && p.x <= maxX) return p;
    }
  }
  static float Unit() { return std::uniform_real_distribution<float>(0, 1)(random_); }
  static float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  void MakeInputs() {
    random_.seed(11);
    for (int i = 0; i < BATCH; ++i) {
      samples.push_back(RandomOnMesh() + Vector3(Between(-1.5f, 1.5f), Between(0, 1), Between(-1.5f, 1.5f)));
      const Vector3 from = RandomOnMesh();
      const float angle = Between(0, 360) * kDeg2Rad;
      rays.push_back({from, from + Vector3(std::sin(angle), 0, std::cos(angle)) * RAY_LENGTH});
    }
    float minX = 1e30f, maxX = -1e30f;
    for (int i = 0; i < 1000; ++i) {
      const float x = RandomOnMesh().x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
    const float end = (maxX - minX) * CROSSING_END_SHARE;
    for (int i = 0; i < CROSSINGS; ++i) {
      crossings.push_back({RandomOnMeshWithX(minX, minX + end), RandomOnMeshWithX(maxX - end, maxX)});
    }
    for (int i = 0; i < TARGETS; ++i) targets_.push_back(RandomOnMesh());
  }

  // The bare crowd's agents move as ours do: no avoidance, no separation, turns anticipated.
  static dtCrowdAgentParams BareParams() {
    dtCrowdAgentParams p{};
    p.radius = 0.05f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.pathOptimizationRange = 15.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    return p;
  }

  // Ours and the bare crowd start alike and walk to the same targets.
  void PlaceAgents() {
    crowd_->init(AGENTS, mesh_->settings().agentRadius, mesh_->detourMesh());
    const dtCrowdAgentParams params = BareParams();
    for (int i = 0; i < AGENTS; ++i) {
      const Vector3 at = RandomOnMesh();
      GameObject& o = engine.CreateGameObject("Agent");
      o.transform().SetPosition(at);
      agents_.emplace_back(&o.AddComponent<NavMeshAgent>());
      bareAgents_.push_back(crowd_->addAgent(P(at), &params));
      nextTarget_.push_back(static_cast<size_t>(i) % targets_.size());
      Retarget(i);
    }
  }

  void Retarget(int i) {
    const Vector3& target = targets_[nextTarget_[i]];
    nextTarget_[i] = (nextTarget_[i] + 7) % targets_.size();
    agents_[i]->SetDestination(target);
    float nearest[3];
    const dtPolyRef ref = BareNearest(target, mesh_->PlacementExtents(), nearest);
    crowd_->requestMoveTarget(bareAgents_[i], ref, nearest);
  }

  static inline std::mt19937 random_;
  std::string key_;
  std::string problem_;
  NavigationSystem* nav_ = nullptr;
  NavMeshData* mesh_ = nullptr;
  const NavMeshSurface* surface_ = nullptr;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_{dtAllocCrowd(), dtFreeCrowd};
  dtQueryFilter filter_;
  std::vector<Vector3> targets_;  // where the agents walk, in turn
  std::vector<Handle<NavMeshAgent>> agents_;
  std::vector<int> bareAgents_;
  std::vector<size_t> nextTarget_;
};

// The benchmarks of a level run one after another, so one level is loaded at a time.
LevelBench* Level(benchmark::State& state, const std::string& key) {
  static std::unique_ptr<LevelBench> current;
  static std::string currentKey;
  if (currentKey != key) {
    current.reset();
    Log::SetEnabled(false);  // the level's components chatter as they wake
    current = std::make_unique<LevelBench>(key);
    Log::SetEnabled(true);
    currentKey = key;
  }
  if (!current->problem().empty()) {
    state.SkipWithError(current->problem().c_str());
    return nullptr;
  }
  return current.get();
}

void Report(benchmark::State& state, double ours, double bare, double calls) {
  state.counters["us_ours"] = ours / calls;
  state.counters["us_bare"] = bare / calls;
  state.counters["x_vs_bare"] = ours / bare;
}

// Times `work` into `micros` and counts its allocations into `allocations`.
template <class Work>
void Measure(double& micros, long& allocations, Work work) {
  const long before = testing_support::ProcessAllocationCount();
  micros += Micros(work);
  allocations += testing_support::ProcessAllocationCount() - before;
}

Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

// Answers this near each other are the same.
constexpr float SAME_ANSWER = 0.01f;

// Ours takes the nearest mesh point within a sphere; Detour the nearest by its own measure in the
// box around that sphere. They agree when ours finds a point whenever Detour finds one within
// the radius, never farther than Detour's, and finds none where Detour finds nothing at all.
int SamplesAnsweredOtherwise(const LevelBench& b) {
  int differ = 0;
  for (const Vector3& p : b.samples) {
    NavMeshHit hit;
    const bool ours = NavMesh::SamplePosition(p, hit, SAMPLE_RADIUS);
    float nearest[3];
    const bool bare = b.BareNearest(p, Vector3(SAMPLE_RADIUS), nearest) != 0;
    const float bareDistance = bare ? Distance(p, FromDetour(nearest)) : INFINITY;
    const bool missed = bareDistance <= SAMPLE_RADIUS && (!ours || hit.distance > bareDistance + SAME_ANSWER);
    differ += (ours && !bare) || missed;
  }
  return differ;
}

// Both stop the ray or neither does, and where they stop lies within SAME_ANSWER in plan.
int RaysAnsweredOtherwise(const LevelBench& b) {
  int differ = 0;
  const Vector3 extents = b.mesh().PlacementExtents();
  for (const Segment& r : b.rays) {
    NavMeshHit hit;
    const bool ours = NavMesh::Raycast(r.from, r.to, hit, NavMesh::AllAreas);
    float start[3];
    const dtPolyRef ref = b.BareNearest(r.from, extents, start);
    dtRaycastHit bareHit{};
    b.query().raycast(ref, start, P(r.to), &b.filter(), 0, &bareHit);
    const bool bare = bareHit.t <= 1;
    const Vector3 from = FromDetour(start), stop = from + (r.to - from) * std::min(bareHit.t, 1.0f);
    const float dx = stop.x - hit.position.x, dz = stop.z - hit.position.z;
    differ += ours != bare || (ours && dx * dx + dz * dz > SAME_ANSWER * SAME_ANSWER);
  }
  return differ;
}

// Both find a way or neither does, both reach the goal or both stop short, from the same start
// to the same end. (Our search takes the corridor whose portal middles lie least far apart, so
// the ways between may differ; the agreement test holds ours no costlier.)
int PathsAnsweredOtherwise(const LevelBench& b, NavMeshPath& path, std::vector<dtPolyRef>& polys,
                           std::vector<float>& straight) {
  int differ = 0;
  const Vector3 extents = b.mesh().PlacementExtents();
  for (const Segment& c : b.crossings) {
    const bool ours = NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
    float start[3], end[3];
    const dtPolyRef startRef = b.BareNearest(c.from, extents, start);
    const dtPolyRef endRef = b.BareNearest(c.to, extents, end);
    int polyCount = 0, cornerCount = 0;
    const dtStatus status = b.query().findPath(startRef, endRef, start, end, &b.filter(), polys.data(), &polyCount,
                                                static_cast<int>(polys.size()));
    const bool bare = dtStatusSucceed(status) && polyCount > 0;
    if (bare) {
      b.query().findStraightPath(start, end, polys.data(), polyCount, straight.data(), nullptr, nullptr, &cornerCount,
                                 static_cast<int>(polys.size()));
    }
    if (ours != bare) {
      ++differ;
      continue;
    }
    if (!ours || cornerCount == 0) continue;
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    const Vector3 bareStart = FromDetour(&straight[0]), bareEnd = FromDetour(&straight[3 * (cornerCount - 1)]);
    differ += partial != (path.status == NavMeshPathStatus::PathPartial) ||
              Distance(path.corners.front(), bareStart) > SAME_ANSWER || Distance(path.corners.back(), bareEnd) > SAME_ANSWER;
  }
  return differ;
}

void SamplePosition(benchmark::State& state, const std::string& key) {
  LevelBench* b = Level(state, key);
  if (!b || !bench::AnswersAgree(state, {{"bare", SamplesAnsweredOtherwise(*b)}})) return;
  double ours = 0, bare = 0, calls = 0;
  long allocations = 0;
  int sink = 0;
  for (auto _ : state) {
    Measure(ours, allocations, [&] {
      NavMeshHit hit;
      for (const Vector3& p : b->samples) sink += NavMesh::SamplePosition(p, hit, SAMPLE_RADIUS);
    });
    bare += Micros([&] {
      const Vector3 extents(SAMPLE_RADIUS);
      float nearest[3];
      for (const Vector3& p : b->samples) sink += b->BareNearest(p, extents, nearest) != 0;
    });
    calls += BATCH;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
}

void Raycast(benchmark::State& state, const std::string& key) {
  LevelBench* b = Level(state, key);
  if (!b || !bench::AnswersAgree(state, {{"bare", RaysAnsweredOtherwise(*b)}})) return;
  double ours = 0, bare = 0, calls = 0;
  long allocations = 0;
  int sink = 0;
  for (auto _ : state) {
    Measure(ours, allocations, [&] {
      NavMeshHit hit;
      for (const Segment& r : b->rays) sink += NavMesh::Raycast(r.from, r.to, hit, NavMesh::AllAreas);
    });
    bare += Micros([&] {
      const Vector3 extents = b->mesh().PlacementExtents();
      for (const Segment& r : b->rays) {
        float start[3];
        const dtPolyRef ref = b->BareNearest(r.from, extents, start);
        dtRaycastHit hit{};
        b->query().raycast(ref, start, P(r.to), &b->filter(), 0, &hit);
        sink += hit.t < 1e30f;
      }
    });
    calls += BATCH;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
}

// Detour's path and its corners for one crossing; the corner count.
int BarePath(const LevelBench& b, const Segment& c, std::vector<dtPolyRef>& polys, std::vector<float>& straight) {
  const Vector3 extents = b.mesh().PlacementExtents();
  float start[3], end[3];
  const dtPolyRef startRef = b.BareNearest(c.from, extents, start);
  const dtPolyRef endRef = b.BareNearest(c.to, extents, end);
  int polyCount = 0, cornerCount = 0;
  const int capacity = static_cast<int>(polys.size());
  b.query().findPath(startRef, endRef, start, end, &b.filter(), polys.data(), &polyCount, capacity);
  b.query().findStraightPath(start, end, polys.data(), polyCount, straight.data(), nullptr, nullptr, &cornerCount,
                             capacity);
  return cornerCount;
}

// The mesh's look-ups rebuilt as after a carve, with the mesh as it was: a box cut in at `at`
// and taken out again.
void RebuildMesh(LevelBench& b, const Vector3& at) {
  const NavObstacleRef obstacle = b.mesh().AddBoxObstacle(at, {0.25f, 1, 0.25f}, 0);
  b.mesh().UpdateCarving();
  b.mesh().RemoveObstacle(obstacle);
  b.mesh().UpdateCarving();
}

// Crossings of the level, warm (each iteration asks them all again) and cold (a few an
// iteration, each the first search after a rebuild of the mesh).
void CrossLevelPath(benchmark::State& state, const std::string& key) {
  constexpr int COLD_PER_ITERATION = 4;
  LevelBench* b = Level(state, key);
  if (!b) return;
  NavMeshPath path;
  path.corners.reserve(256);  // a caller's path keeps its room from query to query
  std::vector<dtPolyRef> polys(256);
  std::vector<float> straight(256 * 3);
  if (!bench::AnswersAgree(state, {{"bare", PathsAnsweredOtherwise(*b, path, polys, straight)}})) return;
  double ours = 0, bare = 0, calls = 0, oursCold = 0, bareCold = 0, coldCalls = 0;
  size_t sink = 0, corners = 0, next = 0;
  long allocations = 0;
  for (auto _ : state) {
    Measure(ours, allocations, [&] {
      for (const Segment& c : b->crossings) {
        NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
        sink += path.corners.size();
      }
    });
    bare += Micros([&] {
      for (const Segment& c : b->crossings) sink += static_cast<size_t>(BarePath(*b, c, polys, straight));
    });
    calls += static_cast<double>(b->crossings.size());
    for (int k = 0; k < COLD_PER_ITERATION; ++k, ++next) {
      const Segment& c = b->crossings[next % b->crossings.size()];
      RebuildMesh(*b, b->samples[next % b->samples.size()]);
      oursCold += Micros([&] { NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path); });
      bareCold += Micros([&] { sink += static_cast<size_t>(BarePath(*b, c, polys, straight)); });
      coldCalls += 1;
    }
  }
  for (const Segment& c : b->crossings) {
    NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
    corners += path.corners.size();
  }
  benchmark::DoNotOptimize(sink);
  Report(state, ours, bare, calls);
  state.counters["us_ours_cold"] = oursCold / coldCalls;
  state.counters["us_bare_cold"] = bareCold / coldCalls;
  state.counters["x_vs_bare_cold"] = oursCold / bareCold;
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(b->crossings.size());
}

// One tick of the 40 walking agents: our system (obstacles, each agent's step with its
// braking, transforms written) against the bare crowd's update.
void AgentTick(benchmark::State& state, const std::string& key) {
  LevelBench* b = Level(state, key);
  if (!b) return;
  b->nav().Update(DT);
  b->crowd().update(DT, nullptr);
  if (!bench::AnswersAgree(state, {{"bare", b->TargetsAnsweredOtherwise()}})) return;
  double ours = 0, bare = 0, ticks = 0;
  for (auto _ : state) {
    if (static_cast<int>(ticks) % 30 == 0) {
      state.PauseTiming();
      b->RetargetArrived();
      state.ResumeTiming();
    }
    ours += Micros([&] { b->nav().Update(DT); });
    bare += Micros([&] { b->crowd().update(DT, nullptr); });
    ticks += 1;
  }
  Report(state, ours, bare, ticks);
  state.counters["agents_moving"] = b->MovingAgents();
}

// The walkable area of a mesh: its polygons' areas seen from above.
float WalkableArea(const dtNavMesh& mesh) {
  double area = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int i = 0, j = poly.vertCount - 1; i < poly.vertCount; j = i++) {
        const float* a = &tile->verts[poly.verts[j] * 3];
        const float* c = &tile->verts[poly.verts[i] * 3];
        area += 0.5 * (static_cast<double>(a[0]) * c[2] - static_cast<double>(c[0]) * a[2]);
      }
    }
  }
  return static_cast<float>(std::abs(area));
}

// Recast alone: one tile, watershed regions, no tile cache. The walkable area it gives; -1 when
// the bake fails.
float BareBake(const NavGeometry& g, const NavMeshBuildSettings& s) {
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
  rcClearUnwalkableTriangles(&context, c.walkableSlopeAngle, v.data(), nv, g.indices().data(), g.TriangleCount(),
                             areas.data());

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
  const float area = ok ? WalkableArea(*navMesh) : -1;
  dtFreeNavMesh(navMesh);
  rcFreePolyMeshDetail(detail);
  rcFreePolyMesh(polys);
  rcFreeContourSet(contours);
  rcFreeCompactHeightfield(compact);
  rcFreeHeightField(solid);
  return area;
}

// Our tiled bake and the single-tile one cover the same ground: their walkable areas agree
// within this share (tile borders and region splits shift edges by a cell here and there).
constexpr float SAME_AREA = 0.03f;

// The level's bake as it loads: gathering its static boxes and building the tiled mesh.
void Bake(benchmark::State& state, const std::string& key) {
  LevelBench* b = Level(state, key);
  if (!b) return;
  {
    NavGeometry geometry;
    b->surface().CollectGeometry(geometry);
    std::string error;
    const std::unique_ptr<NavMeshData> ours = NavMeshBuilder::Build(geometry, b->surface().settings, error);
    const float oursArea = ours && ours->detourMesh() ? WalkableArea(*ours->detourMesh()) : -1;
    const float bareArea = BareBake(geometry, b->surface().settings);
    state.counters["walkable_m2_ours"] = oursArea;
    state.counters["walkable_m2_bare"] = bareArea;
    if (!bench::AnswersAgree(state, {{"bare", bareArea < 0 || std::abs(oursArea - bareArea) > SAME_AREA * bareArea}})) return;
  }
  double ours = 0, bare = 0, bakes = 0;
  int polygons = 0, triangles = 0;
  for (auto _ : state) {
    NavGeometry geometry;
    ours += Micros([&] {
      b->surface().CollectGeometry(geometry);
      std::string error;
      polygons = NavMeshBuilder::Build(geometry, b->surface().settings, error)->PolygonCount();
    });
    bare += Micros([&] { benchmark::DoNotOptimize(BareBake(geometry, b->surface().settings)); });
    triangles = geometry.TriangleCount();
    bakes += 1;
  }
  state.counters["ms_ours"] = ours / bakes / 1000;
  state.counters["ms_bare"] = bare / bakes / 1000;
  state.counters["x_vs_bare"] = ours / bare;
  state.counters["triangles"] = triangles;
  state.counters["polygons"] = polygons;
}

// What a breakable or a door costs when it comes or goes: one box carved into the mesh and taken
// out again, each change rebuilding the tiles it touches. No goal; it is the price of larger tiles.
void Carve(benchmark::State& state, const std::string& key) {
  LevelBench* b = Level(state, key);
  if (!b) return;
  double micros = 0, firstPaths = 0, carves = 0;
  size_t next = 0;
  NavMeshPath path;
  path.corners.reserve(256);
  for (auto _ : state) {
    const Vector3 at = b->samples[next++ % b->samples.size()];
    micros += Micros([&] {
      const NavObstacleRef obstacle = b->mesh().AddBoxObstacle(at, {0.75f, 1, 0.75f}, 30);
      b->mesh().UpdateCarving();
      b->mesh().RemoveObstacle(obstacle);
      b->mesh().UpdateCarving();
    });
    // The first search towards a polygon after the mesh changed also fills the polygon's row of
    // the portal graph's table.
    const Segment& crossing = b->crossings[next % b->crossings.size()];
    firstPaths += Micros([&] { NavMesh::CalculatePath(crossing.from, crossing.to, NavMesh::AllAreas, path); });
    carves += 1;
  }
  state.counters["us_carve_and_uncarve"] = micros / carves;
  state.counters["us_first_path_after"] = firstPaths / carves;
}

// LevelN.json files of the shipped content, in level order.
std::vector<std::string> ShippedLevels() {
  std::vector<std::pair<int, std::string>> levels;
  const std::filesystem::path dir = std::filesystem::path(HH_SOURCE_CONTENT_DIR) / "levels";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || stem.rfind("Level", 0) != 0) continue;
    const std::string number = stem.substr(5);
    if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) continue;
    levels.emplace_back(std::stoi(number), stem);
  }
  std::sort(levels.begin(), levels.end());
  std::vector<std::string> keys;
  for (const auto& level : levels) keys.push_back(level.second);
  return keys;
}

// Registered per level, all of one level together, before main runs.
const bool REGISTERED = [] {
  for (const std::string& key : ShippedLevels()) {
    benchmark::RegisterBenchmark(("BM_NavSamplePosition/" + key).c_str(), SamplePosition, key)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_NavRaycast/" + key).c_str(), Raycast, key)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_NavCrossLevelPath/" + key).c_str(), CrossLevelPath, key)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_NavAgentTick/" + key).c_str(), AgentTick, key)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_NavBake/" + key).c_str(), Bake, key)->Unit(benchmark::kMillisecond)->Iterations(5);
    // Last of the level: carving renews the mesh's polygons under the agents.
    benchmark::RegisterBenchmark(("BM_NavCarve/" + key).c_str(), Carve, key)->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

// Scene-query and refresh costs of the physics, each beside the bare libraries doing the same
// work in the same run (so the ratios hold on a noisy machine), with 40 character capsules
// standing in the level: on the first shipped level, on the shipped level whose box count is
// nearest 300 (the size of scene the query library was chosen for), or on the generated office
// of ~300 boxes while no shipped level has geometry. Each benchmark's name ends in its level.
//
//   hidehunt_bench --benchmark_filter='Physics' --benchmark_repetitions=5
//
// Counters: us_* are microseconds per query (mean over the iteration's batches; read the median
// over repetitions); allocs_per_query counts calls of operator new during the timed queries.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <embree3/rtcore.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/fixtures/physics/office_level.h"
#include "core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/simulation.h"


namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kRayLength = 20;
constexpr float kOverlapRadius = 2;
constexpr int kBatch = 256;
// Triggers (the pickups) are left out on both sides so every library does the same work.
const int kMask = kDefaultRaycastLayers & ~LayerMask::Bit(Layers::Collectibles);

struct Ray {
  Vector3 origin, direction;
};

// The bare-Embree copy of the level: boxes as triangle meshes (Embree's own fast path),
// capsules as one user geometry.
class BareEmbreeScene {
 public:
  explicit BareEmbreeScene(Engine& engine) {
    device_ = rtcNewDevice("threads=1");
    scene_ = rtcNewScene(device_);
    std::vector<BoxCollider*> boxes;
    engine.FindObjectsOfType(boxes);
    for (BoxCollider* box : boxes) AddBox(*box);
    std::vector<CharacterController*> controllers;
    engine.FindObjectsOfType(controllers);
    for (CharacterController* c : controllers) capsules_.push_back(c->WorldShapeNow());
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(g, static_cast<unsigned>(capsules_.size()));
    rtcSetGeometryUserData(g, this);
    rtcSetGeometryMask(g, static_cast<unsigned>(LayerMask::Bit(Layers::Player)));
    rtcSetGeometryBoundsFunction(g, CapsuleBounds, nullptr);
    rtcSetGeometryIntersectFunction(g, CapsuleIntersect);
    rtcCommitGeometry(g);
    capsuleGeometry_ = rtcAttachGeometry(scene_, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene_);
  }
  ~BareEmbreeScene() {
    rtcReleaseScene(scene_);
    rtcReleaseDevice(device_);
  }

  bool Intersect(const Ray& r, float& distance) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh{};
    rh.ray = {r.origin.x, r.origin.y, r.origin.z, 0, r.direction.x, r.direction.y, r.direction.z, 0,
              kRayLength, static_cast<unsigned>(kMask), 0, 0};
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene_, &context, &rh);
    distance = rh.ray.tfar;
    return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
  }

  int PointQuery(const Vector3& center) const {
    struct Count {
      int n = 0;
    } count;
    RTCPointQuery q{center.x, center.y, center.z, 0, kOverlapRadius};
    RTCPointQueryContext context;
    rtcInitPointQueryContext(&context);
    rtcPointQuery(scene_, &q, &context, [](RTCPointQueryFunctionArguments* a) {
      ++static_cast<Count*>(a->userPtr)->n;
      return false;
    }, &count);
    return count.n;
  }

 private:
  void AddBox(const BoxCollider& box) {
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 8));
    const auto corners = box.WorldCorners();
    for (int i = 0; i < 8; ++i) {
      v[3 * i] = corners[static_cast<size_t>(i)].x;
      v[3 * i + 1] = corners[static_cast<size_t>(i)].y;
      v[3 * i + 2] = corners[static_cast<size_t>(i)].z;
    }
    static constexpr unsigned kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    auto* t = static_cast<unsigned*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, 12));
    for (int f = 0; f < 6; ++f) {
      const unsigned* q = kFaces[f];
      const unsigned tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
      for (int k = 0; k < 6; ++k) t[6 * f + k] = tri[k];
    }
    rtcSetGeometryMask(g, static_cast<unsigned>(LayerMask::Bit(box.gameObject().layer())));
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene_, g);
    rtcReleaseGeometry(g);
  }
  static void CapsuleBounds(const RTCBoundsFunctionArguments* a) {
    const auto* self = static_cast<const BareEmbreeScene*>(a->geometryUserPtr);
    const Bounds b = self->capsules_[a->primID].WorldBounds();
    *a->bounds_o = RTCBounds{b.min().x, b.min().y, b.min().z, 0, b.max().x, b.max().y, b.max().z, 0};
  }
  static void CapsuleIntersect(const RTCIntersectFunctionNArguments* a) {
    const auto* self = static_cast<const BareEmbreeScene*>(a->geometryUserPtr);
    auto* rh = reinterpret_cast<RTCRayHit*>(a->rayhit);
    const Vector3 o(rh->ray.org_x, rh->ray.org_y, rh->ray.org_z), d(rh->ray.dir_x, rh->ray.dir_y, rh->ray.dir_z);
    float t;
    Vector3 n;
    if (!self->capsules_[a->primID].RayEnter(o, d, rh->ray.tfar, t, n)) return;
    rh->ray.tfar = t;
    rh->hit.geomID = a->geomID;
    rh->hit.primID = a->primID;
  }

  RTCDevice device_;
  RTCScene scene_;
  std::vector<WorldShape> capsules_;
  unsigned capsuleGeometry_ = 0;
};

// Bullet's answers on the simulation's own collision world (the same colliders).
struct ContactCounter final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* last = nullptr;
  int objects = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper* other, int, int) override {
    if (other->getCollisionObject() != last) ++objects;
    last = other->getCollisionObject();
    return 0;
  }
};

constexpr const char* kOffice = "Office";

physics_fixture::BenchLevel LoadLevel(Engine& engine, const std::string& key) {
  if (key != kOffice) return physics_fixture::LoadShippedLevel(engine, key);
  InstallPhysics(engine);
  return physics_fixture::BuildOffice(engine);
}

struct Bench {
  Engine engine;
  physics_fixture::BenchLevel level;
  std::vector<Ray> rays;
  std::vector<Vector3> centers;
  std::unique_ptr<BareEmbreeScene> bare;
  btSphereShape sphere{kOverlapRadius};
  btCollisionObject probe;

  explicit Bench(const std::string& key) : level(LoadLevel(engine, key)) {
    engine.Step(1 / 60.0f);
    PhysicsWorld::Of(engine).SyncQueries();
    PhysicsWorld::Of(engine).SyncSimulation();
    std::vector<Collider*> colliders;
    engine.FindObjectsOfType(colliders);
    // Rays from where characters stand and look: over the level's ground, from knee to head
    // height, mostly level.
    const Bounds bounds = physics_fixture::LevelBounds(engine);
    const Vector3 lo = bounds.min(), hi = bounds.max();
    const float ground = lo.y + 0.5f;
    Random::InitState(11);
    while (rays.size() < 4096) {
      const Vector3 o(Random::Range(lo.x, hi.x), Random::Range(ground + 0.2f, ground + 2.5f), Random::Range(lo.z, hi.z));
      bool inside = false;
      for (const Collider* c : colliders) inside = inside || c->WorldShapeNow().Contains(o);
      if (inside) continue;
      Vector3 d = Random::onUnitSphere();
      d.y *= 0.3f;  // sight lines and shots run mostly level
      rays.push_back({o, Normalized(d)});
      centers.push_back(o);
    }
    bare = std::make_unique<BareEmbreeScene>(engine);
    probe.setCollisionShape(&sphere);
  }

  bool BulletRay(const Ray& r) const {
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kRayLength;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kMask;
    PhysicsWorld::Of(const_cast<Engine&>(engine)).simulation().collisionWorld().rayTest(from, to, cb);
    return cb.hasHit();
  }

  int BulletOverlap(const Vector3& c) {
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    ContactCounter counter;
    counter.m_collisionFilterGroup = -1;
    counter.m_collisionFilterMask = kMask;
    PhysicsWorld::Of(engine).simulation().collisionWorld().contactTest(&probe, counter);
    return counter.objects;
  }
};

// One level's bench at a time: the benchmarks run level by level, and the physics queries go to
// the current engine, which is the one made last.
Bench& TheBench(const std::string& key) {
  static std::unique_ptr<Bench> bench;
  static std::string loaded;
  if (!bench || loaded != key) {
    bench.reset();
    bench = std::make_unique<Bench>(key);
    loaded = key;
  }
  return *bench;
}

// The levels measured: see the top of the file.
std::vector<std::string> BenchLevels() {
  const std::vector<std::string> shipped = physics_fixture::ShippedLevels();
  if (shipped.empty()) return {kOffice};
  std::string nearest = shipped.front();
  int nearestGap = 1 << 30;
  for (const std::string& key : shipped) {
    const int gap = std::abs(physics_fixture::CountBoxColliders(key) - 300);
    if (gap < nearestGap) {
      nearest = key;
      nearestGap = gap;
    }
  }
  std::vector<std::string> levels = {shipped.front()};
  if (nearest != shipped.front()) levels.push_back(nearest);
  return levels;
}

// The contenders of one figure, timed batch by batch in turn. Each iteration starts with the
// next one, so that none always runs on the caches the previous one (Bullet, mostly) left cold.
struct Contender {
  const char* counter;
  std::function<int(size_t)> batch;  // kBatch queries from input `first` on, returning something to keep
  double microseconds = 0;
  long allocations = 0;
};

// A contender's batch: `query` on kBatch inputs from `first` on (wrapping), with no call through
// std::function per query.
template <class Query>
std::function<int(size_t)> Batch(size_t inputs, Query query) {
  return [inputs, query](size_t first) {
    int kept = 0;
    for (size_t i = 0; i < kBatch; ++i) kept += query((first + i) % inputs);
    return kept;
  };
}

void RunInTurns(benchmark::State& state, std::vector<Contender>& contenders, size_t inputs) {
  size_t next = 0, turn = 0;
  int sink = 0;
  for (auto _ : state) {
    const size_t first = next;
    next = (next + kBatch) % inputs;
    for (size_t k = 0; k < contenders.size(); ++k) {
      Contender& c = contenders[(turn + k) % contenders.size()];
      const long before = testing_support::ProcessAllocationCount();
      const auto start = Clock::now();
      sink += c.batch(first);
      c.microseconds += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      c.allocations += testing_support::ProcessAllocationCount() - before;
    }
    ++turn;
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations()) * kBatch;
  for (const Contender& c : contenders) state.counters[c.counter] = c.microseconds / n;
  state.counters["allocs_per_query"] = static_cast<double>(contenders.front().allocations) / n;
}

double Ratio(const std::vector<Contender>& contenders, size_t a, size_t b) {
  return contenders[a].microseconds / contenders[b].microseconds;
}

// Our Raycast; the query scene's own ray (its rtcIntersect1 calls without the Physics layer
// around them); bare rtcIntersect1 on a plain copy of the level (boxes as triangles, capsules as
// a user geometry); Bullet's rayTest on the simulation's world.
void BM_PhysicsRaycast(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  const QueryScene& queries = PhysicsWorld::Of(b.engine).queryScene();
  std::vector<Contender> contenders = {
      {"us_ours", Batch(b.rays.size(), [&](size_t i) {
         RaycastHit hit;
         const Ray& r = b.rays[i];
         return int(Physics::Raycast(r.origin, r.direction, hit, kRayLength, kMask, QueryTriggerInteraction::Ignore));
       })},
      {"us_embree_own_scene", Batch(b.rays.size(), [&](size_t i) {
         QueryRayHit hit;
         return int(queries.Raycast(b.rays[i].origin, b.rays[i].direction, kRayLength, kMask, false, hit));
       })},
      {"us_embree_triangles", Batch(b.rays.size(), [&](size_t i) {
         float d;
         return int(b.bare->Intersect(b.rays[i], d));
       })},
      {"us_bullet", Batch(b.rays.size(), [&](size_t i) { return int(b.BulletRay(b.rays[i])); })},
  };
  RunInTurns(state, contenders, b.rays.size());
  state.counters["x_vs_embree_own_scene"] = Ratio(contenders, 0, 1);
  state.counters["x_vs_embree_triangles"] = Ratio(contenders, 0, 2);
  state.counters["x_vs_bullet"] = Ratio(contenders, 0, 3);
}

// OverlapSphere of radius 2 into a fixed buffer; bare rtcPointQuery counting what its BVH
// reports; Bullet's contactTest of a sphere on the simulation's world.
void BM_PhysicsOverlapSphere(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  Collider* buffer[32];
  std::vector<Contender> contenders = {
      {"us_ours", Batch(b.centers.size(), [&](size_t i) {
         return Physics::OverlapSphereNonAlloc(b.centers[i], kOverlapRadius, buffer, kMask,
                                               QueryTriggerInteraction::Ignore);
       })},
      {"us_embree_point_query", Batch(b.centers.size(), [&](size_t i) { return b.bare->PointQuery(b.centers[i]); })},
      {"us_bullet_contact_test", Batch(b.centers.size(), [&](size_t i) { return b.BulletOverlap(b.centers[i]); })},
  };
  RunInTurns(state, contenders, b.centers.size());
  state.counters["x_vs_bullet"] = Ratio(contenders, 0, 2);
}

// Where mover `k` stands at frame `frame`: walking a circle of 2 units at 6 units a second, so
// that every few frames it leaves the bounds it was filed with and the moving scene rebuilds.
Vector3 WalkOffset(size_t k, long frame) {
  constexpr float kRadius = 2, kSpeed = 6, kFrame = 1 / 60.0f;
  const float angle = static_cast<float>(k) + kSpeed / kRadius * kFrame * static_cast<float>(frame);
  return kRadius * Vector3(std::cos(angle), 0, std::sin(angle));
}

// A frame of characters walking as navigation agents move them (through their transforms), then
// the query scene catching up: the scan for moved transforms, filing into both libraries, the
// rebuild of the moving tree when one left its bounds, and one query that sees it all.
void BM_PhysicsMoveCapsulesAndRefresh(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  PhysicsWorld& world = PhysicsWorld::Of(b.engine);
  std::vector<Vector3> home;
  for (const Handle<GameObject>& mover : b.level.movers) home.push_back(mover.Get()->transform().position());
  long frame = 0;
  int sink = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t k = 0; k < home.size(); ++k) {
      if (GameObject* o = b.level.movers[k].Get()) o->transform().SetPosition(home[k] + WalkOffset(k, frame));
    }
    world.SyncTransformsSoon();  // what the engine does between its phases
    sink += Physics::Raycast(b.rays[0].origin, b.rays[0].direction, kRayLength, kMask);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["capsules"] = static_cast<double>(home.size());
}

// The same walk through CharacterController.Move: Bullet sweeps the capsule for each leg of
// each move (the player's way of moving; agents move as above).
void BM_PhysicsCharacterControllerMoves(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  std::vector<CharacterController*> controllers;
  for (const Handle<GameObject>& mover : b.level.movers) {
    if (GameObject* o = mover.Get()) controllers.push_back(o->GetComponent<CharacterController>());
  }
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t k = 0; k < controllers.size(); ++k) {
      controllers[k]->Move(WalkOffset(k, frame) - WalkOffset(k, frame - 1) + Vector3(0, -0.05f, 0));
    }
    PhysicsWorld::Of(b.engine).SyncQueries();
  }
  state.counters["capsules"] = static_cast<double>(controllers.size());
}

const bool kRegistered = [] {
  using Figure = void (*)(benchmark::State&, const std::string&);
  const std::pair<const char*, Figure> figures[] = {
      {"BM_PhysicsRaycast", BM_PhysicsRaycast},
      {"BM_PhysicsOverlapSphere", BM_PhysicsOverlapSphere},
      {"BM_PhysicsMoveCapsulesAndRefresh", BM_PhysicsMoveCapsulesAndRefresh},
      {"BM_PhysicsCharacterControllerMoves", BM_PhysicsCharacterControllerMoves},
  };
  for (const std::string& key : BenchLevels()) {
    for (const auto& [name, figure] : figures) {
      benchmark::RegisterBenchmark((std::string(name) + "/" + key).c_str(), figure, key)->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace

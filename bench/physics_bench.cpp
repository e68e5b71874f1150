// Scene-query and refresh costs of the physics, each beside the bare libraries doing the same
// work in the same run (so the ratios hold on a noisy machine), on the bench level: the shipped
// first level once it has geometry, else the generated office of ~300 boxes and 40 capsules.
//
//   hidehunt_bench --benchmark_filter='Physics' --benchmark_repetitions=5
//
// Counters: us_* are microseconds per query (mean over the iteration's batches; read the median
// over repetitions); allocs_per_query counts calls of operator new during the timed queries.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <embree3/rtcore.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "../tests/fixtures/physics/office_level.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/simulation.h"

// Every allocation of the bench binary is counted, so a query that allocates shows up.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

struct Bench {
  Engine engine;
  physics_fixture::BenchLevel level = physics_fixture::LoadBenchLevel(engine);
  std::vector<Ray> rays;
  std::vector<Vector3> centers;
  std::unique_ptr<BareEmbreeScene> bare;
  btSphereShape sphere{kOverlapRadius};
  btCollisionObject probe;

  Bench() {
    engine.Step(1 / 60.0f);
    PhysicsWorld::Of(engine).SyncQueries();
    PhysicsWorld::Of(engine).SyncSimulation();
    std::vector<Collider*> colliders;
    engine.FindObjectsOfType(colliders);
    Random::InitState(11);
    while (rays.size() < 4096) {
      const Vector3 o(Random::Range(-29.5f, 29.5f), Random::Range(0.2f, 2.5f), Random::Range(-19.5f, 19.5f));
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

Bench& TheBench() {
  static Bench bench;
  return bench;
}

template <class Work>
double TimeBatch(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Our Raycast; the query scene's own ray (its two rtcIntersect1 calls without the Physics layer
// around them); bare rtcIntersect1 on a plain copy of the level (boxes as triangles, capsules as
// a user geometry); Bullet's rayTest on the simulation's world. In alternating batches.
void BM_PhysicsRaycast(benchmark::State& state) {
  Bench& b = TheBench();
  PhysicsWorld& world = PhysicsWorld::Of(b.engine);
  const QueryScene& queries = world.queryScene();
  double ours = 0, ownScene = 0, bareTriangles = 0, bullet = 0;
  long allocations = 0, queriesRun = 0;
  size_t next = 0;
  int sink = 0;
  for (auto _ : state) {
    const size_t first = next;
    next = (next + kBatch) % b.rays.size();
    auto each = [&](auto query) {
      for (size_t i = 0; i < kBatch; ++i) query(b.rays[(first + i) % b.rays.size()]);
    };
    const long before = gAllocations.load();
    ours += TimeBatch([&] {
      each([&](const Ray& r) {
        RaycastHit hit;
        sink += Physics::Raycast(r.origin, r.direction, hit, kRayLength, kMask, QueryTriggerInteraction::Ignore);
      });
    });
    allocations += gAllocations.load() - before;
    queriesRun += kBatch;
    ownScene += TimeBatch([&] {
      each([&](const Ray& r) {
        QueryRayHit hit;
        sink += queries.Raycast(r.origin, r.direction, kRayLength, kMask, false, hit);
      });
    });
    bareTriangles += TimeBatch([&] {
      each([&](const Ray& r) {
        float d;
        sink += b.bare->Intersect(r, d);
      });
    });
    bullet += TimeBatch([&] { each([&](const Ray& r) { sink += b.BulletRay(r); }); });
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["us_ours"] = ours / n;
  state.counters["us_embree_own_scene"] = ownScene / n;
  state.counters["us_embree_triangles"] = bareTriangles / n;
  state.counters["us_bullet"] = bullet / n;
  state.counters["x_vs_embree_own_scene"] = ours / ownScene;
  state.counters["x_vs_embree_triangles"] = ours / bareTriangles;
  state.counters["x_vs_bullet"] = ours / bullet;
  state.counters["allocs_per_query"] = static_cast<double>(allocations) / static_cast<double>(queriesRun);
}
BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMicrosecond);

void BM_PhysicsOverlapSphere(benchmark::State& state) {
  Bench& b = TheBench();
  double ours = 0, bareEmbree = 0, bullet = 0;
  long allocations = 0, queriesRun = 0;
  size_t next = 0;
  int sink = 0;
  Collider* buffer[32];
  for (auto _ : state) {
    const size_t first = next;
    next = (next + kBatch) % b.centers.size();
    auto each = [&](auto query) {
      for (size_t i = 0; i < kBatch; ++i) query(b.centers[(first + i) % b.centers.size()]);
    };
    const long before = gAllocations.load();
    ours += TimeBatch([&] {
      each([&](const Vector3& c) {
        sink += Physics::OverlapSphereNonAlloc(c, kOverlapRadius, buffer, kMask, QueryTriggerInteraction::Ignore);
      });
    });
    allocations += gAllocations.load() - before;
    queriesRun += kBatch;
    bareEmbree += TimeBatch([&] { each([&](const Vector3& c) { sink += b.bare->PointQuery(c); }); });
    bullet += TimeBatch([&] { each([&](const Vector3& c) { sink += b.BulletOverlap(c); }); });
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["us_ours"] = ours / n;
  state.counters["us_embree_point_query"] = bareEmbree / n;
  state.counters["us_bullet_contact_test"] = bullet / n;
  state.counters["x_vs_bullet"] = ours / bullet;
  state.counters["allocs_per_query"] = static_cast<double>(allocations) / static_cast<double>(queriesRun);
}
BENCHMARK(BM_PhysicsOverlapSphere)->Unit(benchmark::kMicrosecond);

// A frame of character movement: every capsule steps, then the query scene catches up (the
// watch-list scan, filing into both libraries, the Embree rebuild of the moving groups).
void BM_PhysicsMoveCapsulesAndRefresh(benchmark::State& state) {
  Bench& b = TheBench();
  PhysicsWorld& world = PhysicsWorld::Of(b.engine);
  float step = 0.05f;
  for (auto _ : state) {
    for (const Handle<GameObject>& mover : b.level.movers) {
      if (GameObject* o = mover.Get()) o->transform().Translate({step, 0, 0});
    }
    world.SyncQueries();
    step = -step;
  }
  state.counters["capsules"] = static_cast<double>(b.level.movers.size());
}
BENCHMARK(BM_PhysicsMoveCapsulesAndRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

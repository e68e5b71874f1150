// Scene-query and refresh costs of the physics, each beside the bare libraries doing the same
// work in the same run (so the ratios hold on a noisy machine), with 40 character capsules
// standing in the level: on the first shipped level, on the shipped level whose box count is
// nearest 300 (the size of scene the query library was chosen for), or on the generated office
// of ~300 boxes while no shipped level has geometry. Each benchmark's name ends in its level.
//
//   hidehunt_bench --benchmark_filter='Physics' --benchmark_repetitions=5
//
// Counters: us_* are microseconds per query (mean over the iteration's batches; read the median
// over repetitions); x_vs_* our time over theirs; allocs_per_query counts allocations (at
// malloc) during our timed queries. Before a figure is timed, every query of its batch is asked
// of each side and their answers compared; a figure whose sides disagree is not timed at all.
// The bare sides hold what ours answers from: every solid collider (triggers left out on all
// sides) of the layers asked for.

#include <benchmark/benchmark.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/fixtures/physics/office_level.h"
#include "answer_check.h"
#include "core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/bullet_convert.h"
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
// The layers asked for; triggers are left out of every side, so every library does the same work.
const int kMask = kDefaultRaycastLayers & ~LayerMask::Bit(Layers::Collectibles);
// Answers within this of each other (distances, or a shape this near the sphere's surface) are
// the same answer: the libraries' float arithmetic differs in the last digits.
constexpr float kSameAnswer = 1e-3f;
// Bullet's tests against its convex primitives stop short by up to a couple of centimetres (its
// collision margins); within that, its answer is the same as ours.
constexpr float kBulletSlack = 0.025f;

struct Ray {
  Vector3 origin, direction;
};

// One solid collider as the bare sides see it.
struct Solid {
  const Collider* collider;
  WorldShape shape;
  unsigned layerBit;
};

std::vector<Solid> SolidColliders(Engine& engine) {
  std::vector<Collider*> colliders;
  engine.FindObjectsOfType(colliders);
  std::vector<Solid> solids;
  for (const Collider* c : colliders) {
    if (c->isTrigger() || !c->WorldShapeNow().IsValid()) continue;
    solids.push_back({c, c->WorldShapeNow(), static_cast<unsigned>(LayerMask::Bit(c->gameObject().layer()))});
  }
  return solids;
}

// The bare-Embree copies of the level. For rays, boxes as triangle meshes (Embree's own fast
// path) and the other shapes as one user geometry; for overlaps, one box per collider, as ours
// files them, each tested exactly as ours tests it.
class BareEmbreeScene {
 public:
  explicit BareEmbreeScene(std::vector<Solid> solids) : solids_(std::move(solids)) {
    device_ = rtcNewDevice("threads=1");
    rays_ = rtcNewScene(device_);
    for (size_t i = 0; i < solids_.size(); ++i) {
      if (solids_[i].shape.kind == ShapeKind::Box) {
        AddBox(solids_[i]);
      } else {
        others_.push_back(static_cast<unsigned>(i));
      }
    }
    AddUserGeometry(rays_, static_cast<unsigned>(others_.size()), OtherBounds, OtherIntersect);
    rtcCommitScene(rays_);
    boxes_ = rtcNewScene(device_);
    AddUserGeometry(boxes_, static_cast<unsigned>(solids_.size()), SolidBounds, nullptr);
    rtcCommitScene(boxes_);
  }
  ~BareEmbreeScene() {
    rtcReleaseScene(rays_);
    rtcReleaseScene(boxes_);
    rtcReleaseDevice(device_);
  }

  bool Intersect(const Ray& r, float& distance) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh{};
    rh.ray = {r.origin.x, r.origin.y, r.origin.z, 0, r.direction.x, r.direction.y, r.direction.z, 0,
              kRayLength, static_cast<unsigned>(kMask), 0, 0};
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(rays_, &context, &rh);
    distance = rh.ray.tfar;
    return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
  }

  // The colliders within kOverlapRadius of `center` go to `found` (when given); returns how many.
  int Overlap(const Vector3& center, std::vector<const Collider*>* found = nullptr) const {
    Overlapping q{this, center, 0, found};
    RTCPointQuery query{center.x, center.y, center.z, 0, kOverlapRadius};
    RTCPointQueryContext context;
    rtcInitPointQueryContext(&context);
    rtcPointQuery(boxes_, &query, &context, OverlapSolid, &q);
    return q.count;
  }

 private:
  struct Overlapping {
    const BareEmbreeScene* scene;
    Vector3 center;
    int count;
    std::vector<const Collider*>* found;
  };

  void AddBox(const Solid& solid) {
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 8));
    const auto corners = static_cast<const BoxCollider*>(solid.collider)->WorldCorners();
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
    rtcSetGeometryMask(g, solid.layerBit);
    rtcCommitGeometry(g);
    rtcAttachGeometry(rays_, g);
    rtcReleaseGeometry(g);
  }
  void AddUserGeometry(RTCScene scene, unsigned count, RTCBoundsFunction bounds, RTCIntersectFunctionN intersect) {
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(g, count);
    rtcSetGeometryUserData(g, this);
    rtcSetGeometryBoundsFunction(g, bounds, nullptr);
    if (intersect) rtcSetGeometryIntersectFunction(g, intersect);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
  }
  static RTCBounds ToRtc(const Bounds& b) {
    return RTCBounds{b.min().x, b.min().y, b.min().z, 0, b.max().x, b.max().y, b.max().z, 0};
  }
  static void OtherBounds(const RTCBoundsFunctionArguments* a) {
    const auto* self = static_cast<const BareEmbreeScene*>(a->geometryUserPtr);
    *a->bounds_o = ToRtc(self->solids_[self->others_[a->primID]].shape.WorldBounds());
  }
  static void SolidBounds(const RTCBoundsFunctionArguments* a) {
    const auto* self = static_cast<const BareEmbreeScene*>(a->geometryUserPtr);
    *a->bounds_o = ToRtc(self->solids_[a->primID].shape.WorldBounds());
  }
  static void OtherIntersect(const RTCIntersectFunctionNArguments* a) {
    const auto* self = static_cast<const BareEmbreeScene*>(a->geometryUserPtr);
    auto* rh = reinterpret_cast<RTCRayHit*>(a->rayhit);
    const Solid& solid = self->solids_[self->others_[a->primID]];
    if ((solid.layerBit & rh->ray.mask) == 0) return;
    const Vector3 o(rh->ray.org_x, rh->ray.org_y, rh->ray.org_z), d(rh->ray.dir_x, rh->ray.dir_y, rh->ray.dir_z);
    float t;
    Vector3 n;
    if (!solid.shape.RayEnter(o, d, rh->ray.tfar, t, n)) return;
    rh->ray.tfar = t;
    rh->hit.geomID = a->geomID;
    rh->hit.primID = a->primID;
  }
  static bool OverlapSolid(RTCPointQueryFunctionArguments* a) {
    auto* q = static_cast<Overlapping*>(a->userPtr);
    const Solid& solid = q->scene->solids_[a->primID];
    if ((solid.layerBit & static_cast<unsigned>(kMask)) == 0) return false;
    if (solid.shape.SqrDistanceTo(q->center) > kOverlapRadius * kOverlapRadius) return false;
    ++q->count;
    if (q->found) q->found->push_back(solid.collider);
    return false;
  }

  std::vector<Solid> solids_;
  std::vector<unsigned> others_;  // indices of the solids that are not boxes
  RTCDevice device_;
  RTCScene rays_;
  RTCScene boxes_;
};

// A bare Bullet world for overlaps: every solid collider as Bullet's own primitive (box, sphere,
// capsule), which it tests contacts against far faster than the triangle meshes the simulation
// gives its static boxes (those are for exact sweeps).
class BareBulletWorld {
 public:
  explicit BareBulletWorld(const std::vector<Solid>& solids) {
    for (const Solid& solid : solids) {
      auto object = std::make_unique<btCollisionObject>();
      shapes_.push_back(MakeShape(solid.shape));
      object->setCollisionShape(shapes_.back().get());
      object->setWorldTransform(PoseOf(solid.shape));
      object->setUserPointer(const_cast<Collider*>(solid.collider));
      world_.addCollisionObject(object.get(), static_cast<int>(solid.layerBit), -1);
      objects_.push_back(std::move(object));
    }
    world_.updateAabbs();
    probe_.setCollisionShape(&sphere_);
  }
  ~BareBulletWorld() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  // The colliders Bullet finds touching a sphere of kOverlapRadius at `center`.
  int Overlap(const Vector3& center, std::vector<const Collider*>* found = nullptr) {
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Touching touching(found);
    touching.m_collisionFilterGroup = -1;
    touching.m_collisionFilterMask = kMask;
    world_.contactTest(&probe_, touching);
    return touching.objects;
  }

 private:
  struct Touching final : btCollisionWorld::ContactResultCallback {
    explicit Touching(std::vector<const Collider*>* found) : found(found) {}
    // Bullet hands on points a little apart too (within a threshold that grows with the shape's
    // size); only those touching count.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
      if (point.getDistance() > 0 || other->getCollisionObject() == last) return 0;
      last = other->getCollisionObject();
      ++objects;
      if (found) found->push_back(static_cast<const Collider*>(last->getUserPointer()));
      return 0;
    }
    std::vector<const Collider*>* found;
    const btCollisionObject* last = nullptr;
    int objects = 0;
  };
  static std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
      case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        box->setMargin(std::min(box->getMargin(), 0.5f * std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})));
        return box;
      }
      case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
      case ShapeKind::Capsule:
        return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  btSphereShape sphere_{kOverlapRadius};
  btCollisionObject probe_;
};

// Bullet's nearest solid hit on the simulation's own world, triggers passed through.
struct SolidClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return ClosestRayResultCallback::needsCollision(proxy) && object->hasContactResponse();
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
  std::vector<Solid> solids;
  std::unique_ptr<BareEmbreeScene> bare;
  std::unique_ptr<BareBulletWorld> bareBullet;

  explicit Bench(const std::string& key) : level(LoadLevel(engine, key)) {
    engine.Step(1 / 60.0f);
    PhysicsWorld::Of(engine).SyncQueries();
    PhysicsWorld::Of(engine).SyncSimulation();
    std::vector<Collider*> colliders;
    engine.FindObjectsOfType(colliders);
    // Rays from where characters stand and look: over the level's ground, from knee to head
    // height, mostly level; none starts within Bullet's slack of a collider, where Bullet takes
    // no hit.
    const Bounds bounds = physics_fixture::LevelBounds(engine);
    const Vector3 lo = bounds.min(), hi = bounds.max();
    const float ground = lo.y + 0.5f;
    Random::InitState(11);
    while (rays.size() < 4096) {
      const Vector3 o(Random::Range(lo.x, hi.x), Random::Range(ground + 0.2f, ground + 2.5f), Random::Range(lo.z, hi.z));
      const float clearance = 2 * kBulletSlack;
      bool nearOne = false;
      for (const Collider* c : colliders) nearOne = nearOne || c->WorldShapeNow().SqrDistanceTo(o) < clearance * clearance;
      if (nearOne) continue;
      Vector3 d = Random::onUnitSphere();
      d.y *= 0.3f;  // sight lines and shots run mostly level
      rays.push_back({o, Normalized(d)});
      centers.push_back(o);
    }
    solids = SolidColliders(engine);
    bare = std::make_unique<BareEmbreeScene>(solids);
    bareBullet = std::make_unique<BareBulletWorld>(solids);
  }

  // How far the ray goes: to what it hits, or its whole length.
  float OurRay(const Ray& r, RaycastHit& hit) const {
    const bool hits = Physics::Raycast(r.origin, r.direction, hit, kRayLength, kMask, QueryTriggerInteraction::Ignore);
    return hits ? hit.distance : kRayLength;
  }

  bool NearSomeSurface(const Vector3& p, float within) const {
    return std::any_of(solids.begin(), solids.end(),
                       [&](const Solid& s) { return s.shape.SqrDistanceTo(p) <= within * within; });
  }

  bool BulletRay(const Ray& r, float& distance) const {
    const btVector3 from = ToBt(r.origin);
    const btVector3 to = from + ToBt(r.direction) * kRayLength;
    SolidClosestRay cb(from, to);
    // Its default cast against round shapes (capsules) stops up to decimetres short; the GJK
    // cast answers as the others do.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kMask;
    PhysicsWorld::Of(const_cast<Engine&>(engine)).simulation().collisionWorld().rayTest(from, to, cb);
    distance = cb.hasHit() ? cb.m_closestHitFraction * kRayLength : kRayLength;
    return cb.hasHit();
  }

  int OurOverlap(const Vector3& center, std::vector<const Collider*>* found = nullptr) const {
    Collider* buffer[64];
    const int count = Physics::OverlapSphereNonAlloc(center, kOverlapRadius, buffer, kMask, QueryTriggerInteraction::Ignore);
    if (found) found->assign(buffer, buffer + count);
    return count;
  }
};

// How many rays `theirs` answers otherwise than ours. Hits `slack` apart or less are the same
// answer; so is a ray that only grazes a collider within `slack` of its surface, which either
// side may take as a hit: their nearer hit lies that near the surface of one of our colliders,
// or ours goes no deeper than that into what it hit.
template <class Theirs>
int RaysAnsweredOtherwise(const Bench& b, float slack, Theirs theirs) {
  int differ = 0;
  for (const Ray& r : b.rays) {
    RaycastHit hit;
    const float ours = b.OurRay(r, hit);
    float other = 0;
    theirs(r, other);
    if (std::abs(ours - other) <= slack * std::max(1.0f, ours)) continue;
    const bool grazed = other < ours ? b.NearSomeSurface(r.origin + r.direction * other, slack)
                                     : !hit.collider->WorldShapeNow().Contains(r.origin + r.direction * (ours + slack));
    differ += !grazed;
  }
  return differ;
}

// How many spheres `theirs` finds other colliders in than ours does; a collider whose surface
// lies within `slack` of the sphere's may go either way.
template <class Theirs>
int OverlapsAnsweredOtherwise(const Bench& b, float slack, Theirs theirs) {
  int differ = 0;
  std::vector<const Collider*> ours, other, odd;
  for (const Vector3& center : b.centers) {
    b.OurOverlap(center, &ours);
    other.clear();
    theirs(center, &other);
    std::sort(ours.begin(), ours.end());
    std::sort(other.begin(), other.end());
    odd.clear();
    std::set_symmetric_difference(ours.begin(), ours.end(), other.begin(), other.end(), std::back_inserter(odd));
    const bool grazing = std::all_of(odd.begin(), odd.end(), [&](const Collider* c) {
      return std::abs(std::sqrt(c->WorldShapeNow().SqrDistanceTo(center)) - kOverlapRadius) <= slack;
    });
    differ += !grazing;
  }
  return differ;
}

// One level's bench at a time: the benchmarks run level by level, and the physics queries go to
// the current engine, which is the one made last.
Bench& TheBench(const std::string& key) {
  static std::unique_ptr<Bench> bench;
  static std::string loaded;
  if (!bench || loaded != key) {
    bench.reset();
    Log::SetEnabled(false);  // the level's components chatter as they wake, about templates it has no need of
    bench = std::make_unique<Bench>(key);
    Log::SetEnabled(true);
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
// around them); bare rtcIntersect1 on a plain copy of the level (boxes as triangles, the other
// shapes as a user geometry); Bullet's rayTest on the simulation's world.
void BM_PhysicsRaycast(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  const QueryScene& queries = PhysicsWorld::Of(b.engine).queryScene();
  const auto embree = [&](const Ray& r, float& d) { return b.bare->Intersect(r, d); };
  const auto bullet = [&](const Ray& r, float& d) { return b.BulletRay(r, d); };
  if (!bench::AnswersAgree(state, {{"embree_triangles", RaysAnsweredOtherwise(b, kSameAnswer, embree)},
                            {"bullet", RaysAnsweredOtherwise(b, kBulletSlack, bullet)}})) {
    return;
  }
  std::vector<Contender> contenders = {
      {"us_ours", Batch(b.rays.size(), [&](size_t i) {
         RaycastHit hit;
         return int(b.OurRay(b.rays[i], hit) < kRayLength);
       })},
      {"us_embree_own_scene", Batch(b.rays.size(), [&](size_t i) {
         QueryRayHit hit;
         return int(queries.Raycast(b.rays[i].origin, b.rays[i].direction, kRayLength, kMask, false, hit));
       })},
      {"us_embree_triangles", Batch(b.rays.size(), [&](size_t i) {
         float d;
         return int(embree(b.rays[i], d));
       })},
      {"us_bullet", Batch(b.rays.size(), [&](size_t i) {
         float d;
         return int(bullet(b.rays[i], d));
       })},
  };
  RunInTurns(state, contenders, b.rays.size());
  state.counters["x_vs_embree_own_scene"] = Ratio(contenders, 0, 1);
  state.counters["x_vs_embree_triangles"] = Ratio(contenders, 0, 2);
  state.counters["x_vs_bullet"] = Ratio(contenders, 0, 3);
}

// OverlapSphere of radius 2 into a fixed buffer; a bare rtcPointQuery over the same entries
// (one box per collider, each tested exactly); Bullet's contactTest of a sphere on a bare world
// of Bullet's own primitives.
void BM_PhysicsOverlapSphere(benchmark::State& state, const std::string& key) {
  Bench& b = TheBench(key);
  const auto embree = [&](const Vector3& c, std::vector<const Collider*>* found) { return b.bare->Overlap(c, found); };
  const auto bullet = [&](const Vector3& c, std::vector<const Collider*>* found) { return b.bareBullet->Overlap(c, found); };
  if (!bench::AnswersAgree(state, {{"embree_point_query", OverlapsAnsweredOtherwise(b, kSameAnswer, embree)},
                            {"bullet_contact_test", OverlapsAnsweredOtherwise(b, kBulletSlack, bullet)}})) {
    return;
  }
  std::vector<Contender> contenders = {
      {"us_ours", Batch(b.centers.size(), [&](size_t i) { return b.OurOverlap(b.centers[i]); })},
      {"us_embree_point_query", Batch(b.centers.size(), [&](size_t i) { return embree(b.centers[i], nullptr); })},
      {"us_bullet_contact_test", Batch(b.centers.size(), [&](size_t i) { return bullet(b.centers[i], nullptr); })},
  };
  RunInTurns(state, contenders, b.centers.size());
  state.counters["x_vs_embree_point_query"] = Ratio(contenders, 0, 1);
  state.counters["x_vs_bullet_contact_test"] = Ratio(contenders, 0, 2);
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

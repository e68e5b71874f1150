#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/simulation.h"

namespace engine {

namespace {
const ComponentReaderRegistration kControllerReader("CharacterController", [](GameObject& o, const Json& f,
                                                                               LoadContext& ctx) {
  auto& controller = o.AddComponent<CharacterController>();
  controller.SetRadius(ctx.Float(o, f, "radius", 0.5f));
  controller.SetHeight(ctx.Float(o, f, "height", 2.0f));
  controller.SetCenter(ctx.Vec3(o, f, "center", Vector3(0)));
  controller.SetStepOffset(ctx.Float(o, f, "stepOffset", 0.3f));
  controller.SetSlopeLimit(ctx.Float(o, f, "slopeLimit", 45.0f));
  controller.SetSkinWidth(ctx.Float(o, f, "skinWidth", 0.08f));
  controller.SetMinMoveDistance(ctx.Float(o, f, "minMoveDistance", 0.001f));
  if (!ctx.Bool(o, f, "enabled", true)) controller.SetEnabled(false);
});
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
// A glancing hit keeps the skin along the surface's normal up to this steepness; past it the
// capsule would stop far short of a wall it only brushes.
constexpr float kMinFacing = 0.25f;

struct RecordedHit {
  Handle<Collider> collider;
  Vector3 point, normal, direction;
  float length;
};

// The lists a Move fills, kept from move to move so moving allocates nothing once they have
// grown; one set per nesting level, since a hit listener may move another controller.
struct MoveScratch {
  std::vector<RecordedHit> hits;
  std::vector<Handle<Component>> listeners;
};

class ScratchLease {
 public:
  ScratchLease() {
    if (Stack().size() <= depth_) Stack().emplace_back();
    scratch_ = &Stack()[depth_++];
    scratch_->hits.clear();
    scratch_->listeners.clear();
  }
  ~ScratchLease() { --depth_; }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  MoveScratch& operator*() const { return *scratch_; }

 private:
  static std::deque<MoveScratch>& Stack() {
    static std::deque<MoveScratch> stack;  // a deque keeps the outer levels in place as it grows
    return stack;
  }
  static inline size_t depth_ = 0;
  MoveScratch* scratch_;
};

// One Move: the capsule's centre advances in three legs (lift by the step offset, the
// horizontal motion with sliding, then down by the lift plus any fall), each leg swept so the
// capsule stops `skinWidth` short of what it meets, measured along that surface's normal.
// The lift only helps over what is low enough: when the lifted capsule meets something higher
// than the step offset above its feet, the move is made again without the lift, as a wall. (A
// capsule would otherwise perch on the edge of a tall box and creep up it move by move.)
class Mover {
 public:
  Mover(const Simulation& simulation, const CharacterController& controller, const WorldShape& capsule,
        std::vector<RecordedHit>& hits)
      : simulation_(simulation),
        controller_(controller),
        capsule_(capsule),
        skin_(std::max(controller.skinWidth(), 0.0f)),
        walkableCos_(std::cos(std::clamp(controller.slopeLimit(), 0.0f, 90.0f) * kDeg2Rad)),
        hits_(hits) {}

  void Run(const Vector3& motion) {
    capsule_.center += simulation_.Depenetrate(controller_, capsule_);
    const float vertical = glm::dot(motion, kUp);
    const Vector3 horizontal = motion - kUp * vertical;
    const bool mayStep = SqrMagnitude(horizontal) > kTiny * kTiny && controller_.stepOffset() > 0 && vertical <= 0;
    if (mayStep) {
      const WorldShape start = capsule_;
      stepCeiling_ = Bottom() + controller_.stepOffset();
      if (Legs(horizontal, vertical, controller_.stepOffset())) return;
      capsule_ = start;
      flags_ = CollisionFlags::None;
      hits_.clear();
    }
    Legs(horizontal, vertical, 0);
  }

  const WorldShape& capsule() const { return capsule_; }
  int flags() const { return flags_; }
  const std::vector<RecordedHit>& hits() const { return hits_; }

 private:
  // The three legs; false when a lifted capsule met something too tall to step onto, going
  // over or coming down on it.
  bool Legs(const Vector3& horizontal, float vertical, float lift) {
    const float lifted = lift > 0 ? Advance(kUp * lift, false) : 0;
    stepping_ = lifted > 0;
    tooTall_ = false;
    Slide(horizontal, true);
    if (vertical > 0) Slide(kUp * vertical, false);
    const float drop = lifted + std::max(0.0f, -vertical);
    if (drop > 0 && !tooTall_) Advance(-kUp * drop, true);
    stepping_ = false;
    return !tooTall_;
  }

  // During a lifted move: whether `hit` is higher than a step may be.
  bool TooTall(const SweepHit& hit) {
    if (stepping_ && hit.point.y > stepCeiling_) tooTall_ = true;
    return tooTall_;
  }

  // The lowest point of the capsule.
  float Bottom() const { return capsule_.center.y - capsule_.halfSegment * std::abs(capsule_.axis.y) - capsule_.radius; }

  // How far the capsule may go towards `hit` along `direction` and keep the skin between them.
  float Travel(const SweepHit& hit, const Vector3& direction, float length) const {
    const float facing = std::max(-glm::dot(direction, hit.normal), kMinFacing);
    return std::clamp(hit.distance - skin_ / facing, 0.0f, length);
  }

  // Moves up to `delta`, stopping at the first thing in the way; returns the distance moved.
  float Advance(const Vector3& delta, bool record) {
    const float length = Magnitude(delta);
    const Vector3 direction = delta / length;
    SweepHit hit;
    if (!simulation_.SweepCapsule(controller_, capsule_, direction * (length + skin_), hit)) {
      capsule_.center += delta;
      return length;
    }
    if (TooTall(hit)) return 0;
    const float travel = Travel(hit, direction, length);
    capsule_.center += direction * travel;
    if (record) Record(hit, direction, travel);
    return travel;
  }

  void Slide(Vector3 delta, bool horizontal) {
    for (int i = 0; i < kSlideIterations; ++i) {
      const float length = Magnitude(delta);
      if (length < kTiny) return;
      const Vector3 direction = delta / length;
      SweepHit hit;
      if (!simulation_.SweepCapsule(controller_, capsule_, direction * (length + skin_), hit)) {
        capsule_.center += delta;
        return;
      }
      if (TooTall(hit)) return;
      const float travel = Travel(hit, direction, length);
      capsule_.center += direction * travel;
      Record(hit, direction, travel);
      delta = direction * (length - travel);
      delta -= hit.normal * glm::dot(delta, hit.normal);
      // Walking never climbs what is too steep to stand on: keep the slide level there.
      if (horizontal && hit.normal.y < walkableCos_) delta.y = std::min(delta.y, 0.0f);
    }
  }

  void Record(const SweepHit& hit, const Vector3& direction, float travel) {
    const float bottom = capsule_.center.y - capsule_.halfSegment * std::abs(capsule_.axis.y);
    const float top = capsule_.center.y + capsule_.halfSegment * std::abs(capsule_.axis.y);
    if (hit.point.y <= bottom + kTiny && hit.normal.y > kTiny) {
      flags_ |= CollisionFlags::Below;
    } else if (hit.point.y >= top - kTiny && hit.normal.y < -kTiny) {
      flags_ |= CollisionFlags::Above;
    } else {
      flags_ |= CollisionFlags::Sides;
    }
    hits_.push_back({Handle<Collider>(hit.collider), hit.point, hit.normal, direction, travel});
  }

  const Simulation& simulation_;
  const CharacterController& controller_;
  WorldShape capsule_;
  float skin_;
  float walkableCos_;
  float stepCeiling_ = 0;  // the highest point a step may reach: the feet at the start plus the step offset
  bool stepping_ = false;  // the horizontal leg of a lifted move
  bool tooTall_ = false;
  int flags_ = CollisionFlags::None;
  std::vector<RecordedHit>& hits_;
};
// Tells the controller's components what it bumped; handles first, a listener may remove components.
void ReportHits(CharacterController& controller, const std::vector<RecordedHit>& hits,
                std::vector<Handle<Component>>& listeners) {
  for (const auto& c : controller.gameObject().components()) listeners.emplace_back(c.get());
  for (const RecordedHit& h : hits) {
    ControllerColliderHit hit{&controller, h.collider.Get(), h.point, h.normal, h.direction, h.length};
    if (!hit.collider) continue;
    for (const Handle<Component>& listener : listeners) {
      if (Component* c = listener.Get(); c && c->isActiveAndEnabled()) c->OnControllerColliderHit(hit);
    }
  }
}

}  // namespace

int CharacterController::Move(const Vector3& motion) {
  if (!isActiveAndEnabled() || !IsFinite(motion)) return CollisionFlags::None;
  const float dt = Time::deltaTime();
  if (Magnitude(motion) < minMoveDistance_) {
    velocity_ = Vector3(0);
    return CollisionFlags::None;
  }
  PhysicsWorld& world = PhysicsWorld::Of(gameObject().engine());
  world.SyncSimulation();  // sweeps must see where everything stands now
  Simulation& simulation = world.simulation();
  const WorldShape start = WorldShapeNow();
  if (!start.IsValid()) {
    transform().Translate(motion);  // a degenerate capsule is not in the physics; it just moves
    return CollisionFlags::None;
  }
  ScratchLease scratch;
  Mover mover(simulation, *this, start, (*scratch).hits);
  mover.Run(motion);
  const Vector3 displacement = mover.capsule().center - start.center;
  transform().Translate(displacement);
  world.ColliderChanged(*this);  // queries see the character where it now stands
  velocity_ = dt > 0 ? displacement / dt : Vector3(0);
  collisionFlags_ = mover.flags();
  ReportHits(*this, mover.hits(), (*scratch).listeners);
  return collisionFlags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  if (isGrounded()) fallSpeed_ = 0;
  fallSpeed_ += Physics::gravity.y * dt;
  Move((Vector3(speed.x, 0, speed.z) + kUp * fallSpeed_) * dt);
  return isGrounded();
}

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CharacterController::FillWorldShape(const Matrix4& frame, WorldShape& shape) const {
  FillCapsuleShape(frame, center_, radius_, height_, 1, shape);
}

}  // namespace engine

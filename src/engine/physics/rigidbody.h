#pragma once
// A body the simulation moves: dynamic (gravity, forces, contacts) or kinematic (moved by the
// game, pushing dynamic bodies aside). Its shape is the union of the solid colliders on its
// object and the children that have no Rigidbody of their own.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Simulation;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags, combinable.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag: the share of velocity lost per second, roughly (1 = a tenth after
  // about two seconds); 0 keeps it all.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& velocity);
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `center`, fading linearly to nothing at `radius` (no fading when radius is
  // 0), measured to the nearest point of the body's colliders. The push direction is taken from
  // a centre lowered by `upwardsModifier`, which throws things upwards.
  void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies reach the pose at the next physics step, pushing what is in the way;
  // dynamic bodies are placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Simulation;
  void Changed();
  Simulation& SyncedSimulation();
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  // Velocities kept while the body is not in the simulation (disabled or not yet enabled).
  Vector3 velocity_{0};
  Vector3 angularVelocity_{0};
  int body_ = -1;  // the simulation's entry while enabled
};

}  // namespace engine

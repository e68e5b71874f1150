/*
 * Rotation and vector helpers on top of GLM, with angles in degrees. Most of them guard the inputs
 * that would otherwise yield NaN: near-zero lengths are caught before a division, and cosines are
 * clamped before acos. The Euler functions and LookRotation build on the smaller helpers here.
 */
#include "engine/math/math.h"

#include <algorithm>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler(): yaw (y), then pitch (x), then roll (z).
  const Vector3 f = q * kForward;
  // Forward alone gives yaw and pitch; up is needed for the roll around it.
  const Vector3 u = q * kUp;
  // A positive pitch tips forward down, hence the minus sign. Rounding can push the component just
  // past 1, where asin gives NaN.
  const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * kRad2Deg;
  float yaw = std::atan2(f.x, f.z) * kRad2Deg;
  const Quaternion withoutRoll = AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight);
  const Vector3 upNoRoll = withoutRoll * kUp;
  // Roll is what remains between the up of yaw and pitch alone and the real up.
  float roll = SignedAngle(upNoRoll, u, f);
  auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > kEpsilon ? v / len : Vector3(0);
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  const Vector3 forward = Normalized(forwardIn);
  // The squared length is now either about 1 or exactly 0, so this catches only a forward too
  // short to normalize.
  if (SqrMagnitude(forward) < 0.5f) return IdentityRotation();
  Vector3 right = glm::cross(upIn, forward);
  // Up is parallel to forward, so the world's z axis stands in; if forward lies along that too,
  // the x axis is perpendicular to it.
  if (SqrMagnitude(right) < kEpsilon) right = glm::cross(kForward, forward);
  if (SqrMagnitude(right) < kEpsilon) right = kRight;
  right = Normalized(right);
  const Vector3 up = glm::cross(forward, right);
  glm::mat3 basis(right, up, forward);
  return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle < kEpsilon) return to;
  // With 90 degrees to go and a limit of 30, this goes a third of the way.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  // From forward to right around up gives +90. Opposite directions have no turning side and count
  // as positive.
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 delta = target - current;
  const float dist = glm::length(delta);
  // The second test avoids dividing by zero when maxDelta is 0 and the target is already reached.
  if (dist <= maxDelta || dist < kEpsilon) return target;
  return current + delta / dist * maxDelta;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sqr = SqrMagnitude(planeNormal);
  if (sqr < kEpsilon) return v;
  // Dividing by the squared length means the normal need not be unit length.
  return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
  // fmod keeps the sign and stays within one turn, so a single correction is enough: 350 to 10
  // gives -340, then 20.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine

/*
 * Stores each object's place as local values and works out world values by recursing up the parent
 * chain. World setters convert into the parent's space and end in the local setters, which bump a
 * version. The sum of those versions up the chain tells localToWorldMatrix whether its kept matrix
 * still holds. SetParent updates both ends of the link, so parent_ and the parent's children_ list
 * agree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(const Quaternion& r) {
  // Repeated products let a quaternion drift from unit length; normalizing here keeps it a pure
  // rotation.
  localRotation_ = glm::normalize(r);
  Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent it is
// only an approximation.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  // Solves parentWorld * local = world for local, which is why the inverse stands on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale first, then rotate, then move. With scale 2, no rotation and position (1,0,0), local
  // (3,0,0) becomes (7,0,0).
  const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undoes TransformPoint from the outermost ancestor inwards: in the same example (7,0,0) goes
  // back to (7 - 1) / 2 = 3 on x.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to about zero has no inverse; it yields 0 rather than infinity or NaN.
  auto safeDiv = [](float v, float s) { return std::abs(s) > kEpsilon ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Matrix4 Transform::localToWorldMatrix() const {
  // WorldVersion grows with every change of this transform or an ancestor, so an equal one
  // means the kept matrix still holds.
  const uint64_t version = WorldVersion();
  // Versions start at 1 and the kept one at 0, so the first call always computes.
  if (version != worldMatrixVersion_) {
    const Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixVersion_ = version;
  }
  return worldMatrix_;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  const Vector3 direction = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (SqrMagnitude(direction) > kEpsilon) SetRotation(LookRotation(direction, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose must be read before detaching, because it depends on the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  // Example: version_ 3 under a root parent at 5 gives 8. Moved to the root with local values
  // kept, version_ becomes 3 + 8 = 11, so a cache that holds 8 notices.
  const uint64_t oldWorldVersion = WorldVersion();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  version_ += oldWorldVersion;  // keep WorldVersion growing across the re-parent
  gameObject_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name != head) continue;
    if (slash == std::string_view::npos) return child;
    // A matching child without the rest of the path does not end the search; a later sibling of
    // the same name is tried too.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  // A root has no sibling list here, so it reports 0.
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

uint64_t Transform::WorldVersion() const {
  uint64_t sum = 0;
  for (const Transform* t = this; t; t = t->parent_) sum += t->version_;
  return sum;
}

}  // namespace engine

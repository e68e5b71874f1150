#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are
// derived on demand by walking up the parents; levels are shallow, so this stays cheap and
// never goes stale. The world matrix alone is kept between moves: every renderer, collider and
// bounds check below an object asks for it, many times a frame.

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}

  GameObject& gameObject() const { return *gameObject_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& worldPosition);
  void SetRotation(const Quaternion& worldRotation);
  void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }

  Vector3 forward() const { return rotation() * kForward; }
  Vector3 right() const { return rotation() * kRight; }
  Vector3 up() const { return rotation() * kUp; }
  void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
  Matrix4 localToWorldMatrix() const;

  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& localEulerDegrees) { SetLocalRotation(localRotation_ * Euler(localEulerDegrees)); }
  void LookAt(const Vector3& worldTarget, const Vector3& up = kUp);

  Transform* parent() const { return parent_; }
  Transform& root();
  // Moves this object under `newParent` (null: to the scene root). With worldPositionStays the
  // object keeps its world pose, otherwise its local values stay as they were.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a descendant by a slash-separated path of names ("Eye/FOV").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;

  // Grows whenever this transform's world pose may have changed (its own or an ancestor's
  // change, or a re-parent), so caches such as the physics query scene can notice movement.
  uint64_t WorldVersion() const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void Touch() { ++version_; }

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  uint64_t version_ = 1;
  mutable Matrix4 worldMatrix_{1};
  mutable uint64_t worldMatrixVersion_ = 0;  // the WorldVersion worldMatrix_ holds; 0 is none
};

}  // namespace engine

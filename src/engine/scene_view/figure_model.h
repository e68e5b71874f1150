#pragma once
// A character's body, drawn from primitives on a procedural skeleton. The animation layer
// feeds it the same named parameters the character's animator holds ("Run", "Attack",
// "Victory", "Die", "Jumping", "Tremble", "Cry"); the renderer poses it from them every frame.
// A taunt it follows from the animator on its object: the pose runs while the "Taunt" clip plays.
// When the body goes limp, each joint can follow a rigid body instead (SetJointOverride).

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene_view/figure_pose.h"

namespace engine {

class Animator;

class FigureModel final : public Component {
 public:
  std::string bodyPlan = "humanoid";
  FigureColors colors;
  float scale = 1;
  // Hidden from every camera (the player's own body in first person), still in the scene.
  bool shadowsOnly = false;

  // Rebuilds the parts from bodyPlan and colors; false (and the old parts kept) for an unknown
  // plan name.
  bool Rebuild();
  const FigureBodyPlan& plan() const { return plan_; }
  const FigurePoseInputs& poseInputs() const { return inputs_; }
  float height() const { return plan_.height * scale; }

  // Animator parameters by name; names the body does not show are ignored.
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);

  // While set, the joint's frame is the given transform's (a ragdoll's rigid body at the
  // joint's pivot), not the pose's.
  void SetJointOverride(FigureJoint joint, Transform* limb);
  Transform* JointOverride(FigureJoint joint) const { return overrides_[static_cast<size_t>(joint)].Get(); }

  // Joint frames in world space for this frame.
  void WorldJoints(FigureJointPoses& out) const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  ~FigureModel() override;

 private:
  // The taunt the animator plays now, if any.
  void FollowTaunt();

  FigureBodyPlan plan_;
  Handle<Animator> animator_;  // on the same object; found once every component is there
  FigurePoseInputs inputs_;
  std::array<Handle<Transform>, FIGURE_JOINT_COUNT> overrides_{};
};

}  // namespace engine

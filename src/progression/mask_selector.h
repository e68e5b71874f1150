#pragma once
// The hat a human model wears: one of the hat templates, worn on the top of the figure's head
// and moving with it. The player wears the hat it owns and has equipped; every other human a hat
// drawn when its model starts. The hat is hidden wherever the body is (the player's own body in
// first person), so it never sits in front of the player's eyes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/scene_view/figure_pose.h"

namespace engine {
class GameObject;
class FigureModel;
class MeshRenderer;
}  // namespace engine

namespace hh {

// Where a hat sits on a figure posed by `joints`: on the top of the head, turned with it, in
// the joints' own space.
engine::Matrix4 HatPlacement(const engine::FigureBodyPlan& plan, const engine::FigureJointPoses& joints);

class MaskSelector : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // Shows hat `index` of the pool storage's hats; -1, or an index with no hat template, shows
  // none.
  void ShowMask(int index);
  int shownIndex() const { return index_; }
  engine::GameObject* mask() const { return mask_.Get(); }

 private:
  void FollowHead();

  engine::Handle<engine::FigureModel> figure_;
  engine::Handle<engine::GameObject> mask_;
  // The hat's renderers, gathered when it is put on: following the head runs every frame.
  std::vector<engine::Handle<engine::MeshRenderer>> maskParts_;
  int index_ = -1;
  bool chosen_ = false;  // the player's re-dressing came before the model's start
};

}  // namespace hh

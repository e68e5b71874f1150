#pragma once
// A character's camera rig: a child transform at the eye from which the character sees in first
// person, with the renderers the character shows in each view. In first person the body is kept
// out of every picture (it is still there, casting its shadow) and the first-person parts show;
// in third person it is the other way round; an obstructed view shows neither. A skin names its
// renderers through SetRenderer; until one does, the body is the character's figures.
//
// The camera controller follows the rig; the player's manual mover pitches it.

#include <vector>

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace hh {

class PerspectiveCamera : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Component>> firstPersonRenderers;
  std::vector<engine::Handle<engine::Component>> thirdPersonRenderers;

  void SetPerspective(Perspective perspective);
  Perspective GetPerspective() const { return perspective_; }
  engine::Transform& GetCameraTransform() const { return transform(); }
  void ResetView() { transform().SetLocalRotation(engine::IdentityRotation()); }
  // The skin's renderers (MeshRenderers and FigureModels) for each view.
  void SetRenderer(std::vector<engine::Handle<engine::Component>> firstPerson,
                   std::vector<engine::Handle<engine::Component>> thirdPerson);

  int perspectiveChanges = 0;

 private:
  void FindBody();

  Perspective perspective_ = Perspective::ThirdPerson;
  bool bodyFound_ = false;
  bool rendererLayers_ = false;  // the skin named the renderers
};

}  // namespace hh

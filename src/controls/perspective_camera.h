#pragma once
// A character's camera rig: a child transform at the eye from which the character sees in first
// person. This is the part that exists now: it keeps the perspective it is told and offers the
// rig's transform; the camera work later makes the main camera follow it and switches the
// character's first- and third-person renderers with the perspective.

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace hh {

class PerspectiveCamera : public engine::Component {
 public:
  void SetPerspective(Perspective perspective) {
    perspective_ = perspective;
    ++perspectiveChanges;
  }
  Perspective GetPerspective() const { return perspective_; }
  engine::Transform& GetCameraTransform() const { return transform(); }
  void ResetView() { transform().SetLocalRotation(engine::IdentityRotation()); }

  int perspectiveChanges = 0;

 private:
  Perspective perspective_ = Perspective::ThirdPerson;
};

}  // namespace hh

#pragma once
// Removes its object a while after the object becomes active: back to its pool, switched off or
// destroyed. Deactivating the object first cancels the removal (the next activation starts the
// wait afresh).
//
// Content fields: timeDestroy (seconds), isPutToPool, typeDestroy ("Disable", "PutToPool",
// "Destroy" or 0, 1, 2).

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace hh {

enum class TypeDestroy { Disable = 0, PutToPool = 1, Destroy = 2 };

class AutoDestructor : public engine::Component {
 public:
  float timeDestroy = 1.5f;
  bool isPutToPool = true;
  TypeDestroy typeDestroy = TypeDestroy::Disable;

  void OnEnable() override;

 private:
  engine::Routine RemoveAfterDelay();
  void Remove();
};

}  // namespace hh

#pragma once
// Sizes the human side of every match: at each level start, every character of the level whose
// role is on the human side gets `humanScale` on all axes.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class EventBroker;

class CharacterScaler : public engine::Component {
 public:
  float humanScale = 1;

  void Start() override;
  void OnDestroy() override;

  void ScaleHumans();

 private:
  engine::Handle<EventBroker> broker_;
  engine::EventToken token_;
};

}  // namespace hh

#pragma once
// The two-lid hatch of a hiding spot: a character hiding under it pops out when it taunts, the
// lids flipping open and falling shut again. Opening twice within the opening time turns the
// lids once; a close asked for while they are still opening is dropped.
//
// Content fields: leftDoor, rightDoor (object paths), openTime (OpenTime), audioSource.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace hh {

class PortalOpener : public engine::Component {
 public:
  static constexpr float OPEN_ANGLE = 179;

  engine::Handle<engine::GameObject> leftDoor;
  engine::Handle<engine::GameObject> rightDoor;
  float openTime = 0.5f;
  engine::Handle<engine::AudioSource> audioSource;
  float lastOpenTime = -1e9f;

  void Open();
  void Open(float delay);
  void Close(float delay);
  // Less than openTime has passed since the last opening.
  bool IsOpenning() const;

 private:
  void Close();
  void TurnLids(float leftDegrees, float rightDegrees);
};

}  // namespace hh

#pragma once
// The two-lid hatch of a hiding spot: a character hiding under it pops out when it taunts, the
// lids flipping open and falling shut again. Opening twice within the opening time turns the
// lids once; a close asked for while they are still opening is dropped. The opener turns its
// lids itself, frame by frame, and keeps one delayed open and one delayed close: a hatch opens
// every few seconds in a match and builds nothing to do it.
//
// Content fields: leftDoor, rightDoor (object paths), openTime (OpenTime), audioSource.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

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

  void Update() override;

 private:
  // One lid's turn, from where it stood to the target about its hinge.
  struct LidTurn {
    engine::Handle<engine::GameObject> lid;
    engine::Quaternion from{1, 0, 0, 0};
    engine::Quaternion to{1, 0, 0, 0};
  };

  void Close();
  void TurnLids(float leftDegrees, float rightDegrees);
  static LidTurn TurnOf(engine::GameObject* lid, float degrees);
  void RunDueCalls(float now);
  void StepLids(float now);

  std::array<LidTurn, 2> turns_{};
  bool turning_ = false;
  float turnStart_ = 0;
  float openAt_ = -1;   // a delayed Open due then; negative: none
  float closeAt_ = -1;  // a delayed Close due then; negative: none
};

}  // namespace hh

#pragma once
// The main camera as the game states see it: lobby stations, following the player, the start
// animation and the two culling masks. The camera's own movement arrives with the camera work;
// until then this keeps what it was asked (the station it sits at, whom it follows, which mask
// is on), which is what the game flow and its tests observe.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Character;

class CameraController : public engine::Component {
 public:
  static CameraController* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  // Moves to the station, then calls `done`.
  void SetupCameraInLobby(const engine::Transform& station, std::function<void()> done);
  void SetTargetFollow(Character& character);
  void RunAnimationWhenPlay() { ++startAnimations; }
  void SetFollow(bool follow) { following = follow; }
  void SetIngameMask() { ingameMask = true; }
  void SetLobbyMask() { ingameMask = false; }
  float Yaw() const;

  engine::Handle<Character> target;
  bool following = false;
  bool ingameMask = false;
  int startAnimations = 0;

 private:
  static inline engine::Handle<CameraController> instance_;
};

}  // namespace hh

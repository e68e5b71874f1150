#pragma once
// A door that opens when a character looks at it from close by (DoorOpener, on the characters)
// and closes by itself: opening takes a second, it stands open until five seconds after it
// began to open, then closes over a second; only then may a look open it again. While it is
// shut its navigation obstacle cuts the doorway out of the mesh, so agents plan their way
// round it (or up to it, to look at it), and opens the doorway again while it stands open. The
// obstacle is the door's own, made when the door starts from its doorway's size, so the mesh
// a level bakes and loads is the one with every door open. Opening tells the event hub's
// OnOpenRoom for each room behind it.
//
// A door's sounds are a data asset (content/data/<name>.json): { "OpenSound": "door",
// "CloseSound": "door_close" } (clip names).
//
// Content fields: IsOpen, connectRoom (room numbers), bridge, audioSource (object paths; the
// door's own by default), typeData (the sound asset), doorway ([width, height, depth] of the
// opening, round the door's position at half its height; no obstacle when absent).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {
class AudioSource;
class NavMeshObstacle;
}  // namespace engine

namespace hh {

class Character;
class DoorAnimationHandler;

struct DoorType {
  engine::AudioClipRef OpenSound;
  engine::AudioClipRef CloseSound;

  // content/data/<name>.json, read on first use; null (with a log line) when missing or bad.
  static const DoorType* Find(const std::string& name);
};

class DoorController : public engine::Component {
 public:
  static constexpr float ANIMATION_SECONDS = 1;
  static constexpr float OPEN_SECONDS = 5;  // from the start of the opening to the closing

  bool IsOpen = false;
  std::vector<int> connectRoom;
  engine::Handle<DoorAnimationHandler> doorAnimHandler;
  engine::Handle<engine::GameObject> bridge;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::NavMeshObstacle> navMeshObstacle;  // made at Start from `doorway`
  engine::Vector3 doorway{0};
  const DoorType* typeData = nullptr;

  void Start() override;
  void Update() override;

  virtual void OpenDoor(const engine::RaycastHit& hit);
  virtual void CloseDoor();

 private:
  static constexpr float NEVER = -1;

  void Play(const engine::AudioClipRef& clip) const;
  void SetBlocking(bool blocking) const;

  float closeAt_ = NEVER;  // game time the open door begins to close
  float shutAt_ = NEVER;   // game time the closing door is shut
};

// The look that opens doors: each role tick, a ray from the character's eye straight ahead, at
// most REACH long, against the "Door" layer.
class DoorOpener : public engine::Component {
 public:
  static constexpr float REACH = 3;

  engine::Handle<Character> character;
  engine::RaycastHit hit;  // the last ray's hit (valid in the frame it was cast)

  void Awake() override;
  void OnDestroy() override;
  void LookForDoor();

  // Gives `character` its opener unless it has one.
  static DoorOpener& Attach(Character& character);

 private:
  engine::EventToken token_{};
};

}  // namespace hh

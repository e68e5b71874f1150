/*
 * Runs a door's open and close cycle off game time and gives characters the ray that starts it.
 * LookForDoor passes its hit to OpenDoor, which sets IsOpen and closeAt_; Update later calls
 * CloseDoor, which sets shutAt_, and clears IsOpen once that time comes. IsOpen therefore covers
 * both movements and the time between them, and it is what turns away repeated looks. Start looks
 * up the animation handler and builds the obstacle that the cycle then drives.
 */
#include "collectibles/door_controller.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "collectibles/door_animation_handlers.h"
#include "controls/perspective_camera.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/content.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration doorReader("DoorController", [](engine::GameObject& object, const engine::Json& fields,
                                                                    engine::LoadContext& context) {
  auto& door = object.AddComponent<DoorController>();
  door.IsOpen = context.Bool(object, fields, "IsOpen", door.IsOpen);
  engine::JsonReader values(fields, context.file());
  door.connectRoom = values.Root().Ints("connectRoom", engine::AtLeast(0));
  if (!values.ok()) context.Error(object, "connectRoom", "expected a list of room numbers (0 or more)");
  content::ObjectRef(context, object, fields, "bridge", door, &DoorController::bridge);
  content::ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", door, &DoorController::audioSource);
  door.doorway = context.Vec3(object, fields, "doorway", door.doorway, engine::Between(0, 100));
  const std::string type = context.String(object, fields, "typeData", "");
  // An absent or empty name leaves typeData null without an error, and the door then opens and
  // closes without playing a clip.
  if (!type.empty()) {
    door.typeData = DoorType::Find(type);
    if (!door.typeData) context.Error(object, "typeData", "no usable door type named '" + type + "'");
  }
});

engine::ComponentReaderRegistration openerReader("DoorOpener", [](engine::GameObject& object, const engine::Json&,
                                                                  engine::LoadContext&) {
  object.AddComponent<DoorOpener>();
});

engine::AudioClipRef ReadClip(const engine::JsonObject& root, const char* field) {
  const std::string name = root.String(field, "");
  // No name gives an empty clip, which Play skips, so a door type may leave either sound out. A
  // name that matches no clip is recorded as an error instead, for Find to log.
  if (name.empty()) return {};
  if (!engine::AudioClips::Has(name)) {
    root.Error(field, "no sound named '" + name + "'");
    return {};
  }
  return engine::AudioClips::Get(name);
}

}  // namespace

// --- Door types -------------------------------------------------------------------------------

// Cached by file: a run may read more than one content tree.
const DoorType* DoorType::Find(const std::string& name) {
  static std::map<std::string, std::unique_ptr<DoorType>, std::less<>> all;
  const std::string file = engine::Content::DataFile(name).string();
  // Only types that loaded get into the map, so a bad file is read and logged again on the next
  // call. Entries are never removed and each is held by a unique_ptr, so the pointers handed to
  // doors stay valid as the map grows.
  if (auto it = all.find(file); it != all.end()) return it->second.get();
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  if (!json) {
    engine::Log::Problem("Door type '" + name + "': " + error);
    return nullptr;
  }
  engine::JsonReader reader(*json, file);
  const engine::JsonObject root = reader.Root();
  auto type = std::make_unique<DoorType>();
  type->OpenSound = ReadClip(root, "OpenSound");
  type->CloseSound = ReadClip(root, "CloseSound");
  for (const std::string& e : reader.errors()) engine::Log::Problem(e);
  if (!reader.ok()) return nullptr;
  return all.emplace(file, std::move(type)).first->second.get();
}

// --- The door ---------------------------------------------------------------------------------

void DoorController::Start() {
  doorAnimHandler = gameObject().GetComponent<DoorAnimationHandler>();
  if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
  // All three sides must be above zero, so the default doorway gives no obstacle. The box is
  // centred at half its height: a doorway 3 high is centred at 1.5 and reaches from 0 to 3 above
  // the door's position.
  if (!navMeshObstacle && doorway.x > 0 && doorway.y > 0 && doorway.z > 0) {
    auto& obstacle = gameObject().AddComponent<engine::NavMeshObstacle>();
    obstacle.shape = engine::NavMeshObstacleShape::Box;
    obstacle.center = {0, doorway.y / 2, 0};
    obstacle.size = doorway;
    obstacle.carving = true;
    navMeshObstacle = &obstacle;
  }
  // A door loaded open starts with its obstacle off. It has no closeAt_ either, so Update leaves
  // it open until something calls CloseDoor.
  SetBlocking(!IsOpen);
}

void DoorController::OpenDoor(const engine::RaycastHit& hit) {
  if (IsOpen) return;
  if (typeData) Play(typeData->OpenSound);
  if (DoorAnimationHandler* handler = doorAnimHandler.Get()) handler->OpenDoorAnimation(hit, ANIMATION_SECONDS);
  if (EventBroker* broker = EventBroker::Instance()) {
    // Sent on every opening, so listeners must expect the same room again each time the door
    // cycles.
    for (const int room : connectRoom) broker->EmitOpenRoomEvent(room);
  }
  IsOpen = true;
  SetBlocking(false);
  // Opening at time 10 sets closeAt_ to 15; CloseDoor then sets shutAt_ to about 16, and only
  // there does IsOpen turn false.
  closeAt_ = engine::Time::time() + OPEN_SECONDS;
}

void DoorController::CloseDoor() {
  if (engine::GameObject* b = bridge.Get()) b->SetActive(false);
  if (DoorAnimationHandler* handler = doorAnimHandler.Get()) handler->CloseDoorAnimation(ANIMATION_SECONDS);
  if (typeData) Play(typeData->CloseSound);
  // Clearing this keeps Update from closing the door again next frame. IsOpen stays true while the
  // leaves move back, so OpenDoor refuses looks until shutAt_.
  closeAt_ = NEVER;
  shutAt_ = engine::Time::time() + ANIMATION_SECONDS;
}

// The door's own clock, not delayed calls: doors swing all the time in a crowded match.
void DoorController::Update() {
  const float now = engine::Time::time();
  if (closeAt_ != NEVER && now >= closeAt_) CloseDoor();
  // This cannot pass in the frame that called CloseDoor, because shutAt_ is then a second ahead of
  // now.
  if (shutAt_ != NEVER && now >= shutAt_) {
    shutAt_ = NEVER;
    IsOpen = false;
    SetBlocking(true);
  }
}

void DoorController::Play(const engine::AudioClipRef& clip) const {
  engine::AudioSource* source = audioSource.Get();
  if (!source || !clip) return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(clip, *source);
}

void DoorController::SetBlocking(bool blocking) const {
  if (engine::NavMeshObstacle* obstacle = navMeshObstacle.Get()) obstacle->SetEnabled(blocking);
}

// --- The look that opens it -------------------------------------------------------------------

DoorOpener& DoorOpener::Attach(Character& character) {
  if (DoorOpener* opener = character.gameObject().GetComponent<DoorOpener>()) return *opener;
  return character.gameObject().AddComponent<DoorOpener>();
}

void DoorOpener::Awake() {
  Character* c = gameObject().GetComponent<Character>();
  if (!c) {
    engine::Log::Problem("DoorOpener on '" + gameObject().name + "': the object has no Character");
    return;
  }
  character = c;
  // The callback captures this object's raw pointer, so OnDestroy has to unsubscribe it. Without a
  // Character nothing is subscribed and the handle stays empty, which makes OnDestroy do nothing.
  token_ = c->OnDoRole.Subscribe([this] { LookForDoor(); });
}

void DoorOpener::OnDestroy() {
  if (Character* c = character.Get()) c->OnDoRole.Unsubscribe(token_);
}

void DoorOpener::LookForDoor() {
  const Character* c = character.Get();
  const PerspectiveCamera* eye = c ? c->perspectiveCamera.Get() : nullptr;
  // Without a character camera the ray starts from this object's own transform.
  const engine::Transform& from = eye ? eye->GetCameraTransform() : transform();
  static const int doors = engine::LayerMask::Bit(engine::Layers::Door);
  if (!engine::Physics::Raycast(from.position(), from.forward(), hit, REACH, doors)) return;
  // The collider may sit on a leaf below the door, so the controller is searched for up the
  // hierarchy.
  if (DoorController* door = hit.collider->gameObject().GetComponentInParent<DoorController>()) door->OpenDoor(hit);
}

}  // namespace hh

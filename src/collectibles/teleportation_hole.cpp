/*
 * Sends living characters that stand in a hole's entry area to the connected hole. Update runs on
 * the hole entered and calls Teleport on the other, which builds one tween sequence: a jump down,
 * Arrive, a jump out to the landing, then Finish. TeleportingObjects is shared by all holes and
 * holds a character from Teleport until Finish, which keeps a second trip from starting meanwhile.
 * Finish gives back what Teleport took away, so a change to one needs its match in the other.
 */
#include "collectibles/teleportation_hole.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("TeleportationHole", [](engine::GameObject& object, const engine::Json& fields,
                                                                   engine::LoadContext& context) {
  auto& hole = object.AddComponent<TeleportationHole>();
  content::ComponentRef<TeleportationHole>(context, object, fields, "connectedHole", hole,
                                           &TeleportationHole::connectedHole);
  content::ObjectRef(context, object, fields, "positionAfterTeleportation", hole,
                     &TeleportationHole::positionAfterTeleportation);
  content::ComponentRef<engine::BoxCollider>(context, object, fields, "portalCollider", hole,
                                             &TeleportationHole::portalCollider);
  content::ObjectRef(context, object, fields, "holeCenter", hole, &TeleportationHole::holeCenter);
  content::ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", hole,
                                             &TeleportationHole::audioSource);
});

// With no game manager this counts as not loading, so holes still work.
bool LevelIsLoading() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsLevelLoading;
}

void SetController(Character& character, bool enabled) {
  if (engine::CharacterController* capsule = character.characterController.Get()) capsule->SetEnabled(enabled);
}

// The trigger starts the jump once, while the flag holds the jumping state until Arrive clears it.
void SetJumping(Character& character, bool jumping) {
  engine::Animator* animator = character.aliveAnimator.Get();
  if (!animator) return;
  if (jumping) animator->SetTrigger("Jump");
  animator->SetBool("Jumping", jumping);
}

void PlayOn(const engine::Handle<engine::AudioSource>& source, Other sound) {
  engine::AudioSource* s = source.Get();
  SoundManager* sounds = s ? SoundManager::Instance() : nullptr;
  if (sounds) sounds->PlayFxSound(sound, *s);
}

}  // namespace

void TeleportationHole::Awake() {
  if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

bool TeleportationHole::IsTeleporting(const Character& character) {
  return std::any_of(TeleportingObjects.begin(), TeleportingObjects.end(),
                     [&](const engine::Handle<Character>& h) { return h.Get() == &character; });
}

engine::Vector3 TeleportationHole::Center() const {
  const engine::GameObject* center = holeCenter.Get();
  return center ? center->transform().position() : transform().position();
}

bool TeleportationHole::Covers(const engine::Vector3& position) const {
  const engine::BoxCollider* area = portalCollider.Get();
  if (!area) return false;
  // Only x and z decide: with the area's centre at height 1, a body at height 0 and one at height
  // 5 directly above it give the same answer.
  const engine::Bounds bounds = area->bounds();
  return bounds.Contains({position.x, bounds.center.y, position.z});
}

void TeleportationHole::Update() {
  TeleportationHole* other = connectedHole.Get();
  const LevelManager* level = LevelManager::Instance();
  if (!other || !level || LevelIsLoading()) return;
  // By index: a teleport started here changes nothing in the list.
  for (size_t i = 0; i < level->characters.size(); ++i) {
    Character* character = level->characters[i].Get();
    if (character && character->IsAlive && Covers(character->transform().position())) {
      // Runs again each frame while the character is still inside the area; the first check in
      // Teleport drops the repeats. Center() is this hole's middle, where the jump down is aimed.
      other->Teleport(*character, Center());
    }
  }
}

void TeleportationHole::Teleport(Character& teleporter, const engine::Vector3& teleportedFrom) {
  if (IsTeleporting(teleporter)) return;
  // A character destroyed during its trip never reaches Finish, so its empty handle is swept out
  // here.
  std::erase_if(TeleportingObjects, [](const engine::Handle<Character>& h) { return !h; });
  TeleportingObjects.emplace_back(&teleporter);
  const engine::GameObject* landing = positionAfterTeleportation.Get();
  // Fixed at the start and copied into the callback, so a landing object that moves during the
  // trip does not change the destination.
  const engine::Vector3 target = landing ? landing->transform().position() : Center();
  teleporter.BeginReTransform();
  // The capsule stays off until Finish, because the tweens place the body directly and take it 2.5
  // below the entered hole's centre.
  SetController(teleporter, false);
  SetJumping(teleporter, true);

  engine::Transform& body = teleporter.transform();
  const bool shrinks = !teleporter.isPlayer;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  engine::Handle<Character> who(&teleporter);
  engine::Handle<TeleportationHole> self(this);
  // Append puts a step after the last one, and Join runs a step beside it. The two jumps take 0.5
  // + 0.5 = 1 second; shrinking ends 0.1 seconds before the first jump does, and growing lasts as
  // long as the second.
  engine::Tween& trip = tweens.Sequence(body.GetInstanceId());
  const engine::Vector3 down(teleportedFrom.x, teleportedFrom.y - DROP_DEPTH, teleportedFrom.z);
  trip.Append(tweens.Jump(body, down, JUMP_HEIGHT, 1, JUMP_SECONDS));
  if (shrinks) {
    trip.Join(tweens.Scale(body, engine::Vector3(0), SHRINK_SECONDS).SetEase(engine::Ease::InCubic).OnComplete([who] {
      if (Character* c = who.Get()) c->CanDie = false;
    }));
  }
  // Sits between the jumps, so the body has moved to this hole before the jump out begins. Hole
  // and character are looked up again because either may have been destroyed since the start.
  trip.AppendCallback([self, who, target] {
    TeleportationHole* hole = self.Get();
    Character* c = who.Get();
    if (hole && c) hole->Arrive(*c, target);
  });
  trip.Append(tweens.Jump(body, target, JUMP_HEIGHT, 1, JUMP_SECONDS));
  if (shrinks) trip.Join(tweens.Scale(body, engine::Vector3(1), GROW_SECONDS).SetEase(engine::Ease::OutCubic));
  trip.OnComplete([who] {
    if (Character* c = who.Get()) Finish(*c);
  });
}

// Out of the other hole's middle, at the landing's height.
void TeleportationHole::Arrive(Character& character, const engine::Vector3& target) {
  PlayOn(audioSource, Other::TeleportIn);
  const engine::Vector3 center = Center();
  // Takes x and z from the hole and the height from the landing: a centre of (10, 0, 4) and a
  // landing at height 1 put the body at (10, 1, 4).
  character.transform().SetPosition({center.x, target.y, center.z});
  PlayOn(audioSource, Other::TeleportOut);
  if (engine::Animator* animator = character.aliveAnimator.Get()) animator->SetBool("Jumping", false);
}

// Needs no hole, so the character gets its control back even if the destination hole was destroyed
// on the way. The position is handed over while the capsule is still off, and only then is it
// switched on.
void TeleportationHole::Finish(Character& character) {
  std::erase_if(TeleportingObjects, [&](const engine::Handle<Character>& h) { return !h || h.Get() == &character; });
  character.SetPosition(character.transform().position());  // the agent follows the body
  SetController(character, true);
  character.CanDie = true;
  character.EndReTransform();
}

}  // namespace hh

/*
 * Runs a hatch whose hidden character pops up, and pays out gold and pickups when that character
 * dies. Awake takes a character from the game's pool, adds a TeaserAction to the in-game state and
 * listens for deaths; Start then places the character once the level has loaded. Jumps move only
 * the character's model, stepped from Update, while Hide puts character and model back together.
 * OnDestroy undoes all of this and returns the character to the pool.
 */
#include "presentation/taunts/teaser.h"

#include <cmath>
#include <string>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_drops.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/portal_opener.h"
#include "core/vector_ulti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene_view/particle_system.h"
#include "game/content_fields.h"
#include "game/game_manager.h"
#include "presentation/taunts/teaser_actions.h"

namespace hh {

namespace {

// A role without a character template is reported as a content error and replaced by Human, so the
// teaser is still built.
Role ReadRole(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& fields) {
  const Role role = fields::ReadRoleField(context, object, fields, "role", Role::Human);
  if (CharactersContainer::TemplateIndex(role) >= 0) return role;
  context.Error(object, "role", "names no role a character can play");
  return Role::Human;
}

engine::ComponentReaderRegistration reader("Teaser", [](engine::GameObject& object, const engine::Json& fields,
                                                        engine::LoadContext& context) {
  // The role is read before the component exists: Awake takes the character for it.
  const Role role = ReadRole(context, object, fields);
  Teaser& t = object.AddComponent<Teaser>();
  t.role = role;
  t.timeStayOnGround = context.Float(object, fields, "timeStayOnGround", t.timeStayOnGround, engine::AtLeast(0));
  t.chanceToShowUp = context.Float(object, fields, "chanceToShowUp", t.chanceToShowUp, engine::Between(0, 1));
  t.timeHide = context.Float(object, fields, "timeHide", t.timeHide, engine::AtLeast(0));
  t.timeSleep = context.Float(object, fields, "timeSleep", t.timeSleep, engine::AtLeast(0));
  t.coinAmount = context.Float(object, fields, "coinAmount", t.coinAmount, engine::AtLeast(0));
  content::ObjectRef(context, object, fields, "coinFX", t, &Teaser::coinFX);
  content::ComponentRef<PortalOpener>(context, object, fields, "portalOpener", t, &Teaser::portalOpener);
  content::ObjectRef(context, object, fields, "hidingSpot", t, &Teaser::hidingSpot);
  t.collectibleParameters = ReadCollectibleParameterList(context, object, fields, "collectibleParameters");
});

}  // namespace

// --- Creation and tear-down -------------------------------------------------------------------

void Teaser::Awake() {
  GameManager* game = GameManager::Instance();
  FSMState* inGame = game && game->GameStateController ? game->GameStateController->inGameState : nullptr;
  if (!inGame || !game->characterPool) {
    engine::Log::Warning("Teaser '" + name() + "': no game to play in; nobody pops out of this hatch");
    return;
  }
  // The action holds on to this teaser, which is why OnDestroy has to take it out of the state
  // again.
  teaserAction = std::make_shared<TeaserAction>(*inGame, *this);
  inGame->AddAction(teaserAction);
  if (Character* c = TakeCharacter()) {
    c->Renew(true);
    c->gameObject().SetActive(true);
    character = c;
  }
  // The subscription captures a handle rather than `this`, so a death reported after the teaser is
  // gone finds null and does nothing.
  engine::Handle<Teaser> self(this);
  dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character* killer) {
    if (Teaser* t = self.Get()) t->SpawnCollectibles(victim, killer);
  });
}

// A human is one of the container's spare copies; any other role comes from the role's pool.
Character* Teaser::TakeCharacter() const {
  CharactersContainer& pool = *GameManager::Instance()->characterPool;
  Character* c = role == Role::Human ? pool.GetCharacter(false) : pool.GetCharacter(role, false);
  if (!c) {
    engine::Log::Warning("Teaser '" + name() + "': no character to put under the lid");
    return nullptr;
  }
  c->SetRole(role);
  return c;
}

// Without a character, because the game or the pool had none to give, there is nothing to place.
void Teaser::Start() {
  if (character) StartCoroutine(PlaceCharacter());
}

engine::Routine Teaser::PlaceCharacter() {
  while (GameManager::Instance() && GameManager::Instance()->IsLevelLoading) co_await engine::NextFrame{};
  // Looked up only after the wait, since the character may have been destroyed while the level was
  // loading.
  Character* c = character.Get();
  if (!c) co_return;
  // Stays in force for as long as the teaser has the character; OnDestroy ends it before the
  // character goes back to the pool.
  c->BeginReTransform();
  const engine::Quaternion facing = hidingSpot ? hidingSpot->transform().rotation() : transform().rotation();
  // The extra half turn about the vertical axis makes the character face opposite to the hiding
  // spot's own forward direction.
  c->transform().SetRotation(facing * engine::Euler(0, 180, 0));
  c->SetSkin();
  Hide();
  // Nothing can kill the character while it waits under the lid.
  c->CanDie = false;
}

void Teaser::OnDestroy() {
  Character::OnDie.Unsubscribe(dieToken_);
  StopJump();
  GameManager* game = GameManager::Instance();
  // Without the game manager the whole game is shutting down and takes the character with it.
  if (!game) return;
  // Null when Awake found no game to play in. The state must drop the action before the teaser
  // goes, or it would go on stepping an action that refers to a destroyed object.
  if (teaserAction) teaserAction->GetOwner().RemoveAction(*teaserAction);
  teaserAction.reset();
  Character* c = character.Get();
  if (!c) return;
  c->EndReTransform();
  if (game->characterPool) game->characterPool->ReturnCharacter(*c);
  character.Reset();
}

// --- Placement --------------------------------------------------------------------------------

engine::Transform* Teaser::VisualRoot() const {
  // Null when the character is gone or has no living model; Jump, StepJump and Hide each check for
  // it.
  Character* c = character.Get();
  engine::GameObject* model = c ? c->aliveCharacter.Get() : nullptr;
  return model ? &model->transform() : nullptr;
}

engine::Vector3 Teaser::HidingSpotPosition() const {
  return hidingSpot ? hidingSpot->transform().position() : transform().position();
}

void Teaser::Hide() {
  // Must come before the model is moved, or the next Update would put it back on the jump's path.
  StopJump();
  Character* c = character.Get();
  if (!c) return;
  c->SetPosition(HidingSpotPosition());
  // A jump shifts the model away from its root, so moving the root alone would leave that offset
  // in place.
  if (engine::Transform* visual = VisualRoot()) visual->SetLocalPosition(engine::Vector3(0));
}

// --- The jump ---------------------------------------------------------------------------------

void Teaser::Jump(JumpLeg up, JumpLeg down, Landed landed) {
  // Without a model no jump starts and `landed` is never called. A call during a running jump
  // replaces it, starting from the height the model has reached.
  engine::Transform* model = VisualRoot();
  if (!model) return;
  jumping_ = true;
  jumpStart_ = engine::Time::time();
  jumpAbove_ = model->position();
  jumpFrom_ = jumpAbove_.y;
  up_ = up;
  down_ = down;
  landed_ = landed;
}

void Teaser::Update() {
  if (jumping_) StepJump(engine::Time::time() - jumpStart_);
}

// Works out the pose from the time since the start, not from the last frame, so frame rate does
// not alter the path. With an up leg of 0.5 s to height 3 and a down leg of 0.25 s to height 0,
// 0.6 s is 0.1 s into the descent: t is 0.4, easing from 3 towards 0. A single long frame to 0.8 s
// goes straight to the landing.
void Teaser::StepJump(float seconds) {
  engine::Transform* model = VisualRoot();
  if (!model) {
    StopJump();
    return;
  }
  const bool onTheWayUp = seconds < up_.seconds;
  const JumpLeg& leg = onTheWayUp ? up_ : down_;
  const float from = onTheWayUp ? jumpFrom_ : up_.height;
  const float into = onTheWayUp ? seconds : seconds - up_.seconds;
  // A leg of no duration counts as finished, which also avoids dividing by zero.
  const float t = leg.seconds > 0 ? engine::Clamp01(into / leg.seconds) : 1;
  model->SetPosition(engine::Vector3(jumpAbove_.x, std::lerp(from, leg.height, engine::Evaluate(leg.ease, t)),
                                     jumpAbove_.z));
  if (onTheWayUp || t < 1) return;
  // Cleared before the callback runs, so that a new jump started from `landed_` is not cancelled
  // here.
  StopJump();
  if (landed_) landed_(*this);
}

// --- Death ------------------------------------------------------------------------------------

void Teaser::SpawnCollectibles(Character& victim, Character* /*killer*/) {
  // The event reports the deaths of other characters too, so those are filtered out by identity.
  if (&victim != character.Get()) return;
  // The body falls where it was hit; a jump running on would carry it on and back under the lid.
  StopJump();
  ShowCoinFX();
  if (GameManager* game = GameManager::Instance(); game && game->profile) {
    // Rounds to the nearest whole coin, halves upwards: a coinAmount of 2.5 pays 3.
    game->GetProfile().AddGold(static_cast<int>(std::lround(coinAmount)), "Collectible");
  }
  DropPickups();
}

void Teaser::ShowCoinFX() {
  engine::GameObject* fx = coinFX.Get();
  if (!fx) return;
  fx->SetActive(true);
  if (engine::ParticleSystem* particles = fx->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// One pickup per entry, evenly round the teaser from a random start.
void Teaser::DropPickups() {
  if (collectibleParameters.empty()) return;
  const engine::Vector3 origin = transform().position();
  // Three entries give a step of 120 degrees; from a random start of 50 they aim at 50, 170 and
  // 290. The empty list has already returned, so the division is by at least one.
  const float step = 360.0f / static_cast<float>(collectibleParameters.size());
  float angle = engine::Random::Range(0.0f, 360.0f);
  for (const CollectibleParameter* kind : collectibleParameters) {
    const engine::Vector3 aim = origin + VectorUlti::GetVectorFromAngle(angle) * DROP_DISTANCE;
    engine::NavMeshHit hit;
    // An entry with no walkable point within the search radius is skipped, but the angle still
    // advances, so the others keep their spacing.
    if (engine::NavMesh::SamplePosition(aim, hit, DROP_SEARCH_RADIUS)) DropPickup(kind, hit.position);
    angle += step;
  }
}

// The pickup cannot be taken in the air: its collider waits for the landing.
void Teaser::DropPickup(const CollectibleParameter* kind, const engine::Vector3& to) {
  Collectible* item = CollectibleDrops::Drop(kind, transform().position(), to);
  engine::Collider* collider = item ? item->collider.Get() : nullptr;
  // With no pickup, or one without a collider, there is nothing to hold back.
  if (!collider) return;
  collider->SetEnabled(false);
  // The pickup may be destroyed before the delay ends, so the callback keeps a handle and checks
  // it rather than a bare pointer.
  engine::Handle<engine::Collider> landed(collider);
  item->gameObject().engine().tweens().DelayedCall(item->GetInstanceId(), CollectibleDrops::HOP_SECONDS, [landed] {
    if (engine::Collider* c = landed.Get()) c->SetEnabled(true);
  });
}

}  // namespace hh

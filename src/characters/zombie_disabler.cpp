/*
 * Kills the player on entering a trigger volume and switches an optional blocker collider between
 * layer 0 and its own layer as the game changes state. Awake attaches one handler each to the
 * prepare-start and revive states; entering such a state moves the blocker to layer 0 and leaving
 * it moves the blocker back. OnDestroy detaches both, since the states live on after the level.
 */
#include "characters/zombie_disabler.h"

#include <bit>
#include <string>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene_view/view_fields.h"
#include "game/game_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("ZombieDisabler", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  auto& zone = object.AddComponent<ZombieDisabler>();
  content::ComponentRef<engine::Collider>(context, object, fields, "blocker", zone, &ZombieDisabler::blocker);
  zone.blockerMask = engine::ReadLayerMask(context, object, fields, "blockerMask", 0);
  // A mask naming several layers still plays: the blocker takes the highest of them.
  if (fields.contains("blocker") && std::popcount(zone.blockerMask) != 1) {
    // An empty mask lands here as well, and its blocker then uses layer 0.
    engine::Log::Problem(context.file() + ": object '" + object.name +
                         "', field 'blockerMask': should name exactly one layer; the blocker uses layer " +
                         std::to_string(ZombieDisabler::LayerOfMask(zone.blockerMask)));
  }
});

void MoveBlockerTo(const engine::Handle<engine::Collider>& blocker, int layer) {
  if (engine::Collider* collider = blocker.Get()) collider->gameObject().SetLayer(layer);
}
}  // namespace

void ZombieDisabler::ObstacleHandler::OnEnter() { MoveBlockerTo(blocker, 0); }

void ZombieDisabler::ObstacleHandler::OnExit() { MoveBlockerTo(blocker, LayerOfMask(blockerMask)); }

// The highest set bit is the layer: mask 36 (binary 100100) has bit width 6, giving layer 5. Zero
// has width 0 and would give -1, hence its own case.
int ZombieDisabler::LayerOfMask(uint32_t mask) { return mask == 0 ? 0 : std::bit_width(mask) - 1; }

void ZombieDisabler::Awake() {
  if (!blocker) return;
  GameManager* game = GameManager::Instance();
  GameFSM* states = game ? game->GameStateController.get() : nullptr;
  if (!states) {
    engine::Log::Warning("ZombieDisabler '" + name() + "': no game-state machine; its blocker keeps its layer");
    return;
  }
  preStartAction = AddHandlerTo(states->prepareStartGameState);
  reviveAction = AddHandlerTo(states->reviveGameState);
}

std::shared_ptr<ZombieDisabler::ObstacleHandler> ZombieDisabler::AddHandlerTo(FSMState* state) {
  if (!state) return nullptr;
  // The handler copies the handle and the mask, so changing the component's fields after Awake
  // does not reach it.
  auto handler = std::make_shared<ObstacleHandler>(*state, blocker, blockerMask);
  state->AddAction(handler);
  return handler;
}

void ZombieDisabler::RemoveHandler(const std::shared_ptr<ObstacleHandler>& handler) {
  // RemoveAction takes a reference, so the caller's shared pointer must hold the handler until it
  // returns.
  if (handler) handler->GetOwner().RemoveAction(*handler);
}

void ZombieDisabler::OnDestroy() {
  // The game manager outlives every level, so the states the handlers sit in are still there.
  if (!GameManager::Instance()) return;
  RemoveHandler(preStartAction);
  RemoveHandler(reviveAction);
  preStartAction.reset();
  reviveAction.reset();
}

void ZombieDisabler::OnTriggerEnter(engine::Collider& other) {
  // Tag and character are looked up on the root, so a collider on a child of the player counts
  // too.
  engine::GameObject& root = other.transform().root().gameObject();
  if (!root.CompareTag("Player")) return;
  Character* character = root.GetComponent<Character>();
  if (character && character->isPlayer) character->Die(nullptr);
}

}  // namespace hh

/*
 * Turns a collectible's OnDisappear into a single OnKeyCollected on the event hub, provided the
 * key was taken and not just removed. Awake subscribes and OnDestroy unsubscribes; taken_ is set
 * once and never cleared, and both the handler and Untaken go by it.
 */
#include "collectibles/quest_key.h"

#include "collectibles/collectible.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("QuestKey", [](engine::GameObject& object, const engine::Json&,
                                                          engine::LoadContext&) { object.AddComponent<QuestKey>(); });
}  // namespace

void QuestKey::Awake() {
  Collectible* collectible = gameObject().GetComponent<Collectible>();
  // Without a Collectible nothing is subscribed, so taken_ stays false and Untaken does not count
  // the key as taken.
  if (!collectible) {
    engine::Log::Problem("QuestKey on '" + gameObject().name + "': the object has no Collectible to watch");
    return;
  }
  collectible_ = collectible;
  token_ = collectible->OnDisappear.Subscribe([this](Collectible& c) { OnDisappear(c); });
}

void QuestKey::OnDestroy() {
  if (Collectible* collectible = collectible_.Get()) collectible->OnDisappear.Unsubscribe(token_);
}

void QuestKey::OnDisappear(Collectible& collectible) {
  // Taken: the object stays where it is and only its model hides. Put away or torn down: the
  // object itself goes, its model still showing.
  const engine::GameObject& object = gameObject();
  const bool taken = object.activeInHierarchy() && !object.IsDestroyRequested() && !collectible.IsAlive();
  if (taken_ || !taken) return;
  // Set before the event goes out, so a listener that calls Untaken no longer finds this key.
  taken_ = true;
  if (EventBroker* broker = EventBroker::Instance()) broker->OnKeyCollected.Invoke(collectible);
}

void QuestKey::Untaken(const engine::Engine& engine, std::vector<engine::GameObject*>& keys) {
  std::vector<QuestKey*> all;
  engine.FindObjectsOfType(all);
  keys.clear();
  for (QuestKey* key : all) {
    // An object already marked for destruction is left out.
    if (!key->taken_ && !key->gameObject().IsDestroyRequested()) keys.push_back(&key->gameObject());
  }
}

}  // namespace hh

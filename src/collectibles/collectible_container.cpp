/*
 * Recycles collectible objects by kind. Learn builds a sample from a template and files it under
 * its kind, GetCollectible pops an item or has Make build one, and ReturnCollectible parks it and
 * pushes it back. The stacks hold handles, not owning pointers, so an entry can outlive its object
 * and has to be checked when it is read.
 */
#include "collectibles/collectible_container.h"

#include <algorithm>

#include "collectibles/collectible.h"
#include "collectibles/collectible_parameter.h"
#include "core/prefab_storage.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace hh {

CollectibleContainer::CollectibleContainer(engine::Engine& engine, std::vector<const engine::Template*> templates)
    : engine_(&engine) {
  // Order matters: when two templates make equal kinds, the first one stays the source of new
  // items and the second only adds its sample to the stack.
  for (const engine::Template* prefab : templates) {
    if (prefab) Learn(*prefab);
  }
}

CollectibleContainer::Kind* CollectibleContainer::Learn(const engine::Template& prefab) {
  Collectible* sample = Make(prefab);
  if (!sample || !sample->Parameters()) {
    engine::Log::Problem("Collectible template '" + prefab.name() + "' makes no collectible with a kind");
    if (sample) engine_->Destroy(sample->gameObject());
    return nullptr;
  }
  Kind* kind = FindKind(*sample->Parameters());
  if (!kind) {
    // Growing kinds_ can move its elements, so a Kind pointer obtained earlier must not be used
    // after this.
    kinds_.push_back({sample->Parameters(), &prefab, {}});
    kind = &kinds_.back();
  }
  kind->availableCollectible.emplace_back(sample);
  return kind;
}

const CollectibleParameter* CollectibleContainer::KindOf(const engine::Template& prefab) {
  for (const Kind& kind : kinds_) {
    if (kind.prefab == &prefab) return kind.parameter;
  }
  const Kind* learnt = Learn(prefab);
  return learnt ? learnt->parameter : nullptr;
}

namespace {
// One search serves both the const and the mutable lookup. The front() call sits inside decltype
// and is never run, so an empty list is fine.
template <class Kinds>
auto FindIn(Kinds& kinds, const CollectibleParameter& parameter) -> decltype(&kinds.front()) {
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return *k.parameter == parameter; });
  return it == kinds.end() ? nullptr : &*it;
}
}  // namespace

CollectibleContainer::Kind* CollectibleContainer::FindKind(const CollectibleParameter& parameter) {
  return FindIn(kinds_, parameter);
}

const CollectibleContainer::Kind* CollectibleContainer::FindKind(const CollectibleParameter& parameter) const {
  return FindIn(kinds_, parameter);
}

// Returns the item inactive and at the origin, so callers must place and activate it; null when
// the template has no Collectible on its object.
Collectible* CollectibleContainer::Make(const engine::Template& prefab) const {
  PrefabStorage* storage = PrefabStorage::Instance();
  engine::GameObject& object = engine_->Instantiate(prefab, engine::Vector3(0), engine::IdentityRotation(),
                                                    storage ? &storage->transform() : nullptr);
  Collectible* collectible = object.GetComponent<Collectible>();
  object.SetActive(false);
  return collectible;
}

// Takes the item put away last. Only the object's active flag is set here: the model and collider
// may still be off from the last pickup until Respawn is called.
Collectible* CollectibleContainer::GetCollectible(const CollectibleParameter& parameter, bool isActive) {
  Kind* kind = FindKind(parameter);
  if (!kind || !kind->prefab) {
    engine::Log::Problem("No collectible template makes the kind '" + parameter.name + "'");
    return nullptr;
  }
  Collectible* collectible = nullptr;
  while (!collectible && !kind->availableCollectible.empty()) {  // one destroyed meanwhile is dropped
    collectible = kind->availableCollectible.back().Get();
    kind->availableCollectible.pop_back();
  }
  if (!collectible) collectible = Make(*kind->prefab);
  if (!collectible) return nullptr;
  collectible->gameObject().SetActive(isActive);
  return collectible;
}

void CollectibleContainer::Park(Collectible& collectible) const {
  collectible.gameObject().SetActive(false);
  if (PrefabStorage* storage = PrefabStorage::Instance()) collectible.transform().SetParent(&storage->transform(), true);
}

void CollectibleContainer::ReturnCollectible(Collectible& collectible) {
  const CollectibleParameter* parameter = collectible.Parameters();
  Kind* kind = parameter ? FindKind(*parameter) : nullptr;
  Park(collectible);
  // An item whose kind is unknown has still been deactivated by Park, but it joins no stack and
  // will not be handed out again.
  if (!kind) return;
  auto& stack = kind->availableCollectible;
  // Checked after Park on purpose. Deactivating the item raises OnDisappear, and a listener may
  // return the same item from inside that call. Tested earlier, the item would be stacked twice
  // and later given to two users at once.
  const bool queued = std::any_of(stack.begin(), stack.end(), [&](const auto& h) { return h.Get() == &collectible; });
  if (!queued) stack.emplace_back(&collectible);
}

// Counts live handles rather than the stack's size: three entries with one destroyed give 2.
int CollectibleContainer::AvailableCount(const CollectibleParameter& parameter) const {
  const Kind* kind = FindKind(parameter);
  if (!kind) return 0;
  return static_cast<int>(std::count_if(kind->availableCollectible.begin(), kind->availableCollectible.end(),
                                        [](const auto& h) { return static_cast<bool>(h); }));
}

}  // namespace hh

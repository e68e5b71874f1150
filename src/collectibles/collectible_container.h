#pragma once
// The pool of collectibles, one stack of put-away collectibles per kind (kinds compared by
// value, so two assets that describe the same kind share a stack). A kind with nothing put away
// is made from the first template whose collectible is of that kind; the templates are looked
// at once, when the container is made, by building one collectible of each, which then waits in
// the pool. Everything the pool makes hangs under PrefabStorage.

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Engine;
class Template;
}  // namespace engine

namespace hh {

class Collectible;
class CollectibleParameter;

class CollectibleContainer {
 public:
  CollectibleContainer(engine::Engine& engine, std::vector<const engine::Template*> templates);

  // A collectible of `parameter`'s kind, active or not; null (with an error naming the kind)
  // when no template makes that kind.
  Collectible* GetCollectible(const CollectibleParameter& parameter, bool isActive);
  // The kind `prefab` makes (the pool learns it when it did not know the template yet); null
  // when it makes no collectible with a kind.
  const CollectibleParameter* KindOf(const engine::Template& prefab);
  // Puts `collectible` away (inactive, on its kind's stack) unless it is there already.
  void ReturnCollectible(Collectible& collectible);

  // Put-away collectibles of the kind (tests, the benchmark).
  int AvailableCount(const CollectibleParameter& parameter) const;

 private:
  struct Kind {
    const CollectibleParameter* parameter;
    const engine::Template* prefab;  // null: no template makes it
    std::vector<engine::Handle<Collectible>> availableCollectible;
  };
  Kind* FindKind(const CollectibleParameter& parameter);
  const Kind* FindKind(const CollectibleParameter& parameter) const;
  Collectible* Make(const engine::Template& prefab) const;
  // Learns the kind of `prefab` from a sample, which waits in the pool; null when it has none.
  Kind* Learn(const engine::Template& prefab);
  void Park(Collectible& collectible) const;

  engine::Engine* engine_;
  std::vector<Kind> kinds_;
};

}  // namespace hh

#pragma once
// What a character has collected. Every pickup of a resource becomes a processor on the stack of
// that resource (resources equal in type, amount and stack limit share a stack, newest on top);
// other code reads the total of a type, and expiry is noticed then, lazily: an expired top is
// dropped by the read. Each frame the character's behaviour asks its collector to pick up the
// nearest collectible within reach: one sphere overlap into a buffer shared by every collector,
// with nothing allocated.

#include <array>
#include <memory>
#include <vector>

#include "collectibles/collectible_resource.h"
#include "core/types.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
}

namespace hh {

class Character;
class Collectible;
class CollectibleResourceProcessor;

class Collector {
 public:
  static constexpr int RESULT_BUFFER_SIZE = 10;
  static constexpr float PLAYER_REACH = 1.5f;
  static constexpr float COMPUTER_REACH = 1;

  using Processors = std::vector<std::unique_ptr<CollectibleResourceProcessor>>;

  explicit Collector(Character& character);
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  // Picks up the nearest collectible within reach (only while a level is on).
  void Collect();
  Collectible* FindNearestCollectible(const engine::Vector3& position) const;
  // The pick-up radius: the capsule's radius, more for a tall eye, plus the side's margin.
  float Reach() const;

  // Adds one pickup of `resource`; false when its full stack refuses it.
  bool AddResource(const CollectibleResource& resource);
  // A permanent resource with no stack limit (set-ups and tests that only need a total).
  bool AddResource(CollectibleType type, float amount) { return AddResource({type, amount, -1, 0}); }
  // The current total of `type` (0 when none is held); drops the expired tops it meets.
  float GetResource(CollectibleType type);
  // Clears and drops every processor of `resource`; false when it was never held.
  bool RemoveResource(const CollectibleResource& resource);
  bool RemoveResource(CollectibleType type);
  // Removes everything and forgets every stack.
  void Reset();
  // The stack of `resource`, made empty when there is none yet.
  Processors& GetProcessors(const CollectibleResource& resource);
  bool IsFullStack(const CollectibleResource& resource);

  Character* character() const;

 private:
  struct Stack {
    CollectibleResource resource;
    Processors processors;
  };
  Stack* FindStack(const CollectibleResource& resource);
  // Makes room on a full stack for `resource` if the rules allow; false when it is refused.
  bool MakeRoom(Stack& stack, const CollectibleResource& resource);
  static void ClearAll(Processors& processors);

  engine::Handle<Character> character_;
  std::vector<Stack> stacks_;  // in the order first collected: every walk is the same
  static inline std::array<engine::Collider*, RESULT_BUFFER_SIZE> results_{};
};

}  // namespace hh

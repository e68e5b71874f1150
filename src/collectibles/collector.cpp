/*
 * Finds the nearest pickup for a character and keeps what it gives as stacks of processors.
 * Collect queries the physics world, then passes each resource of the pickup to AddResource, which
 * finds or makes the stack, makes room on it and pushes a new processor. GetResource totals a type
 * and drops expired tops on the way. Clearing or building a processor can call back into the
 * collector and grow stacks_, so references into that vector must not be held across such calls.
 */
#include "collectibles/collector.h"

#include <algorithm>
#include <span>

#include "characters/character.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/resource_processors.h"
#include "controls/perspective_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/level_manager.h"

namespace hh {

namespace {
// Stands in for the capsule's radius when the character has no controller.
constexpr float DEFAULT_RADIUS = 0.5f;
constexpr float EYE_HEIGHT_PER_RADIUS_STEP = 3;
}  // namespace

Collector::Collector(Character& character) : character_(&character) {}

// The character is going away with its collector: its processors must not reach back into it
// while they are taken down.
Collector::~Collector() {
  character_.Reset();
  stacks_.clear();
}

Character* Collector::character() const { return character_.Get(); }

// --- Picking up ---------------------------------------------------------------------------------

float Collector::Reach() const {
  // The eye height enlarges the radius only above 3: radius 0.5 with the eye at 1.5 gives 0.5 plus
  // the margin, 2 for a player, while an eye at 6 doubles it to 1, giving 2.5.
  const Character* c = character_.Get();
  if (!c) return 0;
  const engine::CharacterController* capsule = c->characterController.Get();
  const PerspectiveCamera* eye = c->perspectiveCamera.Get();
  const float eyeHeight = eye ? eye->transform().localPosition().y : 0;
  const float radius = capsule ? capsule->radius() : DEFAULT_RADIUS;
  return radius * std::max(eyeHeight / EYE_HEIGHT_PER_RADIUS_STEP, 1.0f) + (c->isPlayer ? PLAYER_REACH : COMPUTER_REACH);
}

Collectible* Collector::FindNearestCollectible(const engine::Vector3& position) const {
  // The shared buffer is overwritten by the next query from any collector, so the result is used
  // up here and not kept.
  const int found = engine::Physics::OverlapSphereNonAlloc(position, Reach(), std::span(results_),
                                                           1 << engine::Layers::Collectibles,
                                                           engine::QueryTriggerInteraction::Collide);
  Collectible* nearest = nullptr;
  float best = 0;
  for (int i = 0; i < found; ++i) {
    engine::Collider* collider = results_[static_cast<size_t>(i)];
    // The collider may sit on a child object of the collectible.
    Collectible* collectible = collider->gameObject().GetComponentInParent<Collectible>();
    if (!collectible) continue;
    // Squared distances order the same way and spare the root. They are measured to the collider's
    // object, not to the collectible's.
    const float distance = engine::SqrMagnitude(collider->transform().position() - position);
    if (nearest && distance >= best) continue;  // ties keep the earlier one
    nearest = collectible;
    best = distance;
  }
  return nearest;
}

void Collector::Collect() {
  Character* c = character_.Get();
  if (!c || !LevelManager::Instance()) return;
  Collectible* collectible = FindNearestCollectible(c->transform().position());
  if (!collectible || !collectible->IsAlive()) return;
  const CollectibleParameter* kind = collectible->Parameters();
  // Only the nearest pickup is considered: a computer character beside a player-only item does not
  // go on to the next one.
  if (kind && kind->isOnlyPlayer && !c->isPlayer) return;
  if (kind) {
    // The result is ignored, so a pickup counts as collected even when a full stack refuses its
    // resource.
    for (const CollectibleResource& resource : kind->containedResourses) AddResource(resource);
  }
  collectible->GetCollected(this);
}

// --- Stacks ---------------------------------------------------------------------------------

Collector::Stack* Collector::FindStack(const CollectibleResource& resource) {
  // The pointer returned holds only until a stack is added or the list is cleared.
  for (Stack& stack : stacks_) {
    if (stack.resource == resource) return &stack;
  }
  return nullptr;
}

Collector::Processors& Collector::GetProcessors(const CollectibleResource& resource) {
  if (Stack* stack = FindStack(resource)) return stack->processors;
  stacks_.push_back({resource, {}});
  return stacks_.back().processors;
}

bool Collector::IsFullStack(const CollectibleResource& resource) {
  const Stack* stack = FindStack(resource);
  const int held = stack ? static_cast<int>(stack->processors.size()) : 0;
  // A limit of 0 means never full; with a limit of 3, the third processor fills the stack.
  return resource.maxStack > 0 && held >= resource.maxStack;
}

// A full stack gives way only to a pickup that lasts longer than its newest one; an expired top
// simply goes (its effect has run out by itself).
bool Collector::MakeRoom(Stack& stack, const CollectibleResource& resource) {
  if (!IsFullStack(resource)) return true;
  // For timed pickups the end times decide: with a top ending at 30 and the time now 20, a pickup
  // of 8 seconds would end at 28 and is refused, while one of 12 would end at 32 and replaces the
  // top.
  CollectibleResourceProcessor& top = *stack.processors.back();
  if (top.IsAvailable()) {
    const float now = engine::Time::time();
    const bool permanent = top.resource().effectiveTime < 0;
    if (permanent || top.EndTime() > now + resource.effectiveTime) return false;
    top.Clear();
  }
  stack.processors.pop_back();
  return !IsFullStack(resource);
}

bool Collector::AddResource(const CollectibleResource& resource) {
  // Without this the dereference on the next line could meet a null pointer.
  GetProcessors(resource);  // the stack exists from here on
  if (!MakeRoom(*FindStack(resource), resource)) return false;
  std::unique_ptr<CollectibleResourceProcessor> processor = GetProcessor(resource, *this);
  // The constructor may have added or removed other stacks: look this one up again.
  GetProcessors(resource).push_back(std::move(processor));
  return true;
}

float Collector::GetResource(CollectibleType type) {
  float total = 0;
  // Indexing: clearing an expired processor may add a stack (a stealth box's hearing shield).
  for (size_t i = 0; i < stacks_.size(); ++i) {
    if (stacks_[i].resource.collectibleType != type) continue;
    while (!stacks_[i].processors.empty() && !stacks_[i].processors.back()->IsAvailable()) {
      // Taken off the stack before Clear, so a read made from inside Clear no longer counts it.
      // The stack is indexed afresh each time, as Clear may have moved the vector's contents.
      std::unique_ptr<CollectibleResourceProcessor> expired = std::move(stacks_[i].processors.back());
      stacks_[i].processors.pop_back();
      expired->Clear();
    }
    // Each live processor counts the full amount: three on a stack of amount 2 add 6.
    total += stacks_[i].resource.amount * static_cast<float>(stacks_[i].processors.size());
  }
  return total;
}

void Collector::ClearAll(Processors& processors) {
  // Popped before clearing: a clear that reaches back into the collector finds it gone.
  while (!processors.empty()) {
    std::unique_ptr<CollectibleResourceProcessor> top = std::move(processors.back());
    processors.pop_back();
    top->Clear();
  }
}

bool Collector::RemoveResource(const CollectibleResource& resource) {
  Stack* stack = FindStack(resource);
  if (!stack) return false;
  // Moved to a local first: Clear may add a stack and leave this pointer dangling, so the stack is
  // not touched after this. It stays in the list, empty.
  Processors taken = std::move(stack->processors);
  stack->processors.clear();
  ClearAll(taken);
  return true;
}

bool Collector::RemoveResource(CollectibleType type) {
  for (size_t i = 0; i < stacks_.size(); ++i) {
    if (stacks_[i].resource.collectibleType == type) RemoveResource(stacks_[i].resource);
  }
  return true;
}

void Collector::Reset() {
  // Each processor is cleared before the stacks are forgotten. The size is read again at each
  // step, so stacks added meanwhile are visited too.
  for (size_t i = 0; i < stacks_.size(); ++i) RemoveResource(stacks_[i].resource);
  stacks_.clear();
}

}  // namespace hh

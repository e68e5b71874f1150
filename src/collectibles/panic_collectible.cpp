/*
 * Moves a pickup over the navigation mesh, away from the nearest living character that comes too
 * close and otherwise at random, until it is collected. OnUpdate asks WantsNewDestination, then
 * PickDestination either flees or wanders and restarts the timer. Everything is steered through
 * the agent that MakeAgent finds or adds on the character object; GetCollected switches it off and
 * Respawn switches it on again. Awake must fill offsets_ before RunningDirection can use them.
 */
#include "collectibles/panic_collectible.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "collectibles/collector.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "services/analytics.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("PanicCollectible", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& panic = object.AddComponent<PanicCollectible>();
  ReadCollectibleFields(panic, object, fields, context);
  content::ObjectRef(context, object, fields, "character", panic, &PanicCollectible::character);
  panic.changeDestinationTime =
      context.Float(object, fields, "changeDestinationTime", panic.changeDestinationTime, engine::AtLeast(0));
});

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

void PanicCollectible::Awake() {
  offsets_[0] = 0;
  offsets_[1] = 0;
  // Degree d goes to index 2d and -d to 2d + 1, so the array reads 0, 0, 1, -1, 2, -2 and so on.
  // Its size must therefore be at least 2 * WIDEST_OFFSET + 2.
  for (int degrees = 1; degrees <= WIDEST_OFFSET; ++degrees) {
    offsets_[static_cast<size_t>(2 * degrees)] = degrees;
    offsets_[static_cast<size_t>(2 * degrees + 1)] = -degrees;
  }
}

void PanicCollectible::Start() { MakeAgent(); }

void PanicCollectible::MakeAgent() {
  engine::GameObject* body = character.Get();
  // Does nothing once an agent is held, so Start and Respawn can both call it in either order.
  if (agent || !body) return;
  engine::NavMeshAgent* own = body->GetComponent<engine::NavMeshAgent>();
  agent = own ? own : &body->AddComponent<engine::NavMeshAgent>();
}

void PanicCollectible::GetCollected(Collector* collector) {
  Collectible::GetCollected(collector);
  if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  // A null collector is tolerated from here on; only a player's pickup is logged, as level 1 when
  // there is no GameManager.
  const Character* taker = collector ? collector->character() : nullptr;
  if (!taker || !taker->isPlayer) return;
  const GameManager* game = GameManager::Instance();
  const int level = game ? game->dataLevel.displayLevel : 1;
  Analytics::LogLevelCollectRainBowTheFirst(level);
  Analytics::LogLevelCollectRainBowTheSecond(level);
}

void PanicCollectible::Respawn() {
  Collectible::Respawn();
  MakeAgent();
  engine::NavMeshAgent* a = agent.Get();
  if (!a) return;
  // The agent is enabled before Warp, which is given the position its object has now.
  a->SetEnabled(true);
  a->Warp(a->transform().position());
}

void PanicCollectible::OnUpdate() {
  if (!IsAlive() || !agent || !WantsNewDestination()) return;
  PickDestination();
}

// A path that leads nowhere asks for a new destination at once; a complete one is walked (a new
// one every frame would leave a wanderer shuffling on the spot).
bool PanicCollectible::WantsNewDestination() const {
  // Dereferenced without a check: OnUpdate tests agent before calling this.
  const engine::NavMeshAgent& a = *agent.Get();
  // A changeDestinationTime of 0 makes the first test true every frame, so a new destination is
  // then picked each time.
  return engine::Time::time() - lastDestinationTime >= changeDestinationTime ||
         a.remainingDistance() <= a.stoppingDistance || a.pathStatus() == engine::NavMeshPathStatus::PathInvalid;
}

void PanicCollectible::PickDestination() {
  if (const Character* threat = NearestThreat()) {
    FleeFrom(*threat);
  } else {
    Wander();
  }
  lastDestinationTime = engine::Time::time();
}

const Character* PanicCollectible::NearestThreat() const {
  const LevelManager* level = LevelManager::Instance();
  if (!level) return nullptr;
  const engine::Vector3 at = transform().position();
  const Character* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& handle : level->characters) {
    const Character* c = handle.Get();
    if (!c || !c->IsAlive) continue;
    const float reduction = c->collector ? c->collector->GetResource(CollectibleType::ReduceDetectRange) : 0;
    // A reduction as large as SCARE_RADIUS or larger gives radius 0, and since no distance is
    // below 0 that character never scares the pickup.
    const float radius = std::max(SCARE_RADIUS - reduction, 0.0f);
    const float distance = engine::Distance(c->transform().position(), at);
    if (distance < radius && distance < best) {
      best = distance;
      nearest = c;
    }
  }
  return nearest;
}

// A sample that finds no mesh sends the pickup nowhere rather than to the origin.
void PanicCollectible::FleeFrom(const Character& threat) {
  // The direction is zero when no way is clear or the threat stands on the same spot. The sample
  // is then taken around the pickup's own position.
  const engine::Vector3 away = RunningDirection(threat.transform().position());
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(transform().position() + away * FLIGHT_STEP, hit, FLIGHT_STEP)) {
    agent->SetDestination(hit.position);
  }
}

void PanicCollectible::Wander() {
  const LevelManager* level = LevelManager::Instance();
  // Half the map, but at least MIN_WANDER_REACH, which also serves when there is no LevelManager.
  const float reach = std::max(level ? level->mapSize / 2 : 0.0f, MIN_WANDER_REACH);
  const float d = engine::Random::Range(MIN_WANDER, reach);
  // The point falls anywhere inside a circle of radius d, so it can be nearer than MIN_WANDER. The
  // same d limits the search for mesh around it.
  const engine::Vector2 inCircle = engine::Random::insideUnitCircle() * d;
  const engine::Vector3 at = transform().position();
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(at + engine::Vector3(inCircle.x, 0, inCircle.y), hit, d)) {
    agent->SetDestination(hit.position);
  }
}

engine::Vector3 PanicCollectible::RunningDirection(const engine::Vector3& threat) {
  const engine::Vector3 straight = Flat(transform().position() - threat);
  // Closer than 0.0001 on the ground plane there is no usable direction, and normalizing would
  // divide by almost nothing.
  if (engine::SqrMagnitude(straight) < 1e-8f) return engine::Vector3(0);
  const engine::Vector3 away = engine::Normalized(straight);
  // Shuffles in place, swapping each entry with one at index 0 to i. The array keeps the same
  // values, so it never needs refilling.
  for (size_t i = offsets_.size() - 1; i > 0; --i) {
    std::swap(offsets_[i], offsets_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1))]);
  }
  // The first clear angle wins, so the shuffle makes the flight path vary within WIDEST_OFFSET
  // degrees either side of straight away. The fallback angles below are tried in fixed order, only
  // after all of these are blocked.
  for (int offset : offsets_) {
    const engine::Vector3 direction = engine::AngleAxis(static_cast<float>(offset), engine::kUp) * away;
    if (IsClear(direction)) return direction;
  }
  for (int offset : FALLBACK_OFFSETS) {
    const engine::Vector3 direction = engine::AngleAxis(static_cast<float>(offset), engine::kUp) * away;
    if (IsClear(direction)) return direction;
  }
  return engine::Vector3(0);
}

bool PanicCollectible::IsClear(const engine::Vector3& direction) const {
  const engine::Vector3 from = transform().position();
  engine::NavMeshHit hit;
  // The mesh ray returns true when an edge stops it, hence the negation.
  return !engine::NavMesh::Raycast(from, from + direction * CLEAR_RAY, hit);
}

}  // namespace hh

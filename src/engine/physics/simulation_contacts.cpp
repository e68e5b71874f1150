// The contacts of a step, told to the components of what touches: collision and trigger enter,
// trigger exit.

#include <algorithm>
#include <iterator>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation_parts.h"

namespace engine {
namespace {

// Calls `hook` on every enabled component of the collider's object, and of its Rigidbody's
// object when that is another one. Handles first: a hook may remove components. `targets` is
// scratch space kept by the caller (a hook may start another round, which appends after ours).
template <class Hook>
void TellComponents(Collider& collider, std::vector<Handle<Component>>& targets, Hook hook) {
  // Marks where this round starts. A hook that starts another round appends behind these entries
  // and its resize cuts back to its own start: with three targets here, the inner round begins at
  // 3 and leaves 3. The loop below uses indices because such an append may reallocate the vector.
  const size_t first = targets.size();
  for (const auto& c : collider.gameObject().components()) targets.emplace_back(c.get());
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
    for (const auto& c : body->gameObject().components()) targets.emplace_back(c.get());
  }
  for (size_t i = first; i < targets.size(); ++i) {
    // Resolved again just before each call, so a component that an earlier hook destroyed or
    // disabled is skipped.
    if (Component* c = targets[i].Get(); c && c->isActiveAndEnabled()) hook(*c);
  }
  targets.resize(first);
}

}  // namespace

// Reduces Bullet's manifolds to one sorted entry per collider pair, then compares that list with
// the previous step's to find which pairs began and which ended.
void Simulation::ReportContacts() {
  std::vector<ContactPair>& now = contactsScratch_;
  now.clear();
  btDispatcher& dispatcher = parts_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const SimObject* objectA = ObjectOf(m->getBody0());
    const SimObject* objectB = ObjectOf(m->getBody1());
    const bool trigger = objectA->trigger || objectB->trigger;
    // Triggers need real contact or overlap, while solid shapes count as touching across a gap of
    // up to kTouching. A manifold can outlive contact, so its mere existence proves nothing.
    const float threshold = trigger ? 0.0f : kTouching;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() > threshold) continue;
      Collider* a = ColliderOfPart(objectA, point.m_index0, bodies_);
      Collider* b = ColliderOfPart(objectB, point.m_index1, bodies_);
      if (!a || !b || a == b) continue;
      ContactPair pair;
      pair.trigger = trigger;
      pair.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      pair.normalOnB = FromBt(point.m_normalWorldOnB);
      pair.a = a->GetInstanceId();
      pair.b = b->GetInstanceId();
      pair.colliderA = Handle<Collider>(a);
      pair.colliderB = Handle<Collider>(b);
      // Bullet may give the two objects in either order, so the smaller id goes first and a pair
      // keeps the same key from step to step. Ids 7 and 3 become a = 3, b = 7, and the normal
      // flips so that it still points from B towards A.
      if (std::make_tuple(pair.b.index, pair.b.generation) < std::make_tuple(pair.a.index, pair.a.generation)) {
        std::swap(pair.a, pair.b);
        std::swap(pair.colliderA, pair.colliderB);
        pair.normalOnB = -pair.normalOnB;
      }
      pair.order = static_cast<int>(now.size());
      now.push_back(pair);
      break;  // one touching point names the pair
    }
  }
  // By pair, then by manifold order, so the first manifold of a pair names it (no sort buffer).
  std::sort(now.begin(), now.end(), [](const ContactPair& x, const ContactPair& y) {
    return x < y || (!(y < x) && x.order < y.order);
  });
  now.erase(std::unique(now.begin(), now.end(), [](const ContactPair& x, const ContactPair& y) { return x.SamePair(y); }),
            now.end());

  std::vector<ContactPair>& entered = enteredScratch_;
  std::vector<ContactPair>& exited = exitedScratch_;
  entered.clear();
  exited.clear();
  // Both lists must be sorted by the pair key, which touching_ is because it was an earlier step's
  // `now`. With P and Q before and Q and R now, R has entered and P has exited.
  std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(entered));
  std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(), std::back_inserter(exited));
  // Swapped before any hook runs, so touching_ already describes this step; `now` keeps the old
  // list's storage for reuse.
  touching_.swap(now);
  std::vector<Handle<Component>>& targets = hookTargets_;

  for (const ContactPair& pair : entered) {
    Collider* a = pair.colliderA.Get();
    Collider* b = pair.colliderB.Get();
    if (!a || !b) continue;
    if (pair.trigger) {
      TellComponents(*a, targets, [&](Component& c) { if (Collider* other = pair.colliderB.Get()) c.OnTriggerEnter(*other); });
      TellComponents(*b, targets, [&](Component& c) { if (Collider* other = pair.colliderA.Get()) c.OnTriggerEnter(*other); });
      continue;
    }
    const Rigidbody* bodyA = a->attachedRigidbody();
    const Rigidbody* bodyB = b->attachedRigidbody();
    const Vector3 va = bodyA ? bodyA->velocity() : Vector3(0);
    const Vector3 vb = bodyB ? bodyB->velocity() : Vector3(0);
    // Each side gets the normal pointing towards itself and its own velocity relative to the
    // other. With va = 3 and vb = -1 along an axis, A is told 4 and B -4.
    const Collision toA{b, pair.point, pair.normalOnB, va - vb};
    const Collision toB{a, pair.point, -pair.normalOnB, vb - va};
    TellComponents(*a, targets, [&](Component& c) { c.OnCollisionEnter(toA); });
    if (pair.colliderB.Get()) TellComponents(*b, targets, [&](Component& c) { c.OnCollisionEnter(toB); });
  }
  for (const ContactPair& pair : exited) {
    // Solid pairs end silently, but leaving touching_ lets their next contact count as an enter
    // again.
    if (!pair.trigger) continue;
    Collider* a = pair.colliderA.Get();
    Collider* b = pair.colliderB.Get();
    if (!a || !b) continue;
    TellComponents(*a, targets, [&](Component& c) { if (Collider* other = pair.colliderB.Get()) c.OnTriggerExit(*other); });
    TellComponents(*b, targets, [&](Component& c) { if (Collider* other = pair.colliderA.Get()) c.OnTriggerExit(*other); });
  }
}

}  // namespace engine

/*
 * Drives spawned objects through their whole cycle: cloned from a template, parked inactive under
 * the storage object, handed out again, or destroyed. SimplePool is reached through static calls
 * and finds its parent object through the scene's PrefabStorage, so PoolScene sets one up before
 * the first spawn. Destruction takes effect only when the engine steps, which is why those cases
 * call Step before looking at handles. The later cases cover ObjectPooling, a plain
 * last-in-first-out stack, and PrefabStorage itself: which instance wins, random draws from its
 * effect list, and filling its fields from JSON.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/object_pooling.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace hh;
using engine::GameObject;
using engine::Vector3;

namespace {

// Counts its enables, which lets a test tell an object that was switched off and on again from one
// that merely stayed active.
struct Spark : engine::Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// A scene with the storage every pooled object hangs under, and one effect template.
struct PoolScene {
  // Must stay the first member: the two initialisers below call into the engine, and members are
  // built in declaration order and torn down in reverse.
  engine::Engine engine;
  PrefabStorage& storage = engine.CreateGameObject("PrefabStorage").AddComponent<PrefabStorage>();
  const engine::Template& spark =
      engine.templates().Register("Spark", [](GameObject& root) { root.AddComponent<Spark>(); });
};

TEST(SimplePool, SpawnClonesUnderTheStorageWithAPoolMemberAtThePose) {
  PoolScene s;
  const engine::Quaternion turned = engine::Euler(0, 90, 0);
  GameObject* spawned = SimplePool::Spawn(&s.spark, Vector3(1, 2, 3), turned);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform().parent(), &s.storage.transform());
  EXPECT_NE(spawned->GetComponent<SimplePool::PoolMember>(), nullptr);
  EXPECT_NE(spawned->GetComponent<Spark>(), nullptr);
  EXPECT_FLOAT_EQ(spawned->transform().position().y, 2.0f);
  // Compared as an angle with a small tolerance, because the rotation may pick up rounding on its
  // way through the parent's transform.
  EXPECT_LT(engine::AngleBetween(spawned->transform().rotation(), turned), 0.1f);
  EXPECT_TRUE(spawned->activeSelf());
}

TEST(SimplePool, DespawnedObjectIsReusedAtTheNewPoseAndReactivated) {
  PoolScene s;
  GameObject* first = SimplePool::Spawn(&s.spark, Vector3(1, 0, 0), engine::IdentityRotation());
  SimplePool::Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  GameObject* again = SimplePool::Spawn(&s.spark, Vector3(5, 0, 0), engine::IdentityRotation());
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_FLOAT_EQ(again->transform().position().x, 5.0f);
  // One enable comes from the first spawn and one from the reuse. A count of 1 would mean the
  // object was handed out again without being reactivated.
  EXPECT_EQ(again->GetComponent<Spark>()->enables, 2);
}

TEST(SimplePool, DespawningTwiceQueuesTheObjectOnce) {
  PoolScene s;
  GameObject* object = SimplePool::Spawn(&s.spark);
  SimplePool::Despawn(object);
  SimplePool::Despawn(object);
  GameObject* a = SimplePool::Spawn(&s.spark);
  // The queue held the object once, so this second spawn has to make a clone. Had both despawns
  // queued it, a and b would be the same object with two users.
  GameObject* b = SimplePool::Spawn(&s.spark);
  EXPECT_EQ(a, object);
  EXPECT_NE(b, object);
}

TEST(SimplePool, ObjectDestroyedWhileQueuedIsSkippedForAFreshClone) {
  PoolScene s;
  GameObject* object = SimplePool::Spawn(&s.spark);
  SimplePool::Despawn(object);
  // The raw pointer dangles once the object is gone, so the handle is what shows the destruction.
  // For the same reason the fresh clone is not compared with the old address, which the allocator
  // may give out again.
  engine::Handle<GameObject> queued(object);
  s.engine.Destroy(*object);
  // Destroy only marks the object. The step removes it, leaving a dead entry in the pool for the
  // next spawn to pass over.
  s.engine.Step(1 / 60.0f);
  ASSERT_FALSE(queued);
  GameObject* fresh = SimplePool::Spawn(&s.spark);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_NE(fresh->GetComponent<SimplePool::PoolMember>(), nullptr);
}

TEST(SimplePool, DespawnOfAnObjectNoPoolMadeDestroysIt) {
  PoolScene s;
  engine::Handle<GameObject> stray(s.engine.CreateGameObject("Stray"));
  SimplePool::Despawn(stray.Get());
  // Despawning null has to be harmless; the test only needs the call to return.
  SimplePool::Despawn(nullptr);
  // The stray has no pool to return to, so it is marked at once but stays alive until the step
  // below.
  EXPECT_TRUE(stray->IsDestroyRequested());
  s.engine.Step(1 / 60.0f);
  EXPECT_FALSE(stray);
}

TEST(SimplePool, DespawnMovesTheObjectBackUnderTheStorageKeepingItsWorldPosition) {
  PoolScene s;
  GameObject& holder = s.engine.CreateGameObject("Hand");
  holder.transform().SetPosition(Vector3(10, 0, 0));
  // Under the hand at x 10 this object's local offset is 1. A despawn that carried the local
  // offset over, rather than the world position, would leave it at x 1 under a storage at the
  // origin.
  GameObject* object = SimplePool::Spawn(&s.spark, Vector3(11, 0, 0), engine::IdentityRotation());
  object->transform().SetParent(&holder.transform());
  SimplePool::Despawn(object);
  EXPECT_EQ(object->transform().parent(), &s.storage.transform());
  EXPECT_FLOAT_EQ(object->transform().position().x, 11.0f);
}

TEST(SimplePool, SpawnInactiveAndTypedSpawn) {
  PoolScene s;
  // The false asks for an object that is left inactive. It still counts as handed out, so the
  // typed spawn below must not return it again.
  GameObject* hidden = SimplePool::Spawn(&s.spark, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  Spark* typed = SimplePool::Spawn<Spark>(&s.spark, Vector3(0), engine::IdentityRotation());
  ASSERT_NE(typed, nullptr);
  EXPECT_NE(&typed->gameObject(), hidden);
  // Opened just before the failing call, so that the message about the missing template is caught
  // here.
  engine::LogCapture log;
  EXPECT_EQ(SimplePool::Spawn(nullptr), nullptr);
  EXPECT_TRUE(log.Contains("spawn of a missing template"));
  // This overload takes the template by reference and returns a reference, leaving the caller no
  // null to check.
  GameObject& byReference = SimplePool::Spawn(s.spark, Vector3(0, 4, 0), engine::IdentityRotation());
  EXPECT_FLOAT_EQ(byReference.transform().position().y, 4.0f);
}

TEST(SimplePool, PreloadedObjectsWaitInThePoolInOrder) {
  PoolScene s;
  // Preloading makes the clones ahead of need and returns them in the order made, which is also
  // the order the spawns below must follow: first in, first out.
  const std::vector<GameObject*> made = SimplePool::Preload(&s.spark, 3);
  ASSERT_EQ(made.size(), 3u);
  for (GameObject* o : made) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().parent(), &s.storage.transform());
  }
  EXPECT_EQ(SimplePool::Spawn(&s.spark), made[0]);
  EXPECT_EQ(SimplePool::Spawn(&s.spark), made[1]);
  EXPECT_EQ(SimplePool::Spawn(&s.spark), made[2]);
  // The three preloaded objects are all in use by now, so the pool has to grow by a new clone.
  GameObject* fourth = SimplePool::Spawn(&s.spark);
  EXPECT_TRUE(fourth != made[0] && fourth != made[1] && fourth != made[2]);
}

TEST(ObjectPooling, StackHandsBackTheLastStoredAndNullWhenEmpty) {
  ObjectPooling<std::shared_ptr<int>> pool(4);
  EXPECT_EQ(pool.New(), nullptr);
  EXPECT_FALSE(pool.IsStackPoolNull());
  pool.Store(std::make_shared<int>(1));
  pool.Store(std::make_shared<int>(2));
  EXPECT_TRUE(pool.IsStackPoolNull());  // true while it holds something, as callers expect
  EXPECT_EQ(pool.Count(), 2);
  // New removes what it returns: of 1 and 2 the later one comes out first and the count drops from
  // 2 to 1.
  EXPECT_EQ(*pool.New(), 2);
  EXPECT_EQ(pool.Count(), 1);
  pool.RemovePool();
  EXPECT_EQ(pool.Count(), 0);
  // After RemovePool the pool is still usable and behaves like a new, empty one.
  EXPECT_EQ(pool.New(), nullptr);
}

TEST(PrefabStorage, LastStorageCreatedIsTheInstance) {
  engine::Engine engine;
  engine.CreateGameObject("A").AddComponent<PrefabStorage>();
  PrefabStorage& second = engine.CreateGameObject("B").AddComponent<PrefabStorage>();
  // A newer storage takes over from the older one. Singleton does the opposite: there the first
  // copy stays and the second is destroyed.
  EXPECT_EQ(PrefabStorage::Instance(), &second);
}

TEST(PrefabStorage, BreakEffectIsDrawnFromTheListAndNullWhenEmpty) {
  engine::Engine engine;
  // A fixed seed makes the draws below repeat exactly from run to run.
  engine::Random::InitState(11);
  PrefabStorage& storage = engine.CreateGameObject("Storage").AddComponent<PrefabStorage>();
  EXPECT_EQ(storage.FXObjectBreak(), nullptr);
  const engine::Template& a = engine.templates().Register("FxA", [](GameObject&) {});
  const engine::Template& b = engine.templates().Register("FxB", [](GameObject&) {});
  storage.fxObjectsBreak = {&a, &b};
  bool sawA = false, sawB = false;
  // With two equally likely entries, 64 draws would miss one of them with a chance of 2 in 2^64,
  // so seeing both is a fair demand.
  for (int i = 0; i < 64; ++i) {
    const engine::Template* fx = storage.FXObjectBreak();
    sawA |= fx == &a;
    sawB |= fx == &b;
    ASSERT_TRUE(fx == &a || fx == &b);
  }
  EXPECT_TRUE(sawA && sawB);
}

TEST(PrefabStorage, ContentReaderResolvesTemplateNamesAndReportsMissingOnes) {
  engine::Engine engine;
  // Registered before BuildObject runs, because the reader turns names into template pointers
  // while it builds the object.
  const engine::Template& key = engine.templates().Register("Key", [](GameObject&) {});
  const engine::Template& hat = engine.templates().Register("Hats/Cap", [](GameObject&) {});
  const engine::Template& box = engine.templates().Register("StealthBox", [](GameObject&) {});
  engine::LoadContext context(engine, "main.json");
  const engine::Json description = engine::Json::parse(R"({
    "name": "PrefabStorage",
    "components": [{"type": "PrefabStorage", "Key": "Key", "StealthBox": "StealthBox",
                    "Hats": ["Hats/Cap", "Hats/Gone"], "WeaponPicker": "NoSuchPicker"}]
  })");
  GameObject* object = engine::BuildObject(description, engine, context, nullptr);
  ASSERT_NE(object, nullptr);
  const PrefabStorage* storage = object->GetComponent<PrefabStorage>();
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Key, &key);
  EXPECT_EQ(storage->StealthBox, &box);
  // The unknown name is left out of the list instead of leaving a null entry, so one of the two
  // hats remains.
  EXPECT_EQ(storage->Hats, (std::vector<const engine::Template*>{&hat}));
  EXPECT_EQ(storage->WeaponPicker, nullptr);
  EXPECT_EQ(storage->BloodController, nullptr);  // not given: not an error
  // One error for the bad list entry and one for the bad single field. Each has to name its field,
  // so that the content author can find it.
  ASSERT_EQ(context.errors().size(), 2u);
  EXPECT_NE(context.errors()[0].find("'Hats'"), std::string::npos);
  EXPECT_NE(context.errors()[0].find("Hats/Gone"), std::string::npos);
  EXPECT_NE(context.errors()[1].find("'WeaponPicker'"), std::string::npos);
}

}  // namespace

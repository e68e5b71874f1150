/*
 * Tests components that end or steady an object by themselves: AutoDestructor after a set time,
 * AutoDestructorFX once its particle effects are over, and QuaternionIdentity, which holds a world
 * rotation. The timed tests register a template in a PoolScene, spawn it through SimplePool, step
 * the engine in fixed frames and look at the object through a Handle, which turns false once the
 * object is destroyed. Spawning from the same template again shows whether the object went back:
 * if it did, the same one comes out. The reader tests build objects from JSON and check the fields
 * or the errors.
 */
#include <gtest/gtest.h>

#include "core/auto_destructor.h"
#include "core/auto_destructor_fx.h"
#include "core/prefab_storage.h"
#include "core/quaternion_identity.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/scene_view/particle_system.h"

using namespace hh;
using engine::GameObject;

namespace {

constexpr float FRAME = 1 / 60.0f;

void StepSeconds(engine::Engine& engine, float seconds) {
  // Adding 0.5 rounds to the nearest frame. Without it, 0.4 seconds could come out just under 24
  // and be cut to 23 frames.
  for (int frames = static_cast<int>(seconds / FRAME + 0.5f); frames > 0; --frames) engine.Step(FRAME);
}

struct PoolScene {
  engine::Engine engine;
  // Has to stay below the engine, which must exist before an object can be created in it.
  PrefabStorage& storage = engine.CreateGameObject("PrefabStorage").AddComponent<PrefabStorage>();

  const engine::Template& Destructing(bool isPutToPool, TypeDestroy type) {
    // Captures by value, because the builder is kept by the template and used after this method
    // has returned.
    return engine.templates().Register("Smoke", [=](GameObject& root) {
      auto& d = root.AddComponent<AutoDestructor>();
      d.timeDestroy = 0.5f;
      d.isPutToPool = isPutToPool;
      d.typeDestroy = type;
    });
  }
};

TEST(AutoDestructor, ActsOnceItsTimeIsUpAccordingToItsSettings) {
  enum class Outcome { Pooled, Disabled, Destroyed };
  struct Case {
    bool isPutToPool;
    TypeDestroy type;
    Outcome outcome;
  };
  // isPutToPool wins over typeDestroy: the first two cases end in the pool whatever the type says.
  // Only when it is false does the type decide.
  for (const Case& c : {Case{true, TypeDestroy::Disable, Outcome::Pooled},
                        Case{true, TypeDestroy::Destroy, Outcome::Pooled},
                        Case{false, TypeDestroy::PutToPool, Outcome::Pooled},
                        Case{false, TypeDestroy::Disable, Outcome::Disabled},
                        Case{false, TypeDestroy::Destroy, Outcome::Destroyed}}) {
    // A new scene for each case, so no pooled object or template is carried over from the one
    // before.
    PoolScene s;
    const engine::Template& smoke = s.Destructing(c.isPutToPool, c.type);
    engine::Handle<GameObject> object(SimplePool::Spawn(&smoke));
    // With 0.5 seconds set, the object must still be there after 0.4 and have been dealt with by
    // 0.6.
    StepSeconds(s.engine, 0.4f);
    ASSERT_TRUE(object && object->activeSelf()) << "too early";
    StepSeconds(s.engine, 0.2f);
    switch (c.outcome) {
      case Outcome::Pooled:
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(SimplePool::Spawn(&smoke), object.Get()) << "back in its pool";
        break;
      case Outcome::Disabled:
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->activeSelf());
        // An object that was merely switched off is unknown to the pool, so spawning has to
        // produce a different one.
        EXPECT_NE(SimplePool::Spawn(&smoke), object.Get()) << "switched off, not pooled";
        break;
      case Outcome::Destroyed: EXPECT_FALSE(object); break;
    }
  }
}

TEST(AutoDestructor, DeactivatedBeforeItsTimeItDoesNotActAndStartsAfreshWhenReactivated) {
  PoolScene s;
  const engine::Template& smoke = s.Destructing(false, TypeDestroy::Destroy);
  engine::Handle<GameObject> object(SimplePool::Spawn(&smoke));
  StepSeconds(s.engine, 0.3f);
  object->SetActive(false);
  // Twice the object's time passes while it is inactive, and none of it may count.
  StepSeconds(s.engine, 1.0f);
  ASSERT_TRUE(object);
  object->SetActive(true);
  // 0.3 + 0.4 seconds of active time is more than 0.5, so the object survives only if the count
  // began again at zero. Another 0.2 makes 0.6 since it was reactivated, and then it goes.
  StepSeconds(s.engine, 0.4f);
  ASSERT_TRUE(object) << "the old schedule must not fire";
  StepSeconds(s.engine, 0.2f);
  EXPECT_FALSE(object);
}

TEST(AutoDestructor, ContentReaderReadsItsFields) {
  engine::Engine engine;
  // All three descriptions share this context and its errors pile up, so the single error expected
  // at the end also shows that the second one raised none.
  engine::LoadContext context(engine, "level.json");
  const engine::Json good = engine::Json::parse(R"({"name": "A", "active": false, "components": [
      {"type": "AutoDestructor", "timeDestroy": 3, "isPutToPool": false, "typeDestroy": "Destroy"}]})");
  GameObject* a = engine::BuildObject(good, engine, context, nullptr);
  ASSERT_TRUE(a && context.ok()) << context.ErrorText();
  const auto* d = a->GetComponent<AutoDestructor>();
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->timeDestroy, 3.0f);
  EXPECT_FALSE(d->isPutToPool);
  EXPECT_EQ(d->typeDestroy, TypeDestroy::Destroy);

  const engine::Json numbered = engine::Json::parse(
      R"({"name": "B", "components": [{"type": "AutoDestructor", "typeDestroy": 1}]})");
  GameObject* b = engine::BuildObject(numbered, engine, context, nullptr);
  // The type may be given as a number too, and 1 stands for PutToPool. The two fields left out
  // keep their defaults, 1.5 seconds and true.
  EXPECT_EQ(b->GetComponent<AutoDestructor>()->typeDestroy, TypeDestroy::PutToPool);
  EXPECT_FLOAT_EQ(b->GetComponent<AutoDestructor>()->timeDestroy, 1.5f);
  EXPECT_TRUE(b->GetComponent<AutoDestructor>()->isPutToPool);

  const engine::Json bad = engine::Json::parse(
      R"({"name": "C", "components": [{"type": "AutoDestructor", "typeDestroy": "Vanish"}]})");
  engine::BuildObject(bad, engine, context, nullptr);
  // An unknown name does not throw. It is recorded as an error that names the field.
  ASSERT_EQ(context.errors().size(), 1u);
  EXPECT_NE(context.errors()[0].find("typeDestroy"), std::string::npos);
}

// A short burst, playing as soon as its object is enabled.
engine::ParticleSystem& AddBurst(GameObject& object, bool loop) {
  auto& p = object.AddComponent<engine::ParticleSystem>();
  p.duration = 0.2f;
  p.burstCount = 4;
  // Particles live up to 0.2 seconds after an emission of 0.2, so a burst that does not loop is
  // over by about 0.4 seconds.
  p.startLifetime = {0.1f, 0.2f};
  p.playOnAwake = true;
  p.loop = loop;
  return p;
}

TEST(AutoDestructorFX, ReturnsItsObjectToThePoolOnceTheEffectHasFinished) {
  PoolScene s;
  const engine::Template& burst = s.engine.templates().Register("Burst", [](GameObject& root) {
    AddBurst(root, false);
    root.AddComponent<AutoDestructorFX>();
  });
  engine::Handle<GameObject> object(SimplePool::Spawn(&burst));
  // At 0.1 seconds the burst is still going. The further 0.5 below takes it well past its end.
  StepSeconds(s.engine, 0.1f);
  ASSERT_TRUE(object->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(object->activeSelf());
  StepSeconds(s.engine, 0.5f);
  EXPECT_FALSE(object->activeSelf());
  GameObject* again = SimplePool::Spawn(&burst);
  EXPECT_EQ(again, object.Get());
  // A reused object must start its effect again by itself; otherwise it would come out of the pool
  // with nothing to show.
  EXPECT_TRUE(again->GetComponent<engine::ParticleSystem>()->isPlaying()) << "replays when reused";
}

TEST(AutoDestructorFX, WaitsForEveryEmitterOfItsTree) {
  PoolScene s;
  // The scene is captured by reference because the child has to be created in its engine, and the
  // scene outlives every spawn made here.
  const engine::Template& burst = s.engine.templates().Register("Smoke", [&s](GameObject& root) {
    AddBurst(root, false);
    root.AddComponent<AutoDestructorFX>();
    // The child loops, so it never finishes by itself and keeps the whole object alive after the
    // root's burst has ended.
    AddBurst(s.engine.CreateGameObject("Trail", &root.transform()), true);
  });
  engine::Handle<GameObject> object(SimplePool::Spawn(&burst));
  StepSeconds(s.engine, 1.0f);
  ASSERT_TRUE(object->activeSelf()) << "the looping child still plays";
  object->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>()->Stop(true);
  // One frame is enough: the finished state is noticed in the first step after the last emitter
  // stops.
  s.engine.Step(FRAME);
  EXPECT_FALSE(object->activeSelf());
}

TEST(AutoDestructorFX, WithoutParticleSystemsTheObjectStays) {
  PoolScene s;
  const engine::Template& plain =
      s.engine.templates().Register("Plain", [](GameObject& root) { root.AddComponent<AutoDestructorFX>(); });
  engine::Handle<GameObject> object(SimplePool::Spawn(&plain));
  StepSeconds(s.engine, 0.2f);
  // Having no effect at all must not count as having finished one, or the object would vanish as
  // soon as it was spawned.
  EXPECT_TRUE(object && object->activeSelf());
}

TEST(QuaternionIdentity, KeepsTheWorldRotationWhileTheParentTurns) {
  engine::Engine engine;
  GameObject& body = engine.CreateGameObject("Body");
  GameObject& tag = engine.CreateGameObject("Tag", &body.transform());
  const engine::Quaternion pinned = engine::Euler(0, 45, 0);
  tag.AddComponent<QuaternionIdentity>().quaternion = pinned;
  for (int i = 1; i <= 5; ++i) {
    // The parent turns before the step and the check comes after it, so the component must restore
    // the rotation within that same frame. By the fifth pass the parent has turned to 50 and 150
    // degrees.
    body.transform().SetRotation(engine::Euler(10.0f * i, 30.0f * i, 0));
    engine.Step(FRAME);
    EXPECT_LT(engine::AngleBetween(tag.transform().rotation(), pinned), 0.1f) << "frame " << i;
  }
}

TEST(QuaternionIdentity, ContentReaderTakesEulerDegrees) {
  engine::Engine engine;
  engine::LoadContext context(engine, "level.json");
  const engine::Json description = engine::Json::parse(
      R"({"name": "Tag", "components": [{"type": "QuaternionIdentity", "quaternion": [0, 90, 0]}]})");
  GameObject* object = engine::BuildObject(description, engine, context, nullptr);
  ASSERT_TRUE(object && context.ok()) << context.ErrorText();
  // Three numbers are read as Euler angles in degrees, so [0, 90, 0] is a quarter turn about the y
  // axis.
  EXPECT_LT(engine::AngleBetween(object->GetComponent<QuaternionIdentity>()->quaternion, engine::Euler(0, 90, 0)), 0.1f);
}

}  // namespace

/*
 * Checks how a Singleton type finds, builds, keeps and drops its one instance. Instance() looks
 * for a live active copy in the scene and, if there is none, builds one from the template named in
 * the type's singletonAttribute, if it has one. Each small class below stands for one combination
 * of attribute settings. Every test makes its own Engine, while what belongs to the classes is
 * static and outlasts it.
 */
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "engine/core/engine.h"

using namespace hh;

namespace {

// No attribute: only ever found, never built.
class FoundOnly : public Singleton<FoundOnly> {
 public:
  // Static, so it carries over from one test to the next; a test that checks it must set it to
  // zero first.
  static inline int awakes = 0;
  void OnAwake() override { ++awakes; }
};

// Built from its template when missing, kept across scene unloads when found.
class Built : public Singleton<Built> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"Popup/Built", true};
  bool wasDuplicate = false;
  // Copies the flag at the moment OnAwake runs, so a test can later see whether it was already set
  // by then.
  void OnAwake() override { wasDuplicate = isDestroy; }
};

// Names a template that no test registers, so building must fail and Instance() must give null.
class NoTemplate : public Singleton<NoTemplate> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"Popup/Nowhere", true};
};

// An attribute that names no template but asks to survive unloads.
class Kept : public Singleton<Kept> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"", true};
};

// The counterpart of Kept: the same empty template name, but without the wish to survive unloads.
class Plain : public Singleton<Plain> {
 public:
  static constexpr SingletonAttribute singletonAttribute{"", false};
};

// Templates belong to an engine, so each test that needs Built to be buildable calls this on its
// own engine.
void RegisterBuiltTemplate(engine::Engine& engine) {
  engine.templates().Register("Popup/Built", [](engine::GameObject& root) { root.AddComponent<Built>(); });
}

TEST(Singleton, WithoutLiveInstanceOrAttributeInstanceIsNull) {
  engine::Engine engine;
  EXPECT_EQ(FoundOnly::Instance(), nullptr);
  EXPECT_FALSE(FoundOnly::Instantiated());
  EXPECT_EQ(NoTemplate::Instance(), nullptr);
  EXPECT_FALSE(NoTemplate::Instantiated());
}

TEST(Singleton, MissingInstanceIsBuiltFromTheTemplateAndNamedAfterItsType) {
  engine::Engine engine;
  RegisterBuiltTemplate(engine);
  Built* built = Built::Instance();
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(Built::Instantiated());
  EXPECT_EQ(built->gameObject().name, "Built");
  EXPECT_EQ(Built::Instance(), built);
  // Counts over every object in the engine, to prove that the second read returned the first copy
  // and did not build another.
  int copies = 0;
  for (const auto& o : engine.objects()) copies += o->GetComponent<Built>() != nullptr;
  EXPECT_EQ(copies, 1);
}

TEST(Singleton, DestroyedInstanceIsReplacedOnTheNextRead) {
  engine::Engine engine;
  RegisterBuiltTemplate(engine);
  engine::Handle<Built> first(Built::Instance());
  engine.Destroy(first->gameObject());
  // The destroyed copy lives until the step ends, so the replacement can only be asked for after
  // this.
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(Built::Instantiated());
  Built* second = Built::Instance();
  ASSERT_NE(second, nullptr);
  // The old handle stays empty and does not pass over to the replacement.
  EXPECT_FALSE(first);
  EXPECT_EQ(second->gameObject().name, "Built");
}

TEST(Singleton, LiveInstanceInTheSceneIsAdoptedAndKeptAcrossUnloadsWhenAsked) {
  engine::Engine engine;
  Kept& inScene = engine.CreateGameObject("Service").AddComponent<Kept>();
  Plain& plain = engine.CreateGameObject("Plain").AddComponent<Plain>();
  // Instance() is read before the scene is checked, so the copy has been adopted by the time its
  // scene matters. Kept must be in the persistent scene, Plain still in the main one.
  EXPECT_EQ(Kept::Instance(), &inScene);
  EXPECT_EQ(inScene.gameObject().scene(), &engine.scenes().persistentScene());
  EXPECT_EQ(Plain::Instance(), &plain);
  EXPECT_EQ(plain.gameObject().scene(), &engine.scenes().mainScene());
}

// A search that found nothing is not repeated while nothing changed, so what changes a miss into
// a find must be seen: a hidden copy shown, a copy added, a copy under a parent turned on.
TEST(Singleton, AMissIsSearchedAgainOnceACopyCouldHaveAppeared) {
  engine::Engine engine;
  engine::GameObject& hidden = engine.CreateGameObject("Hidden");
  FoundOnly& hiddenCopy = hidden.AddComponent<FoundOnly>();
  hidden.SetActive(false);
  EXPECT_EQ(FoundOnly::Instance(), nullptr);
  // The second miss in a row may be answered from memory. Showing the object afterwards must drop
  // that remembered answer.
  EXPECT_EQ(FoundOnly::Instance(), nullptr);
  hidden.SetActive(true);
  EXPECT_EQ(FoundOnly::Instance(), &hiddenCopy);

  engine::GameObject& parent = engine.CreateGameObject("Parent");
  parent.SetActive(false);
  // The child itself is switched on, but the inactive parent hides it. Turning on the parent
  // changes nothing on the child, yet the next search has to find it.
  Plain& underParent = engine.CreateGameObject("Child", &parent.transform()).AddComponent<Plain>();
  EXPECT_EQ(Plain::Instance(), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(Plain::Instance(), &underParent);

  EXPECT_EQ(Kept::Instance(), nullptr);
  Kept& added = engine.CreateGameObject("Late").AddComponent<Kept>();
  EXPECT_EQ(Kept::Instance(), &added);
}

TEST(Singleton, SecondCopyMarksItselfAndGoesAtTheEndOfTheFrame) {
  engine::Engine engine;
  FoundOnly::awakes = 0;
  FoundOnly& first = engine.CreateGameObject("A").AddComponent<FoundOnly>();
  engine::GameObject& secondObject = engine.CreateGameObject("B");
  secondObject.AddComponent<FoundOnly>();
  // Tracks the doomed object safely: the reference above must not be used once the step has
  // removed it.
  engine::Handle<engine::GameObject> second(secondObject);
  EXPECT_EQ(FoundOnly::awakes, 2);  // OnAwake runs for the doomed copy too
  EXPECT_TRUE(second->IsDestroyRequested());
  // The first copy stays the instance, both while the second awaits destruction and after it is
  // gone.
  EXPECT_EQ(FoundOnly::Instance(), &first);
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(second);
  EXPECT_EQ(FoundOnly::Instance(), &first);
}

TEST(Singleton, DuplicateFlagIsSetBeforeOnAwake) {
  engine::Engine engine;
  RegisterBuiltTemplate(engine);
  Built& original = engine.CreateGameObject("Original").AddComponent<Built>();
  Built& copy = engine.CreateGameObject("Copy").AddComponent<Built>();
  EXPECT_FALSE(original.wasDuplicate);
  EXPECT_TRUE(copy.wasDuplicate);
}

TEST(Singleton, SettingNullClearsTheInstance) {
  engine::Engine engine;
  FoundOnly& live = engine.CreateGameObject("A").AddComponent<FoundOnly>();
  // Sets the instance by hand, so that the null below has something to clear. Clearing leaves the
  // object itself alive.
  FoundOnly::SetInstance(&live);
  EXPECT_TRUE(FoundOnly::Instantiated());
  FoundOnly::SetInstance(nullptr);
  EXPECT_FALSE(FoundOnly::Instantiated());
  EXPECT_EQ(FoundOnly::Instance(), &live);  // the next read searches again and finds it
}

}  // namespace

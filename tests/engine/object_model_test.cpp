#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

struct Recorder : Component {
  std::vector<std::string>* calls = nullptr;
  std::string tag;
  void Note(const char* what) {
    if (calls) calls->push_back(tag + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

TEST(ObjectModel, HandleReadsNullOnceTheObjectIsDestroyedAtTheEndOfTheFrame) {
  Engine engine;
  GameObject& go = engine.CreateGameObject("doomed");
  Handle<GameObject> handle(go);
  Handle<Transform> transformHandle(go.transform());
  engine.Destroy(go);
  EXPECT_TRUE(handle);  // destruction is deferred
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(transformHandle);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(ObjectModel, ReusedSlotDoesNotRevivePreviousHandle) {
  Engine engine;
  Handle<GameObject> old(engine.CreateGameObject("a"));
  engine.DestroyImmediate(*old);
  GameObject& fresh = engine.CreateGameObject("b");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(ObjectModel, LifecycleRunsInOrderAndStopsWhenInactive) {
  Engine engine;
  std::vector<std::string> calls;
  GameObject& go = engine.CreateGameObject("x");
  auto& r = go.AddComponent<Recorder>();
  r.calls = &calls;
  r.tag = "r";
  calls.clear();  // Awake/OnEnable ran before the recorder was wired
  engine.Step(0.016f);
  engine.Step(0.016f);
  go.SetActive(false);
  engine.Step(0.016f);
  engine.Destroy(go);
  engine.Step(0.016f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:Update", "r:Update", "r:OnDisable", "r:OnDestroy"}));
}

TEST(ObjectModel, DestroyingAParentTakesItsChildren) {
  Engine engine;
  GameObject& parent = engine.CreateGameObject("parent");
  GameObject& child = engine.CreateGameObject("child", &parent.transform());
  Handle<GameObject> childHandle(child);
  engine.Destroy(parent);
  engine.Step(0.016f);
  EXPECT_FALSE(childHandle);
}

// Counts the destroy hook, and can destroy another object at once from inside it, as effect
// owners do with their children.
struct DestroyCounter : Component {
  int* destroyed = nullptr;
  Handle<GameObject> destroyAtOnce;
  void OnDestroy() override {
    ++*destroyed;
    if (GameObject* other = destroyAtOnce.Get()) gameObject().engine().DestroyImmediate(*other);
  }
};

// A parent with a child; the child carries a counting component.
struct DestroyOrderFixture {
  Engine engine;
  int destroyed = 0;
  GameObject& parent = engine.CreateGameObject("parent");
  GameObject& child = engine.CreateGameObject("child", &parent.transform());
  DestroyCounter& counter = child.AddComponent<DestroyCounter>();
  DestroyOrderFixture() { counter.destroyed = &destroyed; }
};

struct DestroyOrder {
  const char* name;
  void (*calls)(DestroyOrderFixture&);
};

// The end-of-frame sweep must find every queued object and component already gone, whichever
// way it went; under the sanitizer build a stale pointer here is a heap-use-after-free.
TEST(ObjectModel, DeferredDestroyOfSomethingDestroyedAtOnceSweepsNothingTwice) {
  const DestroyOrder orders[] = {
      {"the object itself", [](DestroyOrderFixture& f) {
         f.engine.Destroy(f.child);
         f.engine.DestroyImmediate(f.child);
       }},
      {"its parent", [](DestroyOrderFixture& f) {
         f.engine.Destroy(f.child);
         f.engine.DestroyImmediate(f.parent);
       }},
      {"the object of a queued component", [](DestroyOrderFixture& f) {
         f.engine.Destroy(f.counter);
         f.engine.DestroyImmediate(f.child);
       }},
      {"a queued component and its parent's tree", [](DestroyOrderFixture& f) {
         f.engine.Destroy(f.counter);
         f.engine.Destroy(f.parent);
         f.engine.DestroyImmediate(f.parent);
       }},
      {"a hook destroying a fellow of its own sweep", [](DestroyOrderFixture& f) {
         f.counter.destroyAtOnce = &f.parent;
         f.engine.Destroy(f.parent);
       }},
  };
  for (const DestroyOrder& order : orders) {
    SCOPED_TRACE(order.name);
    DestroyOrderFixture f;
    Handle<GameObject> parent(f.parent), child(f.child);
    Handle<Component> counter(f.counter);
    order.calls(f);
    f.engine.Step(1 / 60.0f);
    EXPECT_FALSE(child);
    EXPECT_FALSE(counter);
    EXPECT_EQ(f.destroyed, 1);
    f.engine.Step(1 / 60.0f);  // nothing left over for a later sweep
    EXPECT_EQ(f.destroyed, 1);
  }
}

struct Shape : Component {};
struct Round final : Shape {};
struct Square final : Shape {};
struct Noisy {
  virtual ~Noisy() = default;
};
struct Bell final : Component, Noisy {};

// A type nothing derives from is looked up by its exact type; a base by what derives from it.
TEST(ObjectModel, ComponentLookUpsFindExactTypesAndWhatDerivesFromABase) {
  Engine engine;
  GameObject& o = engine.CreateGameObject("shapes");
  Round& round = o.AddComponent<Round>();
  Square& first = o.AddComponent<Square>();
  Square& second = o.AddComponent<Square>();
  EXPECT_EQ(o.GetComponent<Round>(), &round);
  EXPECT_EQ(o.GetComponent<Square>(), &first);
  EXPECT_EQ(o.GetComponent<Shape>(), &round);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  std::vector<Square*> squares;
  o.GetComponents(squares);
  EXPECT_EQ(squares, (std::vector<Square*>{&first, &second}));
  std::vector<Shape*> shapes;
  o.GetComponents(shapes);
  EXPECT_EQ(shapes.size(), 3u);
  EXPECT_EQ(engine.CreateGameObject("empty").GetComponent<Round>(), nullptr);
}

// The kept answers are per component type: a base asked of one type first must still answer
// for the others, a const look-up finds what the plain one does, and an interface beside
// Component is found only on what implements it.
TEST(ObjectModel, KeptTypeAnswersHoldForEveryTypeAndQualifier) {
  Engine engine;
  GameObject& o = engine.CreateGameObject("mixed");
  Recorder& recorder = o.AddComponent<Recorder>();
  EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o.GetComponent<Noisy>(), nullptr);
  Square& square = o.AddComponent<Square>();
  Bell& bell = o.AddComponent<Bell>();
  EXPECT_EQ(o.GetComponent<Shape>(), &square);
  EXPECT_EQ(o.GetComponent<const Square>(), &square);
  EXPECT_EQ(o.GetComponent<const Shape>(), &square);
  EXPECT_EQ(o.GetComponent<const Recorder>(), &recorder);
  EXPECT_EQ(o.GetComponent<Noisy>(), static_cast<Noisy*>(&bell));
  EXPECT_EQ(o.GetComponent<Component>(), &recorder);
}

TEST(ObjectModel, WorldPoseFollowsParent) {
  Engine engine;
  GameObject& parent = engine.CreateGameObject("parent");
  GameObject& child = engine.CreateGameObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 2});
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetRotation(Euler(0, 90, 0));
  const Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  const uint64_t before = child.transform().WorldVersion();
  parent.transform().SetPosition({0, 0, 0});
  EXPECT_GT(child.transform().WorldVersion(), before);
}

// The world matrix is kept between moves; whatever moves an ancestor, or moves the object
// under another one, the next read must see it.
TEST(ObjectModel, KeptWorldMatrixFollowsAncestorsAndReparenting) {
  Engine engine;
  GameObject& root = engine.CreateGameObject("root");
  GameObject& middle = engine.CreateGameObject("middle", &root.transform());
  GameObject& leaf = engine.CreateGameObject("leaf", &middle.transform());
  GameObject& other = engine.CreateGameObject("other");
  leaf.transform().SetLocalPosition({0, 0, 1});
  other.transform().SetPosition({10, 0, 0});
  const auto worldOrigin = [&] { return Vector3(leaf.transform().localToWorldMatrix()[3]); };
  const auto expectAt = [&](const Vector3& expected, const char* after) {
    const Vector3 origin = worldOrigin();
    EXPECT_NEAR(glm::distance(origin, expected), 0, 1e-5) << after;
    EXPECT_NEAR(glm::distance(origin, leaf.transform().position()), 0, 1e-5) << after;
  };
  expectAt({0, 0, 1}, "nothing moved");
  root.transform().SetPosition({0, 5, 0});
  expectAt({0, 5, 1}, "the root moved");
  middle.transform().SetLocalRotation(Euler(0, 90, 0));
  expectAt({1, 5, 0}, "the parent turned");
  leaf.transform().SetParent(&other.transform(), false);
  expectAt({10, 0, 1}, "moved under another object, keeping its local pose");
  root.transform().SetPosition({0, -5, 0});
  expectAt({10, 0, 1}, "the former root moved");
  other.transform().SetLocalScale({2, 2, 2});
  expectAt({10, 0, 2}, "the new parent grew");
}

}  // namespace

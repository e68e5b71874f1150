/*
 * Covers the event hub component and the channels it carries. The hub tests attach an EventBroker
 * to a game object and check which hub is current, what RemoveAllListeners clears and which
 * channel each Emit call raises; the channel tests use a bare EventChannel to pin call order,
 * removal by token and invoking without allocation. A channel keeps persistent listeners, which
 * belong to the scene, apart from run-time listeners added by code, and several tests turn on that
 * split.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

using namespace hh;

namespace {

TEST(EventBroker, SecondHubDestroysItselfAndTheFirstStaysCurrent) {
  engine::Engine engine;
  engine::GameObject& first = engine.CreateGameObject("Hub");
  auto& hub = first.AddComponent<EventBroker>();
  engine::GameObject& second = engine.CreateGameObject("Hub (copy)");
  second.AddComponent<EventBroker>();
  // The reference to the second object cannot be used once the object is destroyed, so the test
  // keeps a handle, which turns false instead.
  engine::Handle<engine::GameObject> secondHandle(second);
  // The duplicate is given one frame to go away, so the test does not demand that it vanish inside
  // AddComponent.
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(EventBroker::Instance(), &hub);
}

TEST(EventBroker, InstanceIsNullOnceTheHubIsGone) {
  engine::Engine engine;
  engine::GameObject& object = engine.CreateGameObject("Hub");
  object.AddComponent<EventBroker>();
  engine.DestroyImmediate(object);
  EXPECT_EQ(EventBroker::Instance(), nullptr);
}

// Every channel, reached the same way: how to add a run-time and a scene listener, and how to
// count them.
struct ChannelProbe {
  // Used only in failure messages, to tell which channel of the loop went wrong.
  const char* name;
  std::function<void(EventBroker&)> addBoth;
  std::function<int(EventBroker&)> runtimeCount;
  std::function<int(EventBroker&)> persistentCount;
};

// Taking a pointer to member lets one template serve channels with different argument lists, as
// Args is deduced from the channel's type. The lambdas hold only that pointer and get the hub at
// each call, so probes can be built before a hub exists.
template <class... Args>
ChannelProbe Probe(const char* name, EventChannel<Args...> EventBroker::*channel) {
  return {name,
          [channel](EventBroker& hub) {
            (hub.*channel).AddListener([](Args...) {});
            (hub.*channel).AddPersistentListener([](Args...) {});
          },
          [channel](EventBroker& hub) { return (hub.*channel).ListenerCount(); },
          [channel](EventBroker& hub) { return (hub.*channel).PersistentListenerCount(); }};
}

TEST(EventBroker, RemoveAllListenersClearsTheRuntimeListenersOfExactlyFiveChannels) {
  const std::vector<ChannelProbe> cleared = {
      Probe("OnCombat", &EventBroker::OnCombat),
      Probe("OnOpenBigRadar", &EventBroker::OnOpenBigRadar),
      Probe("OnCloseBigRadar", &EventBroker::OnCloseBigRadar),
      Probe("OnLevelStart", &EventBroker::OnLevelStart),
      Probe("OnUpgradeMagazine", &EventBroker::OnUpgradeMagazine),
  };
  // Listing the untouched channels matters as much as the cleared ones: a channel that
  // RemoveAllListeners newly clears fails here until it is moved to the other list.
  const std::vector<ChannelProbe> kept = {
      Probe("OnChangeWeapon", &EventBroker::OnChangeWeapon),
      Probe("OnLetterCollected", &EventBroker::OnLetterCollected),
      Probe("OnSideQuestCompleted", &EventBroker::OnSideQuestCompleted),
      Probe("OnShowQuestTut", &EventBroker::OnShowQuestTut),
      Probe("OnShowEnemy", &EventBroker::OnShowEnemy),
      Probe("OnHideEnemy", &EventBroker::OnHideEnemy),
      Probe("OnExitIngameState", &EventBroker::OnExitIngameState),
      Probe("OnReviveLevel", &EventBroker::OnReviveLevel),
      Probe("OnUpdateGunMagazineData", &EventBroker::OnUpdateGunMagazineData),
      Probe("OnDestroyBreakable", &EventBroker::OnDestroyBreakable),
      Probe("OnPlayerBeingTargeted", &EventBroker::OnPlayerBeingTargeted),
      Probe("OnExtendQuestTime", &EventBroker::OnExtendQuestTime),
      Probe("OnKeyCollected", &EventBroker::OnKeyCollected),
      Probe("OnPickupWeapon", &EventBroker::OnPickupWeapon),
      Probe("OnOpenRoom", &EventBroker::OnOpenRoom),
  };
  engine::Engine engine;
  auto& hub = engine.CreateGameObject("Hub").AddComponent<EventBroker>();
  // Each channel starts with exactly one listener of each kind, so a count of 0 or 1 afterwards
  // shows which kind was dropped.
  for (const auto* list : {&cleared, &kept}) {
    for (const ChannelProbe& p : *list) p.addBoth(hub);
  }
  hub.RemoveAllListeners();
  for (const ChannelProbe& p : cleared) {
    EXPECT_EQ(p.runtimeCount(hub), 0) << p.name;
    EXPECT_EQ(p.persistentCount(hub), 1) << p.name << ": the scene's own listener stays";
  }
  for (const ChannelProbe& p : kept) {
    EXPECT_EQ(p.runtimeCount(hub), 1) << p.name;
    EXPECT_EQ(p.persistentCount(hub), 1) << p.name;
  }
}

TEST(EventBroker, EachEmitRaisesItsOwnChannelOnly) {
  engine::Engine engine;
  auto& hub = engine.CreateGameObject("Hub").AddComponent<EventBroker>();
  // All listeners append to this one list, so an Emit that raised a second channel, or the wrong
  // one, would show up as an extra or misplaced entry.
  std::vector<std::string> raised;
  // Fits only channels without arguments; the two that carry numbers are registered separately
  // below, with their values written into the entry.
  auto listen = [&](EventChannel<>& channel, const char* name) {
    channel.AddListener([&raised, name] { raised.push_back(name); });
  };
  listen(hub.OnOpenBigRadar, "OnOpenBigRadar");
  listen(hub.OnCloseBigRadar, "OnCloseBigRadar");
  listen(hub.OnLevelStart, "OnLevelStart");
  listen(hub.OnUpgradeMagazine, "OnUpgradeMagazine");
  listen(hub.OnSideQuestCompleted, "OnSideQuestCompleted");
  listen(hub.OnShowQuestTut, "OnShowQuestTut");
  listen(hub.OnShowEnemy, "OnShowEnemy");
  listen(hub.OnHideEnemy, "OnHideEnemy");
  listen(hub.OnExitIngameState, "OnExitIngameState");
  listen(hub.OnPlayerBeingTargeted, "OnPlayerBeingTargeted");
  hub.OnUpdateGunMagazineData.AddListener(
      [&](int current, int max) { raised.push_back("Magazine " + std::to_string(current) + "/" + std::to_string(max)); });
  hub.OnOpenRoom.AddListener([&](int room) { raised.push_back("Room " + std::to_string(room)); });

  hub.EmitOpenBigRadar();
  hub.EmitCloseBigRadar();
  hub.EmitOnlevelStart();
  hub.EmitUpgradeMagazineEvent();
  hub.EmitSideQuestCompleteEvent();
  hub.EmitShowQuestTut();
  hub.EmitShowEnemy();
  hub.EmitHideEnemy();
  hub.EmitExitIngameState();
  hub.EmitPlayerBeingTargetEvent();
  // The Emit names do not always match the channel: this one raises OnUpdateGunMagazineData, and 7
  // and 30 arrive as current and max, giving "Magazine 7/30".
  hub.EmitUpdateGunWeapon(7, 30);
  hub.EmitOpenRoomEvent(4);
  EXPECT_EQ(raised, (std::vector<std::string>{"OnOpenBigRadar", "OnCloseBigRadar", "OnLevelStart", "OnUpgradeMagazine",
                                              "OnSideQuestCompleted", "OnShowQuestTut", "OnShowEnemy", "OnHideEnemy",
                                              "OnExitIngameState", "OnPlayerBeingTargeted", "Magazine 7/30", "Room 4"}));
}

TEST(EventChannel, SceneListenersRunBeforeRuntimeListeners) {
  EventChannel<int> channel;
  std::vector<std::string> calls;
  // The run-time listener is registered first on purpose: if only the order of registration
  // counted, it would also be called first.
  channel.AddListener([&](int v) { calls.push_back("runtime " + std::to_string(v)); });
  channel.AddPersistentListener([&](int v) { calls.push_back("scene " + std::to_string(v)); });
  channel.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"scene 3", "runtime 3"}));
}

TEST(EventChannel, RemovedListenerIsNotCalledAgain) {
  EventChannel<> channel;
  int a = 0, b = 0;
  // The token is the only way to name this listener later, since two lambdas cannot be compared.
  const engine::EventToken first = channel.AddListener([&] { ++a; });
  channel.AddListener([&] { ++b; });
  channel.Invoke();
  channel.RemoveListener(first);
  channel.Invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(EventChannel, InvokeAllocatesNothing) {
  EventChannel<int, int> channel;
  int sum = 0;
  for (int i = 0; i < 4; ++i) channel.AddListener([&sum](int current, int max) { sum += current + max; });
  channel.AddPersistentListener([&sum](int current, int) { sum += current; });
  long allocations = 0;
  {
    // Listeners are added before the scope opens and the checks come after it closes, so only the
    // 50 invokes are counted.
    testing_support::AllocationScope scope;
    for (int i = 0; i < 50; ++i) channel.Invoke(1, 2);
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0);
  // One Invoke(1, 2) adds 3 from each of the four run-time listeners and 1 from the persistent
  // one, so 13 per round and 650 in total. This proves that the listeners really ran during the
  // allocation check.
  EXPECT_EQ(sum, 50 * (4 * 3 + 1));
}

TEST(EventBroker, ContentReaderAddsTheHub) {
  engine::Engine engine;
  engine::LoadContext context(engine, "scene.json");
  // The component is found by its type string, so this also fails if EventBroker is not known to
  // the content reader under that name.
  const engine::Json description = engine::Json::parse(R"({"name": "Hub", "components": [{"type": "EventBroker"}]})");
  engine::GameObject* object = engine::BuildObject(description, engine, context, nullptr);
  // Stops the test here on null, because the last check dereferences the object.
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(context.ok()) << context.ErrorText();
  EXPECT_NE(object->GetComponent<EventBroker>(), nullptr);
}

}  // namespace

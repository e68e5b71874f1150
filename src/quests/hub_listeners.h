#pragma once
// The subscriptions one quest holds: hub channels (the hub lives in the main scene and outlives
// every level) and the characters' static events. Each is dropped when the holder clears or
// goes, so a quest of an unloaded level is never called back.

#include <functional>
#include <utility>
#include <vector>

#include "core/event_broker.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class HubListeners {
 public:
  HubListeners() = default;
  HubListeners(const HubListeners&) = delete;
  HubListeners& operator=(const HubListeners&) = delete;
  ~HubListeners() { Clear(); }

  // Listens to `channel` of the live hub; nothing happens when there is no hub.
  template <class... Args, class Listener>
  void Listen(EventChannel<Args...> EventBroker::*channel, Listener listener) {
    EventBroker* broker = EventBroker::Instance();
    if (!broker) return;
    const engine::EventToken token = (broker->*channel).AddListener(std::move(listener));
    engine::Handle<EventBroker> hub(broker);
    removers_.push_back([hub, channel, token] {
      if (EventBroker* b = hub.Get()) (b->*channel).RemoveListener(token);
    });
  }

  // Listens to an event that lives as long as the program (the characters' death event).
  template <class... Args, class Listener>
  void Listen(engine::Event<Args...>& event, Listener listener) {
    const engine::EventToken token = event.Subscribe(std::move(listener));
    removers_.push_back([&event, token] { event.Unsubscribe(token); });
  }

  void Clear() {
    std::vector<std::function<void()>> removers = std::move(removers_);
    removers_.clear();
    for (auto& remove : removers) remove();
  }

  bool empty() const { return removers_.empty(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace hh

#pragma once
// One channel of the event hub: a multicast event that listeners join at run time, plus the
// listeners the scene itself wires up. The scene's listeners belong to the level's content and
// are never dropped by RemoveAllListeners; they run before the run-time listeners.
//
// Invoking allocates nothing. A listener may remove itself (or another) while being called.

#include <functional>

#include "engine/core/event.h"

namespace hh {

template <class... Args>
class EventChannel {
 public:
  using Listener = std::function<void(Args...)>;

  engine::EventToken AddListener(Listener listener) { return runtime_.Subscribe(std::move(listener)); }
  void RemoveListener(engine::EventToken token) { runtime_.Unsubscribe(token); }
  // Drops the run-time listeners only.
  void RemoveAllListeners() { runtime_.Clear(); }

  // Listeners configured in the scene (added by the content readers of the scene's components).
  engine::EventToken AddPersistentListener(Listener listener) { return persistent_.Subscribe(std::move(listener)); }

  void Invoke(Args... args) {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

  int ListenerCount() const { return runtime_.ListenerCount(); }
  int PersistentListenerCount() const { return persistent_.ListenerCount(); }

 private:
  engine::Event<Args...> persistent_;
  engine::Event<Args...> runtime_;
};

}  // namespace hh

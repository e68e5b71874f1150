#pragma once
// Multicast events. Subscribe returns a token to unsubscribe with; removing a listener (even
// the one being called) during an invoke is safe, and a listener added during an invoke is
// first called by the next invoke. Invoking allocates nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct EventToken {
  uint32_t value = 0;
  bool IsNull() const { return value == 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  EventToken Subscribe(Listener listener) {
    const EventToken token{nextToken_++};
    // During an invoke the list must not move under the running listener.
    (depth_ > 0 ? added_ : listeners_).push_back({token, std::move(listener), false});
    return token;
  }

  void Unsubscribe(EventToken token) {
    for (auto* list : {&listeners_, &added_}) {
      for (auto& l : *list) {
        if (l.token == token) l.removed = true;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto* list : {&listeners_, &added_}) {
      for (auto& l : *list) l.removed = true;
    }
    Compact();
  }

  bool HasListeners() const { return ListenerCount() > 0; }

  int ListenerCount() const {
    auto live = [](const auto& l) { return !l.removed; };
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), live) +
                            std::count_if(added_.begin(), added_.end(), live));
  }

  void Invoke(Args... args) {
    ++depth_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (!listeners_[i].removed) listeners_[i].call(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    EventToken token;
    Listener call;
    bool removed;
  };
  void Compact() {
    if (depth_ > 0) return;
    for (auto& e : added_) listeners_.push_back(std::move(e));
    added_.clear();
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> listeners_;
  std::vector<Entry> added_;
  uint32_t nextToken_ = 1;
  int depth_ = 0;
};

}  // namespace engine

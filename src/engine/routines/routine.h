#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// `co_await`s waits:
//
//   Routine Blink(...) {
//     co_await Wait{0.5f};          // scaled seconds
//     co_await WaitRealtime{1.0f};  // unscaled seconds
//     co_await NextFrame{};
//     co_await EndOfFrame{};
//     co_await WaitUntil{[&] { return done; }};
//     co_await Other();             // runs a nested routine to its end
//   }
//
// Routines run on the main thread inside the frame (see Engine::Step for where). Each belongs
// to an owner object and is cancelled when the owner goes away; a routine whose owner is a
// component is also cancelled when that component is disabled.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

struct Wait {
  float seconds = 0;
};
struct WaitRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

struct RoutineId {
  uint32_t value = 0;
  bool IsNull() const { return value == 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

class RoutineScheduler;

class Routine {
 public:
  enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntilTime = 0;
    int64_t waitFrame = 0;
    std::function<bool()> waitPredicate;
    std::coroutine_handle<> continuation;  // the routine that awaits this one
    void* entry = nullptr;                 // scheduler bookkeeping of the outermost routine

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(const Wait& w);
    std::suspend_always await_transform(const WaitRealtime& w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Awaiting a nested routine runs it at once, up to its first wait.
    struct NestedAwaiter {
      Handle child;
      bool await_ready() { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent);
      void await_resume() {}
    };
    NestedAwaiter await_transform(Routine&& nested);
    NestedAwaiter await_transform(Routine& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Runs the routines of one engine. Routines started during a pass run up to their first wait at
// once and are checked from the next pass on.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(ObjectId owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(ObjectId owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  size_t Count() const;

  // Resumes every routine whose wait is over (all waits but the end of frame).
  void ResumeFrame();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame();

  // The clock the waits are measured against; set by the engine each frame.
  struct Clock {
    double time = 0;
    double unscaledTime = 0;
    int64_t frameCount = 0;
  };
  void SetClock(const Clock& clock) { clock_ = clock; }
  const Clock& clock() const { return clock_; }

  static RoutineScheduler* Current() { return current_; }
  static void SetCurrent(RoutineScheduler* scheduler) { current_ = scheduler; }

 public:
  // Bookkeeping of one running routine (public only so the promise can reach it).
  struct Entry {
    RoutineId id;
    ObjectId owner;
    bool ownerless = false;
    Routine::Handle root;
    Routine::promise_type* leaf = nullptr;  // the innermost routine, holding the pending wait
    bool finished = false;
  };

 private:
  friend struct Routine::promise_type;

  bool IsReady(const Routine::promise_type& leaf) const;
  void Resume(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> finished_;  // swept by Compact; its room is kept
  uint32_t nextId_ = 1;
  int passDepth_ = 0;
  Clock clock_;
  static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine

/*
 * Drives coroutines through their waits. Awaiting a wait stores its kind and deadline in the
 * promise and makes that promise its entry's leaf; the two resume passes look at the leaves and
 * continue those whose turn has come. A nested routine shares its parent's entry and returns
 * control through its continuation. Stopping marks an entry finished, and Compact destroys the
 * coroutine once no pass is running. The waits find their clock through current_, which Start and
 * both passes set while routines run.
 */
#include "engine/routines/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() { return *RoutineScheduler::Current(); }
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

// The handle is null after Release, when the scheduler's entry has taken over the coroutine.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Problem("A routine failed and was stopped: " + what);
  // When a nested routine throws, the root is not done, so this mark is what gets the whole chain
  // swept. With the continuation cleared, the final suspend returns to the scheduler and not to
  // the parent.
  if (entry) static_cast<RoutineScheduler::Entry*>(entry)->finished = true;
  continuation = {};  // the awaiting routine is stopped with it
}

namespace {
template <class Promise>
void MarkLeaf(Promise& promise, Routine::WaitKind kind) {
  // The frame number noted below holds the wait back to a later frame, so even Wait{0} lets one
  // frame pass.
  promise.waitKind = kind;
  const auto& clock = Scheduler().clock();
  promise.waitFrame = clock.frameCount;
  if (promise.entry) static_cast<RoutineScheduler::Entry*>(promise.entry)->leaf = &promise;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(const Wait& w) {
  MarkLeaf(*this, WaitKind::Seconds);
  // At clock time 10, Wait{0.5f} is due at 10.5.
  waitUntilTime = Scheduler().clock().time + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitRealtime& w) {
  MarkLeaf(*this, WaitKind::Realtime);
  waitUntilTime = Scheduler().clock().unscaledTime + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  MarkLeaf(*this, WaitKind::NextFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  MarkLeaf(*this, WaitKind::EndOfFrame);
  return {};
}

// The predicate is not tried here; IsReady first asks it in a later frame, even if it is true
// already.
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  MarkLeaf(*this, WaitKind::Until);
  waitPredicate = std::move(w.predicate);
  return {};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  return NestedAwaiter{nested.handle_};
}

// The caller keeps the nested routine and must keep it alive during the wait. One that is already
// done is passed over without suspending.
Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine& nested) {
  return NestedAwaiter{nested.handle_};
}

// Returning the child's handle runs it in place of the parent; the shared entry lets the child's
// waits become the leaf.
std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) {
  child.promise().continuation = parent;
  child.promise().entry = parent.promise().entry;
  return child;
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
  if (current_ == this) current_ = nullptr;
}

RoutineId RoutineScheduler::Start(ObjectId owner, Routine routine) {
  auto entry = std::make_unique<Entry>();
  entry->id = RoutineId{nextId_++};
  entry->owner = owner;
  entry->ownerless = owner.IsNull();
  entry->root = routine.Release();
  if (!entry->root) return {};
  // Set before the first resume, because the body may reach a wait or fail at once, and both use
  // the entry.
  entry->root.promise().entry = entry.get();
  // The entry is on the heap, so this reference holds when the routine starts others and entries_
  // grows.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  RoutineScheduler* previous = current_;
  current_ = this;
  ++passDepth_;
  e.root.resume();
  if (e.root.done()) e.finished = true;
  // Copied before Compact, which may free the entry.
  const RoutineId id = e.id;
  --passDepth_;
  current_ = previous;
  if (passDepth_ == 0) Compact();
  return id;
}

// A routine that stops itself runs on to its next suspension; the raised passDepth_ puts off its
// destruction until then.
void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id) e->finished = true;
  }
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll(ObjectId owner) {
  for (auto& e : entries_) {
    if (!e->ownerless && e->owner == owner) e->finished = true;
  }
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (auto& e : entries_) e->finished = true;
  if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == id && !e->finished; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

bool RoutineScheduler::IsReady(const Routine::promise_type& leaf) const {
  const bool laterFrame = clock_.frameCount > leaf.waitFrame;
  switch (leaf.waitKind) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Seconds: return laterFrame && clock_.time >= leaf.waitUntilTime;
    case Routine::WaitKind::Realtime: return laterFrame && clock_.unscaledTime >= leaf.waitUntilTime;
    case Routine::WaitKind::NextFrame: return laterFrame;
    case Routine::WaitKind::Until: return laterFrame && (!leaf.waitPredicate || leaf.waitPredicate());
    case Routine::WaitKind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::Resume(Entry& entry) {
  if (!entry.ownerless && !ObjectRegistry::Resolve(entry.owner)) {
    entry.finished = true;  // the owner went away while we waited
    return;
  }
  Routine::promise_type* leaf = entry.leaf;
  // The old wait is cleared first, since the routine may store its next one in this same promise.
  // After the resume only the root is examined: a nested leaf may have ended and been destroyed.
  leaf->waitKind = Routine::WaitKind::None;
  leaf->waitPredicate = nullptr;
  Routine::Handle::from_promise(*leaf).resume();
  if (entry.root.done()) entry.finished = true;
}

void RoutineScheduler::ResumeFrame() {
  RoutineScheduler* previous = current_;
  current_ = this;
  ++passDepth_;
  // Routines started during this pass have already run to their first wait; the snapshot of the
  // count keeps them for the next pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.finished && e.leaf && e.leaf->waitKind != Routine::WaitKind::EndOfFrame && IsReady(*e.leaf)) Resume(e);
  }
  --passDepth_;
  current_ = previous;
  Compact();
}

// waitFrame is not consulted, so an end-of-frame wait begun in ResumeFrame can end in the same
// frame. One renewed during this pass is left for the next.
void RoutineScheduler::ResumeEndOfFrame() {
  RoutineScheduler* previous = current_;
  current_ = this;
  ++passDepth_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.finished && e.leaf && e.leaf->waitKind == Routine::WaitKind::EndOfFrame) Resume(e);
  }
  --passDepth_;
  current_ = previous;
  Compact();
}

void RoutineScheduler::Compact() {
  if (passDepth_ > 0) return;
  ++passDepth_;  // destroying a frame may stop other routines; they are swept in the next round
  while (std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; })) {
    // The survivors close ranks in order; the finished wait in a buffer kept between frames.
    size_t kept = 0;
    // With A, a finished B, and C: A stays, B goes to the buffer, C moves from slot 2 to slot 1,
    // and the list shrinks to two.
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->finished) {
        finished_.push_back(std::move(entries_[i]));
      } else if (kept++ != i) {
        entries_[kept - 1] = std::move(entries_[i]);
      }
    }
    entries_.resize(kept);
    // Destructors run here may call Start or Stop; those change entries_ and not finished_, so
    // this loop stays valid.
    for (auto& e : finished_) e->root.destroy();
    finished_.clear();
  }
  --passDepth_;
}

}  // namespace engine

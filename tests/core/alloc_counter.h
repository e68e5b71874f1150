#pragma once
// Counts heap allocations at the level of malloc, so that the libraries' own (Bullet, Detour and
// Embree allocate with malloc, not with operator new) count as well as ours. Two counts: the
// allocations made on this thread while a scope is open (tests), and every allocation of the
// process on any thread (benchmarks, whose libraries may work on threads of their own).
// Defined once for the whole test binary and the benchmark binary in alloc_counter.cpp.

namespace testing_support {

class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

  // Allocations so far in this scope.
  long Count() const;

 private:
  long start_;
  bool previous_;
};

// Allocations so far in this process, on every thread.
long ProcessAllocationCount();

}  // namespace testing_support

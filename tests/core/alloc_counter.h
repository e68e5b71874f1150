#pragma once
// Counts heap allocations made on this thread while a scope is open, through a replacement of
// the global operator new (defined once for the whole test binary in alloc_counter.cpp).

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

}  // namespace testing_support

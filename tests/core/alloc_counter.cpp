#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long allocations = 0;
thread_local bool counting = false;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace testing_support {

AllocationScope::AllocationScope() : start_(allocations), previous_(counting) { counting = true; }
AllocationScope::~AllocationScope() { counting = previous_; }
long AllocationScope::Count() const { return allocations - start_; }

}  // namespace testing_support

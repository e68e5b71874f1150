#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {
// Read from inside malloc: in the static TLS block, so reading them never allocates.
[[gnu::tls_model("initial-exec")]] thread_local long allocations = 0;
[[gnu::tls_model("initial-exec")]] thread_local bool counting = false;
std::atomic<long> processAllocations{0};

void CountOne() {
  processAllocations.fetch_add(1, std::memory_order_relaxed);
  if (counting) ++allocations;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its own allocator stays in place (it checks that every release matches
// its allocation); its hooks see every allocation. (The interface header ships with clang only;
// the function is in GCC's runtime too.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                                         void (*onRelease)(const volatile void*));

namespace {
void OnAllocate(const volatile void*, std::size_t) { CountOne(); }
void OnRelease(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnRelease);
}  // namespace

#else
// The C library's allocation functions are replaced by counting ones that hand on to its own
// allocator, which glibc exports under these names. operator new allocates through malloc, so
// it is counted here too; every release meets the same allocator through free.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  CountOne();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  CountOne();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  CountOne();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
  CountOne();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  CountOne();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  CountOne();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace testing_support {

AllocationScope::AllocationScope() : start_(allocations), previous_(counting) { counting = true; }
AllocationScope::~AllocationScope() { counting = previous_; }
long AllocationScope::Count() const { return allocations - start_; }

long ProcessAllocationCount() { return processAllocations.load(std::memory_order_relaxed); }

}  // namespace testing_support

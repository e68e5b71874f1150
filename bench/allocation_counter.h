#pragma once
// Every operator new of the bench binary is counted, so a benchmark can show that its steady
// state allocates nothing.

namespace bench {

// Calls of operator new so far in this process.
long AllocationCount();

}  // namespace bench

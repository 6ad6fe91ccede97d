// Large allocations that fail on request, to show how the output reports a lack of memory. The
// test program replaces the global operator new for this.
#pragma once

#include <cstddef>

namespace z210test {

// From now on the n-th allocation (1-based) of at least minBytes fails; the ones after it
// succeed again. n = 0 disarms.
void FailLargeAllocation(int n, std::size_t minBytes);

}  // namespace z210test

/*
 * Routes every global new and delete through malloc and free so that a test can fail one chosen
 * large allocation. FailLargeAllocation sets a size floor and a countdown; ShouldFail ignores
 * smaller requests and counts down on larger ones. Throwing forms then throw std::bad_alloc, and
 * nothrow forms return null.
 */
#include "allocation_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_countdown{0};
std::atomic<std::size_t> g_minBytes{0};

// With n = 2: the first large allocation sees 2 and passes, the second sees 1 and fails, and the
// count of 0 lets all later ones pass.
bool ShouldFail(std::size_t size) {
    if (size < g_minBytes.load() || g_countdown.load() <= 0) return false;
    return g_countdown.fetch_sub(1) == 1;
}

}  // namespace

namespace z210test {

void FailLargeAllocation(int n, std::size_t minBytes) {
    g_minBytes = minBytes;
    g_countdown = n;
}

}  // namespace z210test

namespace {

// A zero size asks malloc for one byte, since malloc(0) may return null and would then throw.
void* Allocate(std::size_t size) noexcept { return ShouldFail(size) ? nullptr : std::malloc(size ? size : 1); }

}  // namespace

// Every form, since a sanitizer runtime brings its own of each.
void* operator new(std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

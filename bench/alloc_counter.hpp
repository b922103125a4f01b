// Counts every heap allocation of the program: it replaces the global operator new (all
// its forms; libstdc++ routes the array and nothrow forms through these). Include it in
// exactly ONE source file of a program: the replacements are ordinary definitions.
//
// bench::allocations() is the count so far. A program that reports a zero should first
// check that building something moved the count, or a zero may only mean that another
// operator new is in use.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::uint64_t> gAllocations{0};

inline std::uint64_t allocations() { return gAllocations.load(std::memory_order_relaxed); }

namespace detail {

inline void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

inline void* allocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants the size to be a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace detail
}  // namespace bench

void* operator new(std::size_t size) { return bench::detail::allocate(size); }
void* operator new[](std::size_t size) { return bench::detail::allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return bench::detail::allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return bench::detail::allocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

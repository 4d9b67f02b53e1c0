#include "tests/processor/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define HUSHLON_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define HUSHLON_COUNT_ALLOCATIONS 0
 #endif
#endif

#if ! defined(HUSHLON_COUNT_ALLOCATIONS) && ! defined(__GLIBC__)
 #define HUSHLON_COUNT_ALLOCATIONS 0
#endif

#ifndef HUSHLON_COUNT_ALLOCATIONS
 #define HUSHLON_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Plain thread-locals of the executable: reading them allocates nothing.
thread_local bool counting = false;
thread_local int64_t allocations = 0;
thread_local int64_t releases = 0;

[[maybe_unused]] inline void countAllocation() noexcept
{
    if (counting)
        ++allocations;
}

[[maybe_unused]] inline void countFree (const void* p) noexcept
{
    if (counting && p != nullptr)
        ++releases;
}
} // namespace

namespace allocation_counter
{
bool available() noexcept
{
    return HUSHLON_COUNT_ALLOCATIONS != 0;
}

void start() noexcept
{
    allocations = 0;
    releases = 0;
    counting = true;
}

int64_t stop() noexcept
{
    counting = false;
    return allocations;
}

int64_t frees() noexcept
{
    return releases;
}
} // namespace allocation_counter

#if HUSHLON_COUNT_ALLOCATIONS
// The executable's own definitions of the C allocation functions take the place of glibc's for
// every module of the process, shared libraries included (glibc calls them through its PLT, and
// libstdc++'s operator new and delete call malloc and free). They count and hand on to glibc's
// allocator, so that all memory still comes from one heap. They must be exported from the
// executable although the project builds with hidden visibility.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

__attribute__ ((visibility ("default"))) void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

__attribute__ ((visibility ("default"))) void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

__attribute__ ((visibility ("default"))) void* realloc (void* p, std::size_t size) noexcept
{
    countAllocation();
    return __libc_realloc (p, size);
}

__attribute__ ((visibility ("default"))) void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

__attribute__ ((visibility ("default"))) void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

__attribute__ ((visibility ("default"))) int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();

    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;

    void* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}

__attribute__ ((visibility ("default"))) void free (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}
} // extern "C"
#endif

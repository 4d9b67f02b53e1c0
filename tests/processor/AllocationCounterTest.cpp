// The render-thread tests trust the allocation counter to see every way to the heap: a count of
// zero proves nothing if a malloc inside JUCE or the C library would have gone unseen.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/processor/AllocationCounter.h"

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace
{
// Called through volatile pointers, so that the compiler can neither see the calls nor drop an
// allocation that it sees freed at once.
void* (*volatile callMalloc) (std::size_t) = std::malloc;
void* (*volatile callCalloc) (std::size_t, std::size_t) = std::calloc;
void* (*volatile callRealloc) (void*, std::size_t) = std::realloc;
void* (*volatile callAlignedAlloc) (std::size_t, std::size_t) = std::aligned_alloc;
int (*volatile callPosixMemalign) (void**, std::size_t, std::size_t) = posix_memalign;
char* (*volatile callStrdup) (const char*) = strdup;
void (*volatile callFree) (void*) = std::free;
void* (*volatile callOperatorNew) (std::size_t) = ::operator new;
void (*volatile callOperatorDelete) (void*) = ::operator delete;

// Where a container's memory is shown to the outside world, so that its allocation stays.
const void* volatile escaped = nullptr;

struct Counted
{
    int64_t allocations, frees;
};

Counted count (const std::function<void()>& work)
{
    allocation_counter::start();
    work();
    const auto allocations = allocation_counter::stop();
    return { allocations, allocation_counter::frees() };
}
} // namespace

TEST (AllocationCounter, SeesEveryWayToTheHeap)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer or ThreadSanitizer";

    struct Case
    {
        const char* what;
        std::function<void()> work;
        Counted expected;
    };

    void* kept = nullptr;

    // clang-format off
    const Case cases[] {
        { "malloc", [&] { kept = callMalloc (24); }, { 1, 0 } },
        { "free", [&] { callFree (kept); }, { 0, 1 } },
        { "malloc and free", [] { callFree (callMalloc (24)); }, { 1, 1 } },
        { "calloc", [] { callFree (callCalloc (4, 8)); }, { 1, 1 } },
        { "realloc of a block", [] { callFree (callRealloc (callMalloc (8), 4096)); }, { 2, 1 } },
        { "realloc of nothing", [] { callFree (callRealloc (nullptr, 64)); }, { 1, 1 } },
        { "aligned_alloc", [] { callFree (callAlignedAlloc (64, 256)); }, { 1, 1 } },
        { "posix_memalign", []
          {
              void* p = nullptr;
              ASSERT_EQ (callPosixMemalign (&p, 32, 100), 0);
              callFree (p);
          }, { 1, 1 } },
#if defined(__GLIBC__)
        { "memalign", [] { callFree (memalign (16, 40)); }, { 1, 1 } },
#endif
        { "free of nothing", [] { callFree (nullptr); }, { 0, 0 } },
        // Allocations made inside shared libraries: the C library's own, and the C++ library's.
        { "strdup", [] { callFree (callStrdup ("noise")); }, { 1, 1 } },
        { "operator new and delete", [] { callOperatorDelete (callOperatorNew (16)); }, { 1, 1 } },
        { "std::vector", [] { std::vector<float> v (1000); escaped = v.data(); }, { 1, 1 } },
        { "std::make_unique<float[]>", [] { auto p = std::make_unique<float[]> (64); escaped = p.get(); }, { 1, 1 } },
        { "juce::HeapBlock", [] { juce::HeapBlock<float> block (256, true); escaped = block.get(); }, { 1, 1 } },
        { "juce::String", [] { juce::String text ("a text that JUCE keeps on the heap"); escaped = text.toRawUTF8(); }, { 1, 1 } },
        { "arithmetic", [] { volatile float x = 1.0f; x = x * 2.0f; }, { 0, 0 } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        const auto counted = count (c.work);
        EXPECT_EQ (counted.allocations, c.expected.allocations) << c.what;
        EXPECT_EQ (counted.frees, c.expected.frees) << c.what;
    }
}

// Only the calling thread's calls count: JUCE's timer and message threads may allocate while the
// render thread is watched.
TEST (AllocationCounter, CountsOnlyTheCallingThread)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer or ThreadSanitizer";

    std::atomic<int> stage { 0 };
    std::thread other (
        [&]
        {
            while (stage.load() != 1)
                std::this_thread::yield();

            callFree (callMalloc (100));
            stage.store (2);
        });

    allocation_counter::start();
    stage.store (1);
    while (stage.load() != 2)
        std::this_thread::yield();
    const auto allocations = allocation_counter::stop();

    other.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (allocation_counter::frees(), 0);
}

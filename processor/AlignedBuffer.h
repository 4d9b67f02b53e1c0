#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// A fixed-size, zero-filled array with cache-line alignment (enough for any vector load). It is
// allocated once, when its owner is built, and never resized; the render thread only reads and
// writes its elements.
template <typename T>
class AlignedBuffer
{
public:
    static_assert (std::is_trivially_copyable<T>::value, "holds plain sample data only");

    static constexpr std::size_t alignment = 64;

    explicit AlignedBuffer (std::size_t count)
        : storage (static_cast<T*> (::operator new (count * sizeof (T), std::align_val_t { alignment }))),
          numElements (count)
    {
        clear();
    }

    void clear() noexcept { std::fill (storage.get(), storage.get() + numElements, T {}); }

    T* data() noexcept { return storage.get(); }
    const T* data() const noexcept { return storage.get(); }
    std::size_t size() const noexcept { return numElements; }

    T& operator[] (std::size_t index) noexcept { return storage.get()[index]; }
    const T& operator[] (std::size_t index) const noexcept { return storage.get()[index]; }

private:
    struct Release
    {
        void operator() (T* p) const noexcept { ::operator delete (p, std::align_val_t { alignment }); }
    };

    std::unique_ptr<T, Release> storage;
    std::size_t numElements;
};

// GS::PlatformAllocator: the allocator of the platform's containers. Their storage is always made
// and released by the platform library (GS::AllocateStorage / GS::FreeStorage), never by the
// global allocator of whichever module's inline code happens to grow or destroy them, so a
// container may be built in an add-on and released in the host, or the reverse.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "GS/Memory.hpp"

namespace GS {

template <typename T>
class PlatformAllocator {
public:
    using value_type = T;

    PlatformAllocator() noexcept = default;
    template <typename U>
    PlatformAllocator(const PlatformAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateStorage(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeStorage(p, n * sizeof(T), alignof(T)); }

    template <typename U>
    bool operator==(const PlatformAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const PlatformAllocator<U>&) const noexcept
    {
        return false;
    }
};

}  // namespace GS

#pragma once
// An allocator for arrays that may grow to megabytes: such an array takes whole huge pages, from
// one's start, and asks for them, so that its pages come in a few faults; a smaller one is
// allocated as usual.
#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

template <class T>
class HugePageAllocator {
public:
    using value_type = T;
    static constexpr std::size_t kHugePage = 2 * 1024 * 1024;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
        void* data = ::operator new(wholePages(bytes), std::align_val_t(kHugePage));
#if defined(__linux__)
        madvise(data, wholePages(bytes), MADV_HUGEPAGE);
#endif
        return static_cast<T*>(data);
    }

    // Unsized: not every compiler offers sized deallocation by default.
    void deallocate(T* data, std::size_t n) noexcept
    {
        ::operator delete(data, std::align_val_t(n * sizeof(T) < kHugePage ? alignof(T) : kHugePage));
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static std::size_t wholePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
};

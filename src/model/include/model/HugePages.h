#pragma once

#include <cstddef>
#include <new>

// Long records are read at random places (a jump, a step back): in small pages
// every such read also misses the address translation, so the big arrays they
// read are asked to come in huge pages. All of it is a hint: where the system
// gives none, nothing changes but the speed.

// Memory not yet touched: its huge-page-aligned part comes in huge pages as it
// is first written.
void PreferHugePages(void* p, std::size_t nBytes);

// Blocks of at least a huge page: whole huge pages of their own, aligned, so
// that every byte of them is in one. Smaller blocks come from the heap.
void* AllocateHugePageBlock(std::size_t nBytes, std::size_t nAlign);
void FreeHugePageBlock(void* p, std::size_t nBytes, std::size_t nAlign) noexcept;

template <class T>
struct CHugePageAllocator
{
    using value_type = T;

    CHugePageAllocator() = default;
    template <class U>
    CHugePageAllocator(const CHugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateHugePageBlock(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeHugePageBlock(p, n * sizeof(T), alignof(T)); }

    template <class U>
    bool operator==(const CHugePageAllocator<U>&) const noexcept { return true; }
};

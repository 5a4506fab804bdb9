#include "model/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t n) { return (n + kHuge - 1) & ~(kHuge - 1); }

// The whole huge pages inside [p, p + nBytes), or none.
bool AlignedPart(void* p, std::size_t nBytes, void*& begin, std::size_t& n)
{
    const auto first = RoundedUp(reinterpret_cast<std::uintptr_t>(p));
    const auto last = (reinterpret_cast<std::uintptr_t>(p) + nBytes) & ~std::uintptr_t{kHuge - 1};
    if (last <= first)
        return false;
    begin = reinterpret_cast<void*>(first);
    n = last - first;
    return true;
}

} // namespace

void PreferHugePages(void* p, std::size_t nBytes)
{
#ifdef MADV_HUGEPAGE
    void* begin;
    std::size_t n;
    if (AlignedPart(p, nBytes, begin, n))
        ::madvise(begin, n, MADV_HUGEPAGE);
#else
    (void)p;
    (void)nBytes;
#endif
}

void* AllocateHugePageBlock(std::size_t nBytes, std::size_t nAlign)
{
    if (nBytes < kHuge)
        return ::operator new(nBytes, std::align_val_t{nAlign});
    const std::size_t n = RoundedUp(nBytes);
    // One huge page more than needed, to cut an aligned block out of.
    void* mapped = ::mmap(nullptr, n + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = RoundedUp(start);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + kHuge - aligned; tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + n), tail);
    void* block = reinterpret_cast<void*>(aligned);
    PreferHugePages(block, n);
    return block;
}

void FreeHugePageBlock(void* p, std::size_t nBytes, std::size_t nAlign) noexcept
{
    if (nBytes < kHuge)
        ::operator delete(p, std::align_val_t{nAlign});
    else
        ::munmap(p, RoundedUp(nBytes));
}

#include "model/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

struct alignas(64) Line
{
    std::uint32_t value[16];
};

} // namespace

// Below a huge page a block is the heap's, at the type's alignment; from one
// on it is whole huge pages, aligned to one. Every byte can be written.
TEST(HugePages, BlocksAreAlignedAndWhole)
{
    for (const std::size_t n : {std::size_t{1}, std::size_t{1000}, kHuge - 64, kHuge, kHuge + 64, 3 * kHuge + 4096}) {
        SCOPED_TRACE(n);
        void* p = AllocateHugePageBlock(n, 64);
        ASSERT_NE(p, nullptr);
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        EXPECT_EQ(address % 64, 0u);
        if (n >= kHuge) {
            EXPECT_EQ(address % kHuge, 0u);
        }
        std::memset(p, 0xA5, n);
        EXPECT_EQ(static_cast<unsigned char*>(p)[n - 1], 0xA5);
        FreeHugePageBlock(p, n, 64);
    }
}

// A vector growing past a huge page, and shrunk and swapped, keeps its values.
TEST(HugePages, VectorKeepsItsValuesAcrossTheThreshold)
{
    std::vector<Line, CHugePageAllocator<Line>> lines;
    const std::size_t count = 3 * kHuge / sizeof(Line);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(Line{{static_cast<std::uint32_t>(i)}});
    for (std::size_t i = 0; i < count; i += 997)
        ASSERT_EQ(lines[i].value[0], i);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lines.data()) % 64, 0u);
    lines.resize(10);
    lines.shrink_to_fit();
    decltype(lines) other;
    other.swap(lines);
    EXPECT_EQ(other.size(), 10u);
    EXPECT_EQ(other[9].value[0], 9u);
}

// The hint changes no byte, on memory written before or not, however placed.
TEST(HugePages, TheHintKeepsTheContent)
{
    std::vector<std::uint32_t> values(3 * kHuge / sizeof(std::uint32_t) + 5);
    std::iota(values.begin(), values.end(), 0u);
    PreferHugePages(values.data(), values.size() * sizeof(std::uint32_t));
    PreferHugePages(values.data() + 1, 100);
    PreferHugePages(values.data(), 0);
    PreferHugePages(values.data() + 3, values.size() * sizeof(std::uint32_t) - 12);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], i);
}

// The crowded cells' entry store against a sorted multiset of the same keys: the
// top, the size and the entries must agree after every step, whichever of the
// run and the heap an entry went to.
#include "model/KeyHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

struct TestEntry
{
    unsigned key;
    int id;
};

void ExpectSame(const CKeyHeap<TestEntry>& heap, const std::multiset<unsigned>& keys)
{
    ASSERT_EQ(heap.Size(), keys.size());
    ASSERT_EQ(heap.Empty(), keys.empty());
    if (!keys.empty()) {
        ASSERT_EQ(heap.Top().key, *keys.begin());
    }
    std::vector<unsigned> held;
    heap.ForEach([&](const TestEntry& e) { held.push_back(e.key); });
    std::sort(held.begin(), held.end());
    ASSERT_EQ(held, std::vector<unsigned>(keys.begin(), keys.end()));
}

TEST(KeyHeap, AgreesWithASortedSetUnderPushesPopsAndRefreshes)
{
    // Mostly rising keys (the run), some older ones (the heap), refreshes to the
    // newest key and to a little later one, pops, and clearing.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto percent = [&] { return std::uniform_int_distribution<int>(0, 99)(rng); };
        CKeyHeap<TestEntry> heap;
        std::multiset<unsigned> keys;
        unsigned next = 0;
        for (int step = 0; step < 3000; ++step) {
            const int op = percent();
            if (op < 40) {
                const bool rising = percent() < 70;
                const unsigned key = rising ? next++ : std::uniform_int_distribution<unsigned>(0, next)(rng);
                heap.Push({key, step});
                keys.insert(key);
            } else if (op < 60 && !keys.empty()) {
                heap.PopTop();
                keys.erase(keys.begin());
            } else if (op < 90 && !keys.empty()) {
                const unsigned top = *keys.begin();
                const unsigned key = percent() < 60 ? next++ : top + std::uniform_int_distribution<unsigned>(0, 3)(rng);
                heap.ReplaceTop({key, step});
                keys.erase(keys.begin());
                keys.insert(key);
            } else if (op == 99) {
                heap.Clear();
                keys.clear();
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSame(heap, keys)) << "seed " << seed << " step " << step;
        }
        heap.Release();
        EXPECT_TRUE(heap.Empty());
    }
}

} // namespace

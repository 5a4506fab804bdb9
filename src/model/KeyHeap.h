#pragma once

// A min-heap on .key, four children to a node: half the levels of a binary heap,
// and a node's children side by side, so that sifting through a heap far larger
// than the cache (one crowded cell of a long record) touches half the lines.

#include <cstddef>
#include <vector>

namespace KeyHeap {

constexpr std::size_t kArity = 4;

// Moves heap[i] down to its place below.
template <class Entry> void SiftDown(std::vector<Entry>& heap, std::size_t i)
{
    const std::size_t size = heap.size();
    const Entry moving = heap[i];
    for (;;) {
        const std::size_t first = kArity * i + 1;
        if (first >= size)
            break;
        const std::size_t end = first + kArity < size ? first + kArity : size;
        std::size_t least = first;
        for (std::size_t c = first + 1; c < end; ++c)
            if (heap[c].key < heap[least].key)
                least = c;
        if (heap[least].key >= moving.key)
            break;
        heap[i] = heap[least];
        i = least;
    }
    heap[i] = moving;
}

template <class Entry> void Push(std::vector<Entry>& heap, const Entry& e)
{
    std::size_t i = heap.size();
    heap.push_back(e);
    while (i > 0) {
        const std::size_t parent = (i - 1) / kArity;
        if (heap[parent].key <= e.key)
            break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = e;
}

// Drops the top.
template <class Entry> void PopTop(std::vector<Entry>& heap)
{
    heap.front() = heap.back();
    heap.pop_back();
    if (!heap.empty())
        SiftDown(heap, 0);
}

template <class Entry> void Make(std::vector<Entry>& heap)
{
    if (heap.size() < 2)
        return;
    for (std::size_t i = (heap.size() - 2) / kArity + 1; i-- > 0;)
        SiftDown(heap, i);
}

} // namespace KeyHeap

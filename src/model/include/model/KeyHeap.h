#pragma once

// The entries of a crowded cell, smallest .key first: a sorted run beside a heap.
//
// Most entries come in with a key past every other (a new string, or a string
// moved to the tail and refreshed), so they are appended to the run and leave it
// from its front, in constant time and touching memory in order. Only an entry
// with an older key goes into the heap, which has four children to a node: half
// the levels of a binary heap, and a node's children side by side, for heaps far
// larger than the cache.

#include <cstddef>
#include <vector>

template <class Entry> class CKeyHeap
{
public:
    bool Empty() const { return m_heap.empty() && m_head == m_run.size(); }
    std::size_t Size() const { return m_heap.size() + (m_run.size() - m_head); }

    // The entry with the smallest key; not empty.
    const Entry& Top() const { return TopInRun() ? m_run[m_head] : m_heap.front(); }

    void Push(const Entry& e)
    {
        if (m_head == m_run.size()) {
            m_run.clear();
            m_head = 0;
        }
        if (m_run.empty() || m_run.back().key <= e.key)
            m_run.push_back(e);
        else
            PushOnHeap(e);
    }

    void PopTop()
    {
        if (TopInRun())
            PopRunFront();
        else
            PopHeapTop();
    }

    // The top with a key no smaller than it had.
    void ReplaceTop(const Entry& e)
    {
        if (!TopInRun() && (m_head == m_run.size() || e.key < m_run.back().key)) {
            m_heap.front() = e;
            SiftDown(0);
            return;
        }
        PopTop();
        Push(e);
    }

    template <class F> void ForEach(F&& f) const
    {
        for (std::size_t i = m_head; i < m_run.size(); ++i)
            f(m_run[i]);
        for (const Entry& e : m_heap)
            f(e);
    }

    // Keeps the storage.
    void Clear()
    {
        m_run.clear();
        m_heap.clear();
        m_head = 0;
    }

    void Release()
    {
        std::vector<Entry>().swap(m_run);
        std::vector<Entry>().swap(m_heap);
        m_head = 0;
    }

private:
    static constexpr std::size_t kArity = 4;

    bool TopInRun() const { return m_head < m_run.size() && (m_heap.empty() || m_run[m_head].key <= m_heap.front().key); }

    // The used front of the run is dropped once it is a quarter of the run.
    void PopRunFront()
    {
        ++m_head;
        if (m_head >= 64 && m_head * 4 >= m_run.size()) {
            m_run.erase(m_run.begin(), m_run.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }

    void PopHeapTop()
    {
        m_heap.front() = m_heap.back();
        m_heap.pop_back();
        if (!m_heap.empty())
            SiftDown(0);
    }

    void PushOnHeap(const Entry& e)
    {
        std::size_t i = m_heap.size();
        m_heap.push_back(e);
        while (i > 0) {
            const std::size_t parent = (i - 1) / kArity;
            if (m_heap[parent].key <= e.key)
                break;
            m_heap[i] = m_heap[parent];
            i = parent;
        }
        m_heap[i] = e;
    }

    void SiftDown(std::size_t i)
    {
        const std::size_t size = m_heap.size();
        const Entry moving = m_heap[i];
        for (;;) {
            const std::size_t first = kArity * i + 1;
            if (first >= size)
                break;
            const std::size_t end = first + kArity < size ? first + kArity : size;
            std::size_t least = first;
            for (std::size_t c = first + 1; c < end; ++c)
                if (m_heap[c].key < m_heap[least].key)
                    least = c;
            if (m_heap[least].key >= moving.key)
                break;
            m_heap[i] = m_heap[least];
            i = least;
        }
        m_heap[i] = moving;
    }

    std::vector<Entry> m_run;    // sorted by key from m_head on; before it, used
    std::size_t m_head = 0;
    std::vector<Entry> m_heap;   // the rest
};

// Runs of one-cell strings (invariant 2). At a crowded cell every string of
// that cell alone joins one run, whatever came between, so that a removal
// there drops them all as one node; their keys are then kept as ranges.
#include "model/StoneStrings.h"

#include <algorithm>

// The run's first string has left it: its key is the next one. A run left
// with one string needs no ranges.
void CStoneStrings::DropFirstGappedKey(NodeId run)
{
    Node& n = m_nodes[static_cast<std::size_t>(run)];
    KeyRun& keys = m_keyRuns[static_cast<std::size_t>(n.keyRun)];
    KeyRange& first = keys.ranges[keys.head];
    if (first.count > 1) {
        ++first.key;
        --first.count;
    } else {
        ++keys.head;
        --m_nKeyRanges;
    }
    SetKey(run, keys.ranges[keys.head].key);
    if (n.stringCount == 1) {
        ReleaseKeyRun(n);
        return;
    }
    // The used front goes once it is a quarter of the ranges.
    if (keys.head >= 64 && keys.head * 4 >= keys.ranges.size()) {
        keys.ranges.erase(keys.ranges.begin(), keys.ranges.begin() + static_cast<std::ptrdiff_t>(keys.head));
        keys.head = 0;
    }
}

// Off the free list, emptied there: a freed key run keeps its ranges until
// then, for a removal undone (invariant 9).
std::int32_t CStoneStrings::NewKeyRun()
{
    if (!m_freeKeyRuns.empty()) {
        const std::int32_t index = m_freeKeyRuns.back();
        m_freeKeyRuns.pop_back();
        KeyRun& keys = m_keyRuns[static_cast<std::size_t>(index)];
        keys.ranges.clear();
        keys.head = 0;
        return index;
    }
    m_keyRuns.emplace_back();
    return static_cast<std::int32_t>(m_keyRuns.size() - 1);
}

void CStoneStrings::ReleaseKeyRun(Node& n)
{
    const KeyRun& keys = m_keyRuns[static_cast<std::size_t>(n.keyRun)];
    m_nKeyRanges -= static_cast<std::int64_t>(keys.ranges.size() - keys.head);
    m_freeKeyRuns.push_back(n.keyRun);
    n.keyRun = kNoKeyRun;
}

// The strings of single nodes sorted, and each run with gaps, in order
// already, merged in: a crowded cell's run may hold most of the strings.
std::vector<CStoneStrings::Stretch> CStoneStrings::StretchesInListOrder() const
{
    std::vector<Stretch> single;
    std::vector<NodeId> gapped;
    single.reserve(static_cast<std::size_t>(m_nLiveNodes));
    for (NodeId id = 0; id < static_cast<NodeId>(m_nodes.size()); ++id) {
        const Node& n = m_nodes[static_cast<std::size_t>(id)];
        if (n.parent != id || !IsLive(n))
            continue;
        if (n.keyRun == kNoKeyRun)
            single.push_back({KeyOf(id), id, static_cast<std::uint32_t>(n.stringCount)});
        else
            gapped.push_back(id);
    }
    const auto byKey = [](const Stretch& a, const Stretch& b) { return a.key < b.key; };
    std::sort(single.begin(), single.end(), byKey);
    if (gapped.empty())
        return single;

    // One cursor per run and one for the rest, smallest key on top.
    struct Cursor
    {
        std::uint32_t key;
        NodeId node;        // kNoNode for the single nodes
        std::size_t at;     // the next range, or the next single node
    };
    std::vector<Cursor> cursors;
    const auto later = [](const Cursor& a, const Cursor& b) { return a.key > b.key; };
    if (!single.empty())
        cursors.push_back({single.front().key, kNoNode, 0});
    for (const NodeId id : gapped) {
        const KeyRun& keys = m_keyRuns[static_cast<std::size_t>(m_nodes[static_cast<std::size_t>(id)].keyRun)];
        cursors.push_back({keys.ranges[keys.head].key, id, keys.head});
    }
    std::make_heap(cursors.begin(), cursors.end(), later);
    std::vector<Stretch> stretches;
    stretches.reserve(static_cast<std::size_t>(m_nLiveNodes + m_nKeyRanges));
    while (!cursors.empty()) {
        std::pop_heap(cursors.begin(), cursors.end(), later);
        Cursor& c = cursors.back();
        bool more;
        if (c.node == kNoNode) {
            stretches.push_back(single[c.at]);
            more = ++c.at < single.size();
            if (more)
                c.key = single[c.at].key;
        } else {
            const KeyRun& keys = m_keyRuns[static_cast<std::size_t>(m_nodes[static_cast<std::size_t>(c.node)].keyRun)];
            stretches.push_back({keys.ranges[c.at].key, c.node, keys.ranges[c.at].count});
            more = ++c.at < keys.ranges.size();
            if (more)
                c.key = keys.ranges[c.at].key;
        }
        if (more)
            std::push_heap(cursors.begin(), cursors.end(), later);
        else
            cursors.pop_back();
    }
    return stretches;
}

// Compaction of the string storage (invariant 7).
#include "model/StoneStrings.h"

#include <algorithm>

// Drops the nodes that only heap entries and links still name: every entry is
// resolved to its live string, one entry per string and cell, and the live
// strings are renumbered in list order with dense keys. Runs between joins only,
// so no search sees it; amortised over the joins that made the garbage.
void CStoneStrings::Compact()
{
    ForgetRemovals();   // it renumbers the nodes the log names
    const std::vector<Stretch> stretches = StretchesInListOrder();

    std::vector<NodeId> renumbered(m_nodes.size(), kNoNode);
    std::vector<Node> nodes;
    std::vector<std::uint64_t> places{kNoPlace};
    std::vector<CellSet> cellSets(1);
    std::vector<KeyRun> keyRuns;
    nodes.reserve(static_cast<std::size_t>(m_nLiveNodes));
    places.reserve(static_cast<std::size_t>(m_nLiveNodes) + 1);
    std::uint32_t key = 0;
    for (const Stretch& s : stretches) {
        const Node& old = m_nodes[static_cast<std::size_t>(s.node)];
        NodeId fresh = renumbered[static_cast<std::size_t>(s.node)];
        if (fresh == kNoNode) {
            // Met first at its first key.
            fresh = static_cast<NodeId>(nodes.size());
            renumbered[static_cast<std::size_t>(s.node)] = fresh;
            Node n = old;
            places.push_back(std::uint64_t{key} << 32 | static_cast<std::uint32_t>(fresh));
            n.parent = fresh;
            n.pinned = false;
            n.searchMark = 0;
            if (old.cellSet != kNoCellSet) {
                n.cellSet = static_cast<std::int32_t>(cellSets.size());
                cellSets.push_back(m_cellSets[static_cast<std::size_t>(old.cellSet)]);
            }
            if (old.keyRun != kNoKeyRun) {
                // Its old storage: the stretches hold what it said.
                n.keyRun = static_cast<std::int32_t>(keyRuns.size());
                keyRuns.emplace_back().ranges.swap(m_keyRuns[static_cast<std::size_t>(old.keyRun)].ranges);
                keyRuns.back().ranges.clear();
            }
            nodes.push_back(n);
        }
        if (old.keyRun != kNoKeyRun) {
            // Ranges that only dropped strings kept apart become one.
            auto& ranges = keyRuns[static_cast<std::size_t>(nodes[static_cast<std::size_t>(fresh)].keyRun)].ranges;
            if (!ranges.empty() && ranges.back().key + ranges.back().count == key)
                ranges.back().count += s.count;
            else
                ranges.push_back({key, s.count});
        }
        key += s.count;
    }
    m_nKeyRanges = 0;
    std::vector<std::int32_t> freeKeyRuns;
    for (Node& n : nodes) {
        if (n.keyRun == kNoKeyRun)
            continue;
        const auto index = n.keyRun;
        if (keyRuns[static_cast<std::size_t>(index)].ranges.size() == 1) {
            n.keyRun = kNoKeyRun;   // consecutive keys now
            freeKeyRuns.push_back(index);
        } else {
            m_nKeyRanges += static_cast<std::int64_t>(keyRuns[static_cast<std::size_t>(index)].ranges.size());
        }
    }
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (!IsHeap(cell)) {
            for (int i = 0; i < m_slotCount[cell]; ++i)
                m_slots[cell][i] = renumbered[m_slots[cell][i]];
            continue;
        }
        const auto mark = static_cast<std::uint32_t>(cell + 1);
        std::vector<Entry> kept;
        m_heaps[cell].ForEach([&](const Entry& e) {
            const NodeId root = Find(e.node);
            if (!IsLive(m_nodes[root]))
                return;
            const NodeId fresh = renumbered[root];
            Node& n = nodes[fresh];
            if (n.searchMark == mark)
                return;
            n.searchMark = mark;
            n.pinned = true;
            kept.push_back({static_cast<std::uint32_t>(places[fresh + 1] >> 32), fresh});
        });
        // In key order, so that they all go to the sorted run.
        std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        m_heaps[cell].Clear();
        for (const Entry& e : kept)
            m_heaps[cell].Push(e);
    }
    for (Node& n : nodes)
        n.searchMark = 0;
    // Keys are dense now, so the tail holds the latest one.
    m_lastKeyHolder = stretches.empty() ? kNoNode : renumbered[static_cast<std::size_t>(stretches.back().node)];
    for (NodeId& run : m_runOf)
        run = static_cast<std::size_t>(run) < renumbered.size() ? renumbered[static_cast<std::size_t>(run)] : kNoNode;
    m_nodes.swap(nodes);
    m_places.swap(places);
    m_cellSets.swap(cellSets);
    m_keyRuns.swap(keyRuns);
    m_freeKeyRuns.swap(freeKeyRuns);
    m_freeNodes.clear();
    m_freeCellSets.clear();
    m_nextKey = key;
    m_mark = 0;
    m_nGarbage = 0;
    m_keyLimit = kLastUsableKey;
}

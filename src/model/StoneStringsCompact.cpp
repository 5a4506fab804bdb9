// Compaction of the string storage (invariant 7).
#include "model/StoneStrings.h"

#include <algorithm>

std::vector<CStoneStrings::NodeId> CStoneStrings::LiveInListOrder() const
{
    std::vector<NodeId> live;
    live.reserve(static_cast<std::size_t>(m_nLiveNodes));
    for (NodeId id = 0; id < static_cast<NodeId>(m_nodes.size()); ++id)
        if (m_nodes[id].parent == id && IsLive(m_nodes[id]))
            live.push_back(id);
    std::sort(live.begin(), live.end(), [this](NodeId a, NodeId b) { return KeyOf(a) < KeyOf(b); });
    return live;
}

// Drops the nodes that only heap entries and links still name: every entry is
// resolved to its live string, one entry per string and cell, and the live
// strings are renumbered in list order with dense keys. Runs between joins only,
// so no search sees it; amortised over the joins that made the garbage.
void CStoneStrings::Compact()
{
    ForgetRemovals();   // it renumbers the nodes the log names
    const std::vector<NodeId> live = LiveInListOrder();

    std::vector<NodeId> renumbered(m_nodes.size(), kNoNode);
    std::vector<Node> nodes;
    std::vector<std::uint64_t> places{kNoPlace};
    std::vector<CellSet> cellSets(1);
    nodes.reserve(live.size());
    places.reserve(live.size() + 1);
    std::uint32_t key = 0;
    for (const NodeId id : live) {
        const Node& old = m_nodes[id];
        const auto fresh = static_cast<NodeId>(nodes.size());
        renumbered[id] = fresh;
        Node n = old;
        places.push_back(std::uint64_t{key} << 32 | static_cast<std::uint32_t>(fresh));
        key += static_cast<std::uint32_t>(old.stringCount);
        n.parent = fresh;
        n.pinned = false;
        n.searchMark = 0;
        if (old.cellSet != kNoCellSet) {
            n.cellSet = static_cast<std::int32_t>(cellSets.size());
            cellSets.push_back(m_cellSets[old.cellSet]);
        }
        nodes.push_back(n);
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
    m_lastKeyHolder = nodes.empty() ? kNoNode : static_cast<NodeId>(nodes.size() - 1);
    m_nodes.swap(nodes);
    m_places.swap(places);
    m_cellSets.swap(cellSets);
    m_freeNodes.clear();
    m_freeCellSets.clear();
    m_nextKey = key;
    m_mark = 0;
    m_nGarbage = 0;
    m_keyLimit = kLastUsableKey;
}

// Removals undone (invariant 9): a position changed by hand only goes back to
// the strings it had, at the cost of the removals themselves.
#include "model/StoneStrings.h"

void CStoneStrings::KeepRemovalsUndoable()
{
    Build();
    ForgetRemovals();
    m_removals.open = true;
    m_removals.nCount = m_nCount;
    m_removals.nPassStrings = m_nPassStrings;
    m_removals.nLiveNodes = m_nLiveNodes;
    m_removals.nGarbage = m_nGarbage;
    m_removals.nKeyRanges = m_nKeyRanges;
    m_removals.keyLimit = m_keyLimit;
    m_removals.heapsChanged = CellSet{};
}

// Each removed node is still removed, and the free lists end with what the
// removals put there, in their order.
bool CStoneStrings::RemovalsUndoable() const
{
    if (!m_removals.open || m_pBuilder)
        return false;
    std::size_t freeNodes = m_freeNodes.size();
    std::size_t freeSets = m_freeCellSets.size();
    std::size_t freeKeyRuns = m_freeKeyRuns.size();
    for (auto it = m_removals.nodes.rbegin(); it != m_removals.nodes.rend(); ++it) {
        const Node& now = m_nodes[static_cast<std::size_t>(it->id)];
        if (now.stringCount != 0 || now.parent != it->id)
            return false;
        if (it->node.cellSet != kNoCellSet) {
            if (freeSets == 0 || m_freeCellSets[--freeSets] != it->node.cellSet)
                return false;
        }
        if (it->node.keyRun != kNoKeyRun) {
            if (freeKeyRuns == 0 || m_freeKeyRuns[--freeKeyRuns] != it->node.keyRun)
                return false;
        }
        if (!it->node.pinned) {
            if (freeNodes == 0 || m_freeNodes[--freeNodes] != it->id)
                return false;
        }
    }
    return true;
}

void CStoneStrings::LogRemoval(NodeId id)
{
    const Node& n = m_nodes[static_cast<std::size_t>(id)];
    std::int32_t cells = -1;
    if (n.cellSet != kNoCellSet) {
        cells = static_cast<std::int32_t>(m_removals.cellSets.size());
        m_removals.cellSets.push_back(m_cellSets[static_cast<std::size_t>(n.cellSet)]);
    }
    m_removals.nodes.push_back({id, cells, m_places[static_cast<std::size_t>(id) + 1], n});
}

bool CStoneStrings::UndoRemovals()
{
    if (!RemovalsUndoable()) {
        ForgetRemovals();
        return false;
    }
    // Last removed first, each node back as it was, off the top of its free lists.
    for (auto it = m_removals.nodes.rbegin(); it != m_removals.nodes.rend(); ++it) {
        const NodeId id = it->id;
        if (it->node.cellSet != kNoCellSet) {
            m_freeCellSets.pop_back();
            m_cellSets[static_cast<std::size_t>(it->node.cellSet)] = m_removals.cellSets[static_cast<std::size_t>(it->cells)];
        }
        if (it->node.keyRun != kNoKeyRun)
            m_freeKeyRuns.pop_back();   // its ranges as they were
        if (!it->node.pinned)
            m_freeNodes.pop_back();
        Node& n = m_nodes[static_cast<std::size_t>(id)];
        n = it->node;
        n.searchMark = 0;   // a mark of an earlier search could come round again
        m_places[static_cast<std::size_t>(id) + 1] = it->place;
    }
    // Then listed again where they are not: slots never hold a removed string,
    // and a heap only while it kept its entries (a repeat would do no harm). In
    // the order they were found, which for a crowded cell is mostly key order,
    // so that its heap takes them back in its sorted run.
    for (const RemovedNode& r : m_removals.nodes) {
        auto relist = [&](int cell) {
            if (!IsHeap(cell) || m_removals.heapsChanged.Test(cell))
                ListAt(cell, r.id);
        };
        if (r.cells < 0) {
            for (int i = 0; i < r.node.cellCount; ++i)
                relist(r.node.cells[i]);
        } else {
            m_removals.cellSets[static_cast<std::size_t>(r.cells)].ForEach(relist);
        }
    }
    m_nCount = m_removals.nCount;
    m_nPassStrings = m_removals.nPassStrings;
    m_nLiveNodes = m_removals.nLiveNodes;
    m_nGarbage = m_removals.nGarbage;
    m_nKeyRanges = m_removals.nKeyRanges;
    m_keyLimit = m_removals.keyLimit;
    ForgetRemovals();
    CheckGarbage();
    return true;
}

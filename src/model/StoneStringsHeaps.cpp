// The crowded cells: a cell listed by more strings than its slots hold keeps them
// in a heap of entries that may be stale (invariant 5), tidied as it is searched.
#include "model/StoneStrings.h"

CStoneStrings::NodeId CStoneStrings::Find(NodeId id)
{
    while (m_nodes[id].parent != id) {
        Node& n = m_nodes[id];
        n.parent = m_nodes[n.parent].parent;   // path halving
        id = n.parent;
    }
    return id;
}

void CStoneStrings::NextMark()
{
    if (++m_mark == 0) {
        for (Node& n : m_nodes)
            n.searchMark = 0;
        m_mark = 1;
    }
}

// Keys of live strings only grow, so a top entry whose key is current is the answer;
// a stale top is refreshed (its string's key is larger now) and put back in order.
// A heap left short goes back to the slots.
CStoneStrings::NodeId CStoneStrings::FirstInHeap(int cell)
{
    auto& heap = m_heaps[cell];
    NodeId first = kNoNode;
    bool marked = false;
    while (!heap.Empty()) {
        const Entry top = heap.Top();
        const NodeId root = Find(top.node);
        Node& n = m_nodes[root];
        if (IsLive(n) && root == top.node && KeyOf(root) == top.key) {
            first = root;
            break;
        }
        if (!marked) {
            NextMark();
            marked = true;
        }
        if (IsLive(n) && n.searchMark != m_mark) {
            // Refresh a moved or joined string once per search.
            n.searchMark = m_mark;
            heap.ReplaceTop({KeyOf(root), root});
        } else {
            // A removed string, or a second entry of one refreshed already.
            heap.PopTop();
            m_removals.heapsChanged.Set(cell);
        }
    }
    if (heap.Size() <= static_cast<std::size_t>(m_nListLimit / 2))
        ToSlots(cell);
    return first;
}

// The slots of a cell become a heap; every node they name is pinned.
void CStoneStrings::ToHeap(int cell)
{
    auto& heap = m_heaps[cell];
    auto& slots = m_slots[cell];
    for (int i = 0; i < m_slotCount[cell]; ++i) {
        heap.Push({KeyOf(slots[i]), slots[i]});
        m_nodes[slots[i]].pinned = true;
        slots[i] = kNoNode;
    }
    m_slotCount[cell] = kHeapListing;
    m_removals.heapsChanged.Set(cell);
}

// A short heap goes back to the slots: each entry resolved to its string, once.
void CStoneStrings::ToSlots(int cell)
{
    auto& heap = m_heaps[cell];
    auto& slots = m_slots[cell];
    NextMark();
    int n = 0;
    heap.ForEach([&](const Entry& e) {
        const NodeId root = Find(e.node);
        Node& node = m_nodes[root];
        if (!IsLive(node) || node.searchMark == m_mark)
            return;
        node.searchMark = m_mark;
        slots[n++] = root;
    });
    heap.Clear();
    m_slotCount[cell] = static_cast<std::uint8_t>(n);
    m_removals.heapsChanged.Set(cell);
}

void CStoneStrings::PushToHeap(int cell, NodeId id)
{
    if (!IsHeap(cell))
        ToHeap(cell);
    auto& heap = m_heaps[cell];
    heap.Push({KeyOf(id), id});
    m_nodes[id].pinned = true;
}

CStoneStrings::NodeId CStoneStrings::FirstInHeapDuringMerge(int cell, NodeId receiving)
{
    const bool listed = ListsCell(m_nodes[receiving], cell);
    const auto& heap = m_heaps[cell];
    // No other string is older than its entry's key: a receiver older than the
    // top's key comes first without refreshing anything.
    if (listed && !heap.Empty() && KeyOf(receiving) < heap.Top().key)
        return receiving;
    const NodeId first = FirstInHeap(cell);
    if (listed && (first == kNoNode || KeyOf(receiving) < KeyOf(first)))
        return receiving;
    return first;
}

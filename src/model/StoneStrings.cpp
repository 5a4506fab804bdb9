#include "model/StoneStrings.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// a when pick, b otherwise; pick is random, so the compiler is asked for a select
// rather than a branch.
template <class T> T Select(bool pick, T a, T b)
{
    return __builtin_expect_with_probability(pick, true, 0.5) ? a : b;
}

// Min-heap on the key.
constexpr auto Later = [](const auto& a, const auto& b) { return a.key > b.key; };

constexpr int kNeighbourOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};   // up, down, left, right

// The place of kNoNode, past every string's, so that an unused slot never wins a search.
constexpr std::uint64_t kNoPlace = std::numeric_limits<std::uint64_t>::max();
// Keys are renumbered from 0 before they could run out.
constexpr std::uint32_t kLastUsableKey = std::numeric_limits<std::uint32_t>::max() - 1;

} // namespace

std::vector<BoardPoint> CellSet::Points() const
{
    std::vector<BoardPoint> points;
    ForEach([&](int cell) { points.push_back(PointOfCell(cell)); });
    return points;
}

CStoneStrings::CStoneStrings()
{
    m_places.push_back(kNoPlace);
    m_cellSets.emplace_back();
    for (auto& slots : m_slots)
        slots.fill(kNoNode);
}

void CStoneStrings::Clear()
{
    m_nodes.clear();
    m_places.resize(1);
    m_freeNodes.clear();
    m_cellSets.resize(1);
    m_freeCellSets.clear();
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (m_slotCount[cell] != 0)
            m_slots[cell].fill(kNoNode);
        m_slotCount[cell] = 0;
        m_heaps[cell].clear();
    }
    m_lastKeyHolder = kNoNode;
    m_nCount = 0;
    m_nLiveNodes = 0;
    m_nGarbage = 0;
    m_nextKey = 0;
    m_mark = 0;
}

void CStoneStrings::ReleaseStorage()
{
    Clear();
    std::vector<Node>().swap(m_nodes);
    std::vector<std::uint64_t>{kNoPlace}.swap(m_places);
    std::vector<NodeId>().swap(m_freeNodes);
    std::vector<CellSet>(1).swap(m_cellSets);
    std::vector<std::int32_t>().swap(m_freeCellSets);
    for (auto& heap : m_heaps)
        std::vector<Entry>().swap(heap);
}

void CStoneStrings::SetListLimit(std::size_t nEntries)
{
    m_nListLimit = static_cast<int>(std::min<std::size_t>(nEntries, kSlots));
}

CStoneStrings::NodeId CStoneStrings::Find(NodeId id)
{
    while (m_nodes[id].parent != id) {
        Node& n = m_nodes[id];
        n.parent = m_nodes[n.parent].parent;   // path halving
        id = n.parent;
    }
    return id;
}

inline bool CStoneStrings::ListsCell(const Node& n, int cell) const
{
    if (n.cellSet != kNoCellSet)
        return m_cellSets[n.cellSet].Test(cell);
    const auto c = static_cast<std::int16_t>(cell);
    return n.cells[0] == c || n.cells[1] == c || n.cells[2] == c || n.cells[3] == c;
}

// Inspection ids: the node in the high half, the place in its run in the low half.
bool CStoneStrings::Lists(StringId id, BoardPoint p) const
{
    return IsInGrid(p) && ListsCell(m_nodes[static_cast<std::size_t>(id >> 32)], CellIndex(p));
}

CellSet CStoneStrings::CellsOf(StringId id) const
{
    const Node& n = m_nodes[static_cast<std::size_t>(id >> 32)];
    if (n.cellSet != kNoCellSet)
        return m_cellSets[n.cellSet];
    CellSet set;
    for (int i = 0; i < n.cellCount; ++i)
        set.Set(n.cells[i]);
    return set;
}

std::vector<CStoneStrings::StringId> CStoneStrings::Order() const
{
    std::vector<NodeId> live;
    for (NodeId id = 0; id < static_cast<NodeId>(m_nodes.size()); ++id)
        if (m_nodes[id].parent == id && IsLive(m_nodes[id]))
            live.push_back(id);
    std::sort(live.begin(), live.end(), [this](NodeId a, NodeId b) { return KeyOf(a) < KeyOf(b); });
    std::vector<StringId> order;
    order.reserve(static_cast<std::size_t>(m_nCount));
    for (const NodeId id : live)
        for (std::int32_t i = 0; i < m_nodes[id].stringCount; ++i)
            order.push_back(StringId{id} << 32 | i);
    return order;
}

CStoneStrings::StringId CStoneStrings::FirstListing(BoardPoint p)
{
    if (!IsInGrid(p))
        return kNone;
    const NodeId id = First(CellIndex(p));
    return id == kNoNode ? kNone : StringId{id} << 32;
}

void CStoneStrings::NextMark()
{
    if (++m_mark == 0) {
        for (Node& n : m_nodes)
            n.searchMark = 0;
        m_mark = 1;
    }
}

// The string with the smallest key among the first nScanned slots; unused slots
// name kNoNode, whose key is past every other, so the scan needs no count and,
// written as selects, no branch on keys that are random.
template <int nScanned> CStoneStrings::NodeId CStoneStrings::FirstInSlots(int cell) const
{
    const NodeId* slots = m_slots[cell].data();
    const std::uint64_t* places = m_places.data() + 1;
    std::uint64_t p[nScanned];
#pragma GCC unroll 8
    for (int i = 0; i < nScanned; ++i)
        p[i] = places[slots[i]];
    // Pairwise, for a short chain of dependent selects.
#pragma GCC unroll 8
    for (int width = nScanned / 2; width > 0; width /= 2)
#pragma GCC unroll 8
        for (int i = 0; i < width; ++i)
            p[i] = std::min(p[i], p[i + width]);
    return static_cast<NodeId>(static_cast<std::uint32_t>(p[0]));
}

// The live string with the smallest key among those that list the cell.
CStoneStrings::NodeId CStoneStrings::First(int cell)
{
    const int n = m_slotCount[cell];
    if (n <= 2)
        return FirstInSlots<2>(cell);
    if (n <= kSlots / 2)
        return FirstInSlots<kSlots / 2>(cell);
    if (n <= kSlots)
        return FirstInSlots<kSlots>(cell);
    return FirstInHeap(cell);
}

// Keys of live strings only grow, so a top entry whose key is current is the answer;
// a stale top is refreshed in place (its string's key is larger now) and sifted down.
// A heap left short goes back to the slots.
CStoneStrings::NodeId CStoneStrings::FirstInHeap(int cell)
{
    auto& heap = m_heaps[cell];
    NodeId first = kNoNode;
    bool marked = false;
    while (!heap.empty()) {
        Entry& top = heap.front();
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
            top = {KeyOf(root), root};
            SiftDown(heap, 0);
        } else {
            // A removed string, or a second entry of one refreshed already.
            std::pop_heap(heap.begin(), heap.end(), Later);
            heap.pop_back();
        }
    }
    if (heap.size() <= static_cast<std::size_t>(m_nListLimit / 2))
        ToSlots(cell);
    return first;
}

void CStoneStrings::SiftDown(std::vector<Entry>& heap, std::size_t i)
{
    const std::size_t size = heap.size();
    if (size <= 1)
        return;
    const Entry moving = heap[i];
    for (;;) {
        std::size_t child = 2 * i + 1;
        if (child >= size)
            break;
        if (child + 1 < size && heap[child + 1].key < heap[child].key)
            ++child;
        if (heap[child].key >= moving.key)
            break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = moving;
}

// The slots of a cell become a heap; every node they name is pinned.
void CStoneStrings::ToHeap(int cell)
{
    auto& heap = m_heaps[cell];
    auto& slots = m_slots[cell];
    for (int i = 0; i < m_slotCount[cell]; ++i) {
        heap.push_back({KeyOf(slots[i]), slots[i]});
        m_nodes[slots[i]].pinned = true;
        slots[i] = kNoNode;
    }
    std::make_heap(heap.begin(), heap.end(), Later);
    m_slotCount[cell] = kHeapListing;
}

// A short heap goes back to the slots: each entry resolved to its string, once.
void CStoneStrings::ToSlots(int cell)
{
    auto& heap = m_heaps[cell];
    auto& slots = m_slots[cell];
    NextMark();
    int n = 0;
    for (const Entry& e : heap) {
        const NodeId root = Find(e.node);
        Node& node = m_nodes[root];
        if (!IsLive(node) || node.searchMark == m_mark)
            continue;
        node.searchMark = m_mark;
        slots[n++] = root;
    }
    heap.clear();
    m_slotCount[cell] = static_cast<std::uint8_t>(n);
}

void CStoneStrings::Push(int cell, NodeId id)
{
    const int n = m_slotCount[cell];
    if (n < m_nListLimit) {
        m_slots[cell][n] = id;
        m_slotCount[cell] = static_cast<std::uint8_t>(n + 1);
        return;
    }
    if (n != kHeapListing)
        ToHeap(cell);
    auto& heap = m_heaps[cell];
    heap.push_back({KeyOf(id), id});
    std::push_heap(heap.begin(), heap.end(), Later);
    m_nodes[id].pinned = true;
}

// Drops a string from the slots of a cell; a heap drops it when met.
void CStoneStrings::Unlist(int cell, NodeId id)
{
    if (IsHeap(cell))
        return;
    auto& slots = m_slots[cell];
    const int last = m_slotCount[cell] - 1;
    int at = 0;   // each string is in the slots once
#pragma GCC unroll 8
    for (int i = 1; i < kSlots; ++i)
        at += i & -static_cast<int>(slots[i] == id);
    if (slots[at] != id)
        return;
    slots[at] = slots[last];
    slots[last] = kNoNode;
    m_slotCount[cell] = static_cast<std::uint8_t>(last);
}

// The slot of a string joined into another: dropped where that one is listed as
// well, handed over to it otherwise. No branch on which: both are common. A heap
// entry reaches the other string through the parent of the pinned node it names.
inline void CStoneStrings::HandOver(int cell, NodeId from, NodeId to, bool toListed)
{
    if (IsHeap(cell))
        return;
    auto& slots = m_slots[cell];
    const int last = m_slotCount[cell] - 1;
    int at = 0;   // from is in the slots once
#pragma GCC unroll 8
    for (int i = 1; i < kSlots; ++i)
        at += i & -static_cast<int>(slots[i] == from);
    if (toListed) {
        slots[at] = slots[last];
        slots[last] = kNoNode;
        m_slotCount[cell] = static_cast<std::uint8_t>(last);
    } else {
        slots[at] = to;
    }
}

// While strings are being joined, the receiving string keeps its old place in the
// list but already lists the absorbed cells. Slots hold it with its current key; a
// heap entry of it may carry a later one (invariant 6).
CStoneStrings::NodeId CStoneStrings::FirstDuringMerge(int cell, NodeId receiving)
{
    if (!IsHeap(cell))
        return First(cell);
    const bool listed = ListsCell(m_nodes[receiving], cell);
    const auto& heap = m_heaps[cell];
    // No other string is older than its entry's key: a receiver older than the
    // top's key comes first without refreshing anything.
    if (listed && !heap.empty() && KeyOf(receiving) < heap.front().key)
        return receiving;
    const NodeId first = FirstInHeap(cell);
    if (listed && (first == kNoNode || KeyOf(receiving) < KeyOf(first)))
        return receiving;
    return first;
}

std::int32_t CStoneStrings::NewCellSet()
{
    if (!m_freeCellSets.empty()) {
        const auto index = m_freeCellSets.back();
        m_freeCellSets.pop_back();
        m_cellSets[index] = CellSet{};
        return index;
    }
    m_cellSets.emplace_back();
    return static_cast<std::int32_t>(m_cellSets.size() - 1);
}

// Adds a cell the string does not list yet; the caller lists the string there.
void CStoneStrings::AddCell(NodeId id, int cell)
{
    Node& n = m_nodes[id];
    if (n.cellCount < kFewCells) {
        n.cells[n.cellCount++] = static_cast<std::int16_t>(cell);
        return;
    }
    if (n.cellSet == kNoCellSet) {
        const auto index = NewCellSet();
        CellSet& set = m_cellSets[index];
        for (auto& c : n.cells) {
            set.Set(c);
            c = -1;
        }
        n.cellSet = index;
    }
    m_cellSets[n.cellSet].Set(cell);
    ++n.cellCount;
}

CStoneStrings::NodeId CStoneStrings::NewNode(int cell, std::uint32_t key)
{
    NodeId id;
    if (!m_freeNodes.empty()) {
        id = m_freeNodes.back();
        m_freeNodes.pop_back();
    } else {
        id = static_cast<NodeId>(m_nodes.size());
        m_nodes.emplace_back();
        m_places.push_back(0);
    }
    m_nodes[id] = {1, id, kNoCellSet, 0, 1, {static_cast<std::int16_t>(cell), -1, -1, -1}, false};
    SetKey(id, key);
    ++m_nLiveNodes;
    return id;
}

// A node that nothing names any more goes back to the free list.
void CStoneStrings::FreeNode(NodeId id)
{
    Node& n = m_nodes[id];
    if (n.cellSet != kNoCellSet)
        m_freeCellSets.push_back(n.cellSet);
    n.cellSet = kNoCellSet;
    n.stringCount = 0;
    n.parent = id;
    m_freeNodes.push_back(id);
}

// Lists the cell in the string and the string at the cell, unless it does already.
inline void CStoneStrings::Include(NodeId id, int cell)
{
    if (!ListsCell(m_nodes[id], cell)) {
        AddCell(id, cell);
        Push(cell, id);
    }
}

// A run gives its first string up as a node of its own, listed at the run's cell;
// a single string is its own head.
CStoneStrings::NodeId CStoneStrings::TakeHead(NodeId run)
{
    const Node& n = m_nodes[run];
    if (n.stringCount == 1)
        return run;
    const int cell = n.cells[0];
    const std::uint32_t key = KeyOf(run);
    SetKey(run, key + 1);
    --m_nodes[run].stringCount;
    const NodeId head = NewNode(cell, key);
    Push(cell, head);
    return head;
}

// Joins the first string of absorbed into receiving; returns the node that holds
// the joined string from now on (invariant 6).
CStoneStrings::NodeId CStoneStrings::Absorb(NodeId receiving, NodeId absorbed)
{
    --m_nCount;
    Node& gone = m_nodes[absorbed];
    if (gone.stringCount > 1) {
        // Only the run's head joins; the rest of the run stays where it is.
        const int cell = gone.cells[0];
        SetKey(absorbed, KeyOf(absorbed) + 1);
        --gone.stringCount;
        Include(receiving, cell);
        return receiving;
    }
    const bool swap = m_nodes[absorbed].cellCount > m_nodes[receiving].cellCount;
    const NodeId keep = Select(swap, absorbed, receiving);
    const NodeId drop = Select(swap, receiving, absorbed);
    SetKey(keep, KeyOf(receiving));
    Node& k = m_nodes[keep];
    Node& d = m_nodes[drop];
    if (d.cellSet == kNoCellSet) {
        for (int i = 0; i < d.cellCount; ++i) {
            const int cell = d.cells[i];
            const bool listed = ListsCell(k, cell);
            HandOver(cell, drop, keep, listed);
            if (!listed)
                AddCell(keep, cell);
        }
    } else {
        // Both list many cells: the kept one is the larger.
        CellSet& kept = m_cellSets[k.cellSet];
        const CellSet& dropped = m_cellSets[d.cellSet];
        int added = 0;
        dropped.ForEach([&](int cell) {
            const bool listed = kept.Test(cell);
            HandOver(cell, drop, keep, listed);
            added += !listed;
        });
        kept |= dropped;
        k.cellCount = static_cast<std::int16_t>(k.cellCount + added);
    }
    --m_nLiveNodes;
    if (d.pinned) {
        // Heap entries name it: they reach the kept string through it.
        if (d.cellSet != kNoCellSet)
            m_freeCellSets.push_back(d.cellSet);
        d.cellSet = kNoCellSet;
        d.stringCount = 0;
        d.parent = keep;
        k.pinned = true;
        ++m_nGarbage;
    } else {
        FreeNode(drop);
    }
    if (m_lastKeyHolder == drop)
        m_lastKeyHolder = keep;
    return keep;
}

// A new string listing only cell, at the tail; it lengthens the tail's run when
// the tail is a string of that cell alone.
void CStoneStrings::AppendOneCellString(int cell)
{
    ++m_nCount;
    if (m_lastKeyHolder != kNoNode) {
        Node& last = m_nodes[m_lastKeyHolder];
        if (IsLive(last) && last.parent == m_lastKeyHolder && last.cellCount == 1 && last.cells[0] == cell &&
            KeyOf(m_lastKeyHolder) + static_cast<std::uint32_t>(last.stringCount) == m_nextKey) {
            ++last.stringCount;
            ++m_nextKey;
            return;
        }
    }
    m_lastKeyHolder = NewNode(cell, m_nextKey++);
    Push(cell, m_lastKeyHolder);
}

void CStoneStrings::MergeAt(const StoneColor* grid, BoardPoint p)
{
    if (m_nGarbage > m_nLiveNodes + m_nCompactSlack || m_nextKey >= kLastUsableKey)
        Compact();

    const int cell = CellIndex(p);
    const StoneColor v = grid[cell];

    // Up, down, left, right; a neighbour outside the grid never matches.
    int matching[4];
    int nMatching = 0;
    if (static_cast<unsigned>(p.row - 1) <= kGridSize - 3 && static_cast<unsigned>(p.col - 1) <= kGridSize - 3) {
        // No branch: colours on a busy board are random.
        matching[0] = cell - kGridSize;
        nMatching = grid[cell - kGridSize] == v;
        matching[nMatching] = cell + kGridSize;
        nMatching += grid[cell + kGridSize] == v;
        matching[nMatching] = cell - 1;
        nMatching += grid[cell - 1] == v;
        matching[nMatching] = cell + 1;
        nMatching += grid[cell + 1] == v;
    } else {
        for (const auto& d : kNeighbourOffsets) {
            const BoardPoint q{p.row + d[0], p.col + d[1]};
            if (IsInGrid(q) && grid[CellIndex(q)] == v)
                matching[nMatching++] = CellIndex(q);
        }
    }
    if (nMatching == 0) {
        AppendOneCellString(cell);
        return;
    }

    const NodeId anchorFirst = First(matching[0]);
    if (anchorFirst == kNoNode)
        return;
    NodeId receiving = m_nodes[anchorFirst].stringCount == 1 ? anchorFirst : TakeHead(anchorFirst);
    Include(receiving, cell);
    for (int i = 1; i < nMatching; ++i) {
        const NodeId other = FirstDuringMerge(matching[i], receiving);
        if (other != kNoNode && other != receiving)
            receiving = Absorb(receiving, other);
    }
    // To the tail, unless it is there already; no branch, either is common.
    const std::uint32_t key = KeyOf(receiving);
    const bool atTail = key + 1 == m_nextKey;
    SetKey(receiving, Select(atTail, key, m_nextKey));
    m_nextKey += !atTail;
    m_lastKeyHolder = receiving;
}

CellSet CStoneStrings::RemoveListing(BoardPoint p)
{
    CellSet emptied;
    if (!IsInGrid(p))
        return emptied;
    const int cell = CellIndex(p);
    // Every live string that lists the cell is reached from its listing.
    std::vector<NodeId> listed;
    if (IsHeap(cell)) {
        NextMark();
        for (const Entry& e : m_heaps[cell]) {
            const NodeId root = Find(e.node);
            Node& n = m_nodes[root];
            if (IsLive(n) && n.searchMark != m_mark) {
                n.searchMark = m_mark;
                listed.push_back(root);
            }
        }
        m_heaps[cell].clear();
    } else {
        listed.assign(m_slots[cell].begin(), m_slots[cell].begin() + m_slotCount[cell]);
        m_slots[cell].fill(kNoNode);
    }
    m_slotCount[cell] = 0;
    for (const NodeId id : listed) {
        const CellSet cells = CellsOf(StringId{id} << 32);
        cells.ForEach([&](int other) {
            if (other != cell)
                Unlist(other, id);
        });
        emptied |= cells;
        Node& n = m_nodes[id];
        m_nCount -= n.stringCount;
        --m_nLiveNodes;
        if (n.pinned) {
            if (n.cellSet != kNoCellSet)
                m_freeCellSets.push_back(n.cellSet);
            n.cellSet = kNoCellSet;
            n.stringCount = 0;
            ++m_nGarbage;
        } else {
            FreeNode(id);
        }
    }
    return emptied;
}

// Drops the nodes that only heap entries and links still name: every entry is
// resolved to its live string, one entry per string and cell, and the live
// strings are renumbered in list order with dense keys. Runs between joins only,
// so no search sees it; amortised over the joins that made the garbage.
void CStoneStrings::Compact()
{
    std::vector<NodeId> live;
    live.reserve(static_cast<std::size_t>(m_nLiveNodes));
    for (NodeId id = 0; id < static_cast<NodeId>(m_nodes.size()); ++id)
        if (m_nodes[id].parent == id && IsLive(m_nodes[id]))
            live.push_back(id);
    std::sort(live.begin(), live.end(), [this](NodeId a, NodeId b) { return KeyOf(a) < KeyOf(b); });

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
        auto& entries = m_heaps[cell];
        const auto mark = static_cast<std::uint32_t>(cell + 1);
        std::size_t kept = 0;
        for (const Entry& e : entries) {
            const NodeId root = Find(e.node);
            if (!IsLive(m_nodes[root]))
                continue;
            const NodeId fresh = renumbered[root];
            Node& n = nodes[fresh];
            if (n.searchMark == mark)
                continue;
            n.searchMark = mark;
            n.pinned = true;
            entries[kept++] = {static_cast<std::uint32_t>(places[fresh + 1] >> 32), fresh};
        }
        entries.resize(kept);
        std::make_heap(entries.begin(), entries.end(), Later);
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
}

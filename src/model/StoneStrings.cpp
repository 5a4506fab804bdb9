#include "model/StoneStrings.h"

#include <algorithm>
#include <limits>

namespace {

// Min-heap on the key.
constexpr auto Later = [](const auto& a, const auto& b) { return a.key > b.key; };

constexpr int kNeighbourOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};   // up, down, left, right

// Keys are renumbered from 0 before they could run out.
constexpr std::uint32_t kLastUsableKey = std::numeric_limits<std::uint32_t>::max() - 1;

} // namespace

std::vector<BoardPoint> CellSet::Points() const
{
    std::vector<BoardPoint> points;
    ForEach([&](int cell) { points.push_back(PointOfCell(cell)); });
    return points;
}

void CStoneStrings::Clear()
{
    m_nodes.clear();
    m_freeNodes.clear();
    m_cellSets.clear();
    m_freeCellSets.clear();
    for (auto& listing : m_listings) {
        listing.entries.clear();
        listing.isHeap = false;
    }
    m_lastKeyHolder = kNoNode;
    m_nCount = 0;
    m_nLiveNodes = 0;
    m_nextKey = 0;
    m_mark = 0;
}

void CStoneStrings::ReleaseStorage()
{
    Clear();
    std::vector<Node>().swap(m_nodes);
    std::vector<NodeId>().swap(m_freeNodes);
    std::vector<CellSet>().swap(m_cellSets);
    std::vector<std::int32_t>().swap(m_freeCellSets);
    for (auto& listing : m_listings)
        std::vector<Entry>().swap(listing.entries);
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

bool CStoneStrings::ListsCell(const Node& n, int cell) const
{
    return n.cellSet < 0 ? n.onlyCell == cell : m_cellSets[n.cellSet].Test(cell);
}

// Inspection ids: the node in the high half, the place in its run in the low half.
bool CStoneStrings::Lists(StringId id, BoardPoint p) const
{
    return IsInGrid(p) && ListsCell(m_nodes[static_cast<std::size_t>(id >> 32)], CellIndex(p));
}

CellSet CStoneStrings::CellsOf(StringId id) const
{
    const Node& n = m_nodes[static_cast<std::size_t>(id >> 32)];
    if (n.cellSet >= 0)
        return m_cellSets[n.cellSet];
    CellSet set;
    set.Set(n.onlyCell);
    return set;
}

std::vector<CStoneStrings::StringId> CStoneStrings::Order() const
{
    std::vector<NodeId> live;
    for (NodeId id = 0; id < static_cast<NodeId>(m_nodes.size()); ++id)
        if (m_nodes[id].parent == id && IsLive(m_nodes[id]))
            live.push_back(id);
    std::sort(live.begin(), live.end(), [this](NodeId a, NodeId b) { return m_nodes[a].firstKey < m_nodes[b].firstKey; });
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

void CStoneStrings::Push(int cell, NodeId id)
{
    Listing& listing = m_listings[cell];
    listing.entries.push_back({m_nodes[id].firstKey, id});
    if (listing.isHeap)
        std::push_heap(listing.entries.begin(), listing.entries.end(), Later);
}

// The live string with the smallest key among the entries of the cell. The first
// entry is the answer of the last search (a list keeps it in front, a heap on top);
// while its string still holds that key, nothing older can list the cell.
CStoneStrings::NodeId CStoneStrings::First(int cell)
{
    Listing& listing = m_listings[cell];
    if (listing.entries.empty())
        return kNoNode;
    const Entry front = listing.entries.front();
    const Node& n = m_nodes[front.node];
    if (n.firstKey == front.key && n.parent == front.node && IsLive(n))
        return front.node;
    if (listing.isHeap) {
        const NodeId first = FirstInHeap(listing);
        if (listing.entries.size() <= m_nListLimit / 2)
            listing.isHeap = false;   // the top stays in front, as a list wants it
        return first;
    }
    const NodeId first = FirstInList(listing);
    if (listing.entries.size() > m_nListLimit) {
        std::make_heap(listing.entries.begin(), listing.entries.end(), Later);
        listing.isHeap = true;
    }
    return first;
}

// Scans every entry, leaving one current entry per live string, the first in front.
CStoneStrings::NodeId CStoneStrings::FirstInList(Listing& listing)
{
    NextMark();
    auto& entries = listing.entries;
    std::size_t best = 0;
    std::uint32_t bestKey = std::numeric_limits<std::uint32_t>::max();
    std::size_t kept = 0;
    for (const Entry e : entries) {
        const NodeId root = m_nodes[e.node].parent == e.node ? e.node : Find(e.node);
        Node& n = m_nodes[root];
        if (!IsLive(n) || n.searchMark == m_mark)
            continue;
        n.searchMark = m_mark;
        if (n.firstKey < bestKey) {
            bestKey = n.firstKey;
            best = kept;
        }
        entries[kept++] = {n.firstKey, root};
    }
    entries.resize(kept);
    if (kept == 0)
        return kNoNode;
    std::swap(entries[0], entries[best]);
    return entries[0].node;
}

// Keys of live strings only grow, so a top entry whose key is current is the answer;
// a stale top is refreshed in place (its string's key is larger now) and sifted down.
CStoneStrings::NodeId CStoneStrings::FirstInHeap(Listing& listing)
{
    auto& heap = listing.entries;
    bool marked = false;
    while (!heap.empty()) {
        Entry& top = heap.front();
        const NodeId root = Find(top.node);
        Node& n = m_nodes[root];
        if (IsLive(n) && root == top.node && n.firstKey == top.key)
            return root;
        if (!marked) {
            NextMark();
            marked = true;
        }
        if (IsLive(n) && n.searchMark != m_mark) {
            // Refresh a moved or joined string once per search.
            n.searchMark = m_mark;
            top = {n.firstKey, root};
            SiftDown(heap, 0);
        } else {
            // A removed string, or a second entry of one refreshed already.
            std::pop_heap(heap.begin(), heap.end(), Later);
            heap.pop_back();
        }
    }
    listing.isHeap = false;
    return kNoNode;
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

// While strings are being joined, the receiving string keeps its old place in the
// list but already lists the absorbed cells, whose entries may carry later keys.
CStoneStrings::NodeId CStoneStrings::FirstDuringMerge(int cell, NodeId receiving)
{
    const bool listed = ListsCell(m_nodes[receiving], cell);
    const Listing& listing = m_listings[cell];
    // No entry's string is older than its stored key: in a heap, a receiver older
    // than the top's stored key comes first without refreshing anything.
    if (listed && listing.isHeap && !listing.entries.empty() && m_nodes[receiving].firstKey < listing.entries.front().key)
        return receiving;
    const NodeId first = First(cell);
    if (listed && (first == kNoNode || m_nodes[receiving].firstKey < m_nodes[first].firstKey))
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

void CStoneStrings::AddCell(NodeId id, int cell)
{
    if (m_nodes[id].cellSet < 0) {
        const auto index = NewCellSet();
        Node& n = m_nodes[id];
        n.cellSet = index;
        m_cellSets[index].Set(n.onlyCell);
    }
    m_cellSets[m_nodes[id].cellSet].Set(cell);
}

CStoneStrings::NodeId CStoneStrings::NewNode(int cell, std::uint32_t key)
{
    const Node fresh{key, 1, 0, -1, static_cast<std::int16_t>(cell), false, 0};
    NodeId id;
    if (!m_freeNodes.empty()) {
        id = m_freeNodes.back();
        m_freeNodes.pop_back();
        m_nodes[id] = fresh;
    } else {
        id = static_cast<NodeId>(m_nodes.size());
        m_nodes.push_back(fresh);
    }
    m_nodes[id].parent = id;
    ++m_nLiveNodes;
    return id;
}

// A run gives its first string up as a node of its own (listed at the run's
// cell once the caller pushes it); a single string is its own head.
CStoneStrings::NodeId CStoneStrings::TakeHead(NodeId run)
{
    Node& n = m_nodes[run];
    if (n.stringCount == 1)
        return run;
    const int cell = n.onlyCell;
    const std::uint32_t key = n.firstKey;
    ++n.firstKey;
    --n.stringCount;
    return NewNode(cell, key);
}

// A one-cell string that nothing links to hands its entry over to the receiver
// when its listing is a short list; then nothing names its node any more and it is
// reused. Anything else is linked to the receiver instead.
bool CStoneStrings::HandOverEntry(NodeId from, NodeId to)
{
    const Node& gone = m_nodes[from];
    if (gone.joinedByOthers || gone.cellSet >= 0)
        return false;
    Listing& listing = m_listings[gone.onlyCell];
    if (listing.isHeap || listing.entries.size() > m_nListLimit)
        return false;
    // Rewritten even where the receiver is listed already: the repeat is dropped by
    // the next search. The key 0 makes a rewritten front entry stale, so the next
    // search scans (the receiver need not be the cell's first string).
    for (Entry& e : listing.entries)
        if (e.node == from)
            e = {0, to};
    return true;
}

// Joins the first string of absorbed into receiving. Returns true when the caller
// must list receiving at the absorbed run's cell.
bool CStoneStrings::Absorb(NodeId receiving, NodeId absorbed)
{
    --m_nCount;
    Node& gone = m_nodes[absorbed];
    if (gone.stringCount > 1) {
        // Only the run's head joins; the rest of the run stays where it is.
        const int cell = gone.onlyCell;
        ++gone.firstKey;
        --gone.stringCount;
        if (ListsCell(m_nodes[receiving], cell))
            return false;
        AddCell(receiving, cell);
        return true;
    }
    const bool handedOver = HandOverEntry(absorbed, receiving);
    if (gone.cellSet < 0) {
        if (!ListsCell(m_nodes[receiving], gone.onlyCell))
            AddCell(receiving, gone.onlyCell);
    } else if (m_nodes[receiving].cellSet < 0) {
        // Hand the absorbed set over instead of copying it.
        Node& r = m_nodes[receiving];
        m_cellSets[gone.cellSet].Set(r.onlyCell);
        r.cellSet = gone.cellSet;
        gone.cellSet = -1;
    } else {
        m_cellSets[m_nodes[receiving].cellSet] |= m_cellSets[gone.cellSet];
        m_freeCellSets.push_back(gone.cellSet);
        gone.cellSet = -1;
    }
    gone.stringCount = 0;
    --m_nLiveNodes;
    if (handedOver) {
        m_freeNodes.push_back(absorbed);
    } else {
        gone.parent = receiving;
        m_nodes[receiving].joinedByOthers = true;
    }
    return false;
}

// A new string listing only cell, at the tail; it lengthens the tail's run when
// the tail is a string of that cell alone.
void CStoneStrings::AppendOneCellString(int cell)
{
    ++m_nCount;
    if (m_lastKeyHolder != kNoNode) {
        Node& last = m_nodes[m_lastKeyHolder];
        if (IsLive(last) && last.parent == m_lastKeyHolder && last.cellSet < 0 && last.onlyCell == cell &&
            last.firstKey + static_cast<std::uint32_t>(last.stringCount) == m_nextKey) {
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
    const auto garbage = static_cast<std::int64_t>(m_nodes.size() - m_freeNodes.size()) - m_nLiveNodes;
    if (garbage > m_nLiveNodes + m_nCompactSlack || m_nextKey >= kLastUsableKey)
        Compact();

    const int cell = CellIndex(p);
    const StoneColor v = grid[cell];

    // Up, down, left, right; a neighbour outside the grid never matches.
    int matching[4];
    int nMatching = 0;
    if (p.row >= 1 && p.row <= kGridSize - 2 && p.col >= 1 && p.col <= kGridSize - 2) {
        for (const int q : {cell - kGridSize, cell + kGridSize, cell - 1, cell + 1}) {
            matching[nMatching] = q;
            nMatching += grid[q] == v;   // no branch: colours on a busy board are random
        }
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
    const NodeId receiving = TakeHead(anchorFirst);
    // Cells to list receiving at once it has its new key.
    int toList[5];
    int nToList = 0;
    if (receiving != anchorFirst)
        toList[nToList++] = matching[0];
    if (!ListsCell(m_nodes[receiving], cell)) {
        AddCell(receiving, cell);
        toList[nToList++] = cell;
    }

    for (int i = 1; i < nMatching; ++i) {
        const NodeId other = FirstDuringMerge(matching[i], receiving);
        if (other != kNoNode && other != receiving && Absorb(receiving, other))
            toList[nToList++] = matching[i];
    }

    Node& r = m_nodes[receiving];
    if (r.firstKey + 1 != m_nextKey) {
        r.firstKey = m_nextKey++;
        m_lastKeyHolder = receiving;
    }
    for (int i = 0; i < nToList; ++i)
        Push(toList[i], receiving);
}

CellSet CStoneStrings::RemoveListing(BoardPoint p)
{
    CellSet emptied;
    if (!IsInGrid(p))
        return emptied;
    const int cell = CellIndex(p);
    NextMark();
    // Every live string that lists the cell is reached from its listing.
    Listing& listing = m_listings[cell];
    std::vector<NodeId> listed;
    for (const Entry& e : listing.entries) {
        const NodeId root = Find(e.node);
        Node& n = m_nodes[root];
        if (IsLive(n) && n.searchMark != m_mark) {
            n.searchMark = m_mark;
            listed.push_back(root);
        }
    }
    listing.entries.clear();
    listing.isHeap = false;
    for (const NodeId id : listed) {
        Node& n = m_nodes[id];
        emptied |= CellsOf(StringId{id} << 32);
        m_nCount -= n.stringCount;
        --m_nLiveNodes;
        n.stringCount = 0;
        if (n.cellSet >= 0)
            m_freeCellSets.push_back(n.cellSet);
        n.cellSet = -1;
    }
    return emptied;
}

// Drops the nodes that only stale entries and links still name: every entry is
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
    std::sort(live.begin(), live.end(), [this](NodeId a, NodeId b) { return m_nodes[a].firstKey < m_nodes[b].firstKey; });

    std::vector<NodeId> renumbered(m_nodes.size(), kNoNode);
    std::vector<Node> nodes;
    std::vector<CellSet> cellSets;
    nodes.reserve(live.size());
    std::uint32_t key = 0;
    for (const NodeId id : live) {
        const Node& old = m_nodes[id];
        const auto fresh = static_cast<NodeId>(nodes.size());
        renumbered[id] = fresh;
        Node n = old;
        n.firstKey = key;
        key += static_cast<std::uint32_t>(old.stringCount);
        n.parent = fresh;
        n.joinedByOthers = false;
        n.searchMark = 0;
        if (old.cellSet >= 0) {
            n.cellSet = static_cast<std::int32_t>(cellSets.size());
            cellSets.push_back(m_cellSets[old.cellSet]);
        }
        nodes.push_back(n);
    }
    for (int cell = 0; cell < kGridCells; ++cell) {
        auto& entries = m_listings[cell].entries;
        const auto mark = static_cast<std::uint32_t>(cell + 1);
        std::size_t kept = 0;
        for (const Entry& e : entries) {
            const NodeId root = Find(e.node);
            if (!IsLive(m_nodes[root]))
                continue;
            Node& n = nodes[renumbered[root]];
            if (n.searchMark == mark)
                continue;
            n.searchMark = mark;
            entries[kept++] = {n.firstKey, renumbered[root]};
        }
        entries.resize(kept);
        if (m_listings[cell].isHeap) {
            std::make_heap(entries.begin(), entries.end(), Later);
        } else if (kept > 1) {
            std::iter_swap(entries.begin(), std::min_element(entries.begin(), entries.end(),
                                                             [](const Entry& a, const Entry& b) { return a.key < b.key; }));
        }
    }
    for (Node& n : nodes)
        n.searchMark = 0;
    // Keys are dense now, so the tail holds the latest one.
    m_lastKeyHolder = nodes.empty() ? kNoNode : static_cast<NodeId>(nodes.size() - 1);
    m_nodes.swap(nodes);
    m_cellSets.swap(cellSets);
    m_freeNodes.clear();
    m_freeCellSets.clear();
    m_nextKey = key;
    m_mark = 0;
}

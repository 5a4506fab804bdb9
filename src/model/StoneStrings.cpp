#include "model/StoneStrings.h"

#include <algorithm>

namespace {

// Min-heap on the key.
constexpr auto Later = [](const auto& a, const auto& b) { return a.key > b.key; };

constexpr int kNeighbourOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};   // up, down, left, right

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
    for (auto& heap : m_heaps)
        heap.clear();
    m_head = m_tail = kNone;
    m_nCount = 0;
    m_nextKey = 0;
    m_stamp = 0;
}

void CStoneStrings::ReleaseStorage()
{
    Clear();
    std::vector<Node>().swap(m_nodes);
    std::vector<StringId>().swap(m_freeNodes);
    std::vector<CellSet>().swap(m_cellSets);
    std::vector<std::int32_t>().swap(m_freeCellSets);
    for (auto& heap : m_heaps)
        std::vector<Entry>().swap(heap);
}

CStoneStrings::StringId CStoneStrings::Find(StringId id)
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
    return n.bits < 0 ? n.single == cell : m_cellSets[n.bits].Test(cell);
}

bool CStoneStrings::Lists(StringId id, BoardPoint p) const
{
    return IsInGrid(p) && ListsCell(m_nodes[id], CellIndex(p));
}

CellSet CStoneStrings::CellsOf(StringId id) const
{
    const Node& n = m_nodes[id];
    if (n.bits >= 0)
        return m_cellSets[n.bits];
    CellSet set;
    set.Set(n.single);
    return set;
}

std::vector<CStoneStrings::StringId> CStoneStrings::Order() const
{
    std::vector<StringId> order;
    order.reserve(static_cast<std::size_t>(m_nCount));
    for (StringId id = m_head; id != kNone; id = m_nodes[id].next)
        order.push_back(id);
    return order;
}

void CStoneStrings::Push(int cell, StringId id)
{
    auto& heap = m_heaps[cell];
    heap.push_back({m_nodes[id].key, id});
    std::push_heap(heap.begin(), heap.end(), Later);
}

// The live string with the smallest key among the entries of the cell.
// Keys of live strings only grow, so a top entry whose key is current is the answer;
// a stale top is refreshed in place (its string's key is larger now) and sifted down.
CStoneStrings::StringId CStoneStrings::Top(int cell)
{
    auto& heap = m_heaps[cell];
    bool stamped = false;
    while (!heap.empty()) {
        Entry& top = heap.front();
        const StringId root = Find(top.node);
        Node& n = m_nodes[root];
        if (n.alive && root == top.node && n.key == top.key)
            return root;
        if (!stamped) {
            NextStamp();
            stamped = true;
        }
        if (n.alive && n.stamp != m_stamp) {
            // Refresh a moved or absorbed string once per search.
            n.stamp = m_stamp;
            top = {n.key, root};
            SiftDown(heap, 0);
        } else {
            // A removed string, or a second entry of one refreshed already.
            std::pop_heap(heap.begin(), heap.end(), Later);
            heap.pop_back();
        }
    }
    return kNone;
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

void CStoneStrings::NextStamp()
{
    if (++m_stamp == 0) {
        for (Node& n : m_nodes)
            n.stamp = 0;
        m_stamp = 1;
    }
}

// While strings are being joined, the receiving string keeps its old place in the
// list but already lists the absorbed points, whose entries may carry later keys.
CStoneStrings::StringId CStoneStrings::FirstDuringMerge(int cell, StringId receiving)
{
    const Node& r = m_nodes[receiving];
    const bool listed = ListsCell(r, cell);
    // No entry's string is older than its stored key: a receiver older than the
    // top's stored key comes first without refreshing anything.
    const auto& heap = m_heaps[cell];
    if (listed && (heap.empty() || r.key < heap.front().key))
        return receiving;
    const StringId top = Top(cell);
    if (listed && (top == kNone || m_nodes[receiving].key < m_nodes[top].key))
        return receiving;
    return top;
}

CStoneStrings::StringId CStoneStrings::FirstListing(BoardPoint p)
{
    return IsInGrid(p) ? Top(CellIndex(p)) : kNone;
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

void CStoneStrings::AddCell(StringId id, int cell)
{
    Node& n = m_nodes[id];
    if (n.bits < 0) {
        const auto bits = NewCellSet();
        Node& again = m_nodes[id];
        again.bits = bits;
        m_cellSets[bits].Set(again.single);
        m_cellSets[bits].Set(cell);
        return;
    }
    m_cellSets[n.bits].Set(cell);
}

// A one-stone absorbed string hands its entries over to the receiver when the
// heap of its cell is small enough to rewrite; then nothing refers to its node any
// more and it is reused. Anything larger is linked to the receiver instead.
bool CStoneStrings::HandOverEntries(StringId from, StringId to)
{
    constexpr std::size_t kMaxRewrite = 8;
    const Node& gone = m_nodes[from];
    if (gone.joinedBy || gone.bits >= 0 || m_heaps[gone.single].size() > kMaxRewrite)
        return false;
    auto& heap = m_heaps[gone.single];
    std::erase_if(heap, [from](const Entry& e) { return e.node == from; });
    if (!ListsCell(m_nodes[to], gone.single))
        heap.push_back({m_nodes[to].key, to});
    std::make_heap(heap.begin(), heap.end(), Later);
    return true;
}

void CStoneStrings::Absorb(StringId receiving, StringId absorbed)
{
    const bool handedOver = HandOverEntries(absorbed, receiving);
    Node& gone = m_nodes[absorbed];
    if (gone.bits < 0) {
        AddCell(receiving, gone.single);
    } else {
        if (m_nodes[receiving].bits < 0) {
            // Hand the absorbed set over instead of copying it.
            Node& r = m_nodes[receiving];
            m_cellSets[gone.bits].Set(r.single);
            r.bits = gone.bits;
        } else {
            m_cellSets[m_nodes[receiving].bits] |= m_cellSets[gone.bits];
            m_freeCellSets.push_back(gone.bits);
        }
        gone.bits = -1;
    }
    Unlink(absorbed);
    if (handedOver) {
        m_freeNodes.push_back(absorbed);
    } else {
        m_nodes[absorbed].parent = receiving;
        m_nodes[receiving].joinedBy = true;
    }
}

void CStoneStrings::Unlink(StringId id)
{
    Node& n = m_nodes[id];
    (n.prev == kNone ? m_head : m_nodes[n.prev].next) = n.next;
    (n.next == kNone ? m_tail : m_nodes[n.next].prev) = n.prev;
    n.prev = n.next = kNone;
    n.alive = false;
    --m_nCount;
}

void CStoneStrings::Append(StringId id)
{
    Node& n = m_nodes[id];
    n.prev = m_tail;
    n.next = kNone;
    n.alive = true;
    n.key = ++m_nextKey;
    (m_tail == kNone ? m_head : m_nodes[m_tail].next) = id;
    m_tail = id;
    ++m_nCount;
}

CStoneStrings::StringId CStoneStrings::NewString(int cell)
{
    StringId id;
    const Node fresh{0, 0, kNone, kNone, -1, static_cast<std::int16_t>(cell), false, false, 0};
    if (!m_freeNodes.empty()) {
        id = m_freeNodes.back();
        m_freeNodes.pop_back();
        m_nodes[id] = fresh;
    } else {
        id = static_cast<StringId>(m_nodes.size());
        m_nodes.push_back(fresh);
    }
    m_nodes[id].parent = id;
    Append(id);
    Push(cell, id);
    return id;
}

void CStoneStrings::MergeAt(const StoneColor* grid, BoardPoint p)
{
    const auto unused = static_cast<std::int64_t>(m_nodes.size() - m_freeNodes.size()) - m_nCount;
    if (unused > m_nCount + m_nCompactSlack)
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
        NewString(cell);
        return;
    }

    const StringId receiving = Top(matching[0]);
    if (receiving == kNone)
        return;
    const bool addsCell = !ListsCell(m_nodes[receiving], cell);
    if (addsCell)
        AddCell(receiving, cell);

    for (int i = 1; i < nMatching; ++i) {
        const StringId other = FirstDuringMerge(matching[i], receiving);
        if (other != kNone && other != receiving)
            Absorb(receiving, other);
    }

    if (receiving != m_tail) {
        Unlink(receiving);
        Append(receiving);
    }
    if (addsCell)
        Push(cell, receiving);
}

CellSet CStoneStrings::RemoveListing(BoardPoint p)
{
    CellSet emptied;
    if (!IsInGrid(p))
        return emptied;
    const int cell = CellIndex(p);
    NextStamp();
    // Every live string that lists the cell has an entry in its heap.
    auto& heap = m_heaps[cell];
    std::vector<StringId> listing;
    for (const Entry& e : heap) {
        const StringId root = Find(e.node);
        Node& n = m_nodes[root];
        if (n.alive && n.stamp != m_stamp) {
            n.stamp = m_stamp;
            listing.push_back(root);
        }
    }
    heap.clear();
    for (const StringId id : listing) {
        emptied |= CellsOf(id);
        Unlink(id);
        if (m_nodes[id].bits >= 0)
            m_freeCellSets.push_back(m_nodes[id].bits);
    }
    return emptied;
}

// Drops the nodes that only stale entries and links still name: every entry is
// resolved to its live string with that string's current key, one entry per
// string and cell, and the live strings are renumbered in list order. Runs
// between joins only, so no search sees it; amortised over the joins that made
// the garbage.
void CStoneStrings::Compact()
{
    std::vector<StringId> renumbered(m_nodes.size(), kNone);
    std::vector<Node> nodes;
    std::vector<CellSet> cellSets;
    nodes.reserve(static_cast<std::size_t>(m_nCount));
    StringId prev = kNone;
    for (StringId id = m_head; id != kNone; id = m_nodes[id].next) {
        const Node& old = m_nodes[id];
        const auto fresh = static_cast<StringId>(nodes.size());
        renumbered[id] = fresh;
        Node n = old;
        n.parent = fresh;
        n.prev = prev;
        n.next = kNone;
        n.joinedBy = false;
        n.stamp = 0;
        if (old.bits >= 0) {
            n.bits = static_cast<std::int32_t>(cellSets.size());
            cellSets.push_back(m_cellSets[old.bits]);
        }
        if (prev != kNone)
            nodes[prev].next = fresh;
        nodes.push_back(n);
        prev = fresh;
    }
    for (int cell = 0; cell < kGridCells; ++cell) {
        auto& heap = m_heaps[cell];
        const auto mark = static_cast<std::uint32_t>(cell + 1);
        std::size_t kept = 0;
        for (const Entry& e : heap) {
            const StringId root = Find(e.node);
            if (!m_nodes[root].alive)
                continue;
            Node& n = nodes[renumbered[root]];
            if (n.stamp == mark)
                continue;
            n.stamp = mark;
            heap[kept++] = {n.key, renumbered[root]};
        }
        heap.resize(kept);
        std::make_heap(heap.begin(), heap.end(), Later);
    }
    for (Node& n : nodes)
        n.stamp = 0;
    m_nodes.swap(nodes);
    m_cellSets.swap(cellSets);
    m_freeNodes.clear();
    m_freeCellSets.clear();
    m_head = m_nCount ? 0 : kNone;
    m_tail = prev;
    m_stamp = 0;
}

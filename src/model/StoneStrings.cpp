#include "model/StoneStrings.h"

#include "model/TurnSchedule.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// a when pick, b otherwise; pick is random, so the compiler is asked for a select
// rather than a branch.
template <class T> T Select(bool pick, T a, T b)
{
    return __builtin_expect_with_probability(pick, true, 0.5) ? a : b;
}

constexpr int kNeighbourOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};   // up, down, left, right
// The same in cells, a byte each, so that a step is a shift rather than a load.
constexpr std::uint32_t kNeighbourSteps = static_cast<std::uint8_t>(-kGridSize) | static_cast<std::uint32_t>(kGridSize) << 8 |
                                          0xFFU << 16 | 0x01U << 24;
inline int NeighbourStep(unsigned k)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(kNeighbourSteps >> (8 * k)));
}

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
        m_heaps[cell].Clear();
    }
    // Every key run free, its storage kept; the first ones first.
    m_freeKeyRuns.resize(m_keyRuns.size());
    for (std::size_t i = 0; i < m_keyRuns.size(); ++i)
        m_freeKeyRuns[i] = static_cast<std::int32_t>(m_keyRuns.size() - 1 - i);
    m_nKeyRanges = 0;
    m_lastKeyHolder = kNoNode;
    m_nCount = 0;
    m_nPassStrings = 0;
    m_bPassInNodes = false;
    m_nLiveNodes = 0;
    m_nGarbage = 0;
    m_nextKey = 0;
    m_keyLimit = kLastUsableKey;
    m_mark = 0;
    m_pBuilder = nullptr;
    ForgetRemovals();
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
        heap.Release();
    std::vector<KeyRun>().swap(m_keyRuns);
    std::vector<std::int32_t>().swap(m_freeKeyRuns);
    m_removals = RemovalLog{};
}

void CStoneStrings::SetListLimit(std::size_t nEntries)
{
    m_nListLimit = static_cast<int>(std::min<std::size_t>(nEntries, kSlots));
}

// Inspection ids: the node in the high half, the place in its run in the low half.
bool CStoneStrings::Lists(StringId id, BoardPoint p) const
{
    Built();
    if (id >> 32 == kPassCountNode)
        return p == PassPoint;
    return IsInGrid(p) && ListsCell(m_nodes[static_cast<std::size_t>(id >> 32)], CellIndex(p));
}

CellSet CStoneStrings::CellsOf(StringId id) const
{
    Built();
    if (id >> 32 == kPassCountNode) {
        CellSet set;
        set.Set(kPassCell);
        return set;
    }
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
    Built();
    std::vector<StringId> order;
    order.reserve(static_cast<std::size_t>(m_nCount));
    for (std::int64_t i = 0; i < m_nPassStrings; ++i)
        order.push_back(StringId{kPassCountNode} << 32 | i);
    // A run's strings are numbered from its first, whose id a search gives.
    std::vector<std::int64_t> numbered(m_nodes.size(), 0);
    for (const Stretch& s : StretchesInListOrder())
        for (std::uint32_t i = 0; i < s.count; ++i)
            order.push_back(StringId{s.node} << 32 | numbered[static_cast<std::size_t>(s.node)]++);
    return order;
}

CStoneStrings::StringId CStoneStrings::FirstListing(BoardPoint p)
{
    Build();
    if (!IsInGrid(p))
        return kNone;
    if (p == PassPoint && m_nPassStrings > 0)
        return StringId{kPassCountNode} << 32;
    const NodeId id = First(CellIndex(p));
    return id == kNoNode ? kNone : StringId{id} << 32;
}

// The string with the smallest key among the first nScanned slots; unused slots
// name kNoNode, whose key is past every other, so the scan needs no count and,
// written as selects, no branch on keys that are random.
template <int nScanned> [[gnu::always_inline]] inline CStoneStrings::NodeId CStoneStrings::FirstInSlots(int cell) const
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

// The live string with the smallest key among those that list the cell. Most
// cells have few strings: that scan is inlined, the rest is not.
inline CStoneStrings::NodeId CStoneStrings::First(int cell)
{
    const int n = m_slotCount[cell];
    if (n <= 2)
        return FirstInSlots<2>(cell);
    if (n <= kSlots / 2) [[likely]]
        return FirstInSlots<kSlots / 2>(cell);
    return FirstOfMany(cell);
}

CStoneStrings::NodeId CStoneStrings::FirstOfMany(int cell)
{
    if (m_slotCount[cell] <= kSlots)
        return FirstInSlots<kSlots>(cell);
    return FirstInHeap(cell);
}

inline void CStoneStrings::Push(int cell, NodeId id)
{
    const int n = m_slotCount[cell];
    if (n < m_nListLimit) [[likely]] {
        m_slots[cell][n] = id;
        m_slotCount[cell] = static_cast<std::uint8_t>(n + 1);
        return;
    }
    PushToHeap(cell, id);
}

// A string listed at one more of its cells, as a join would list it there.
void CStoneStrings::ListAt(int cell, NodeId id)
{
    if (IsHeap(cell))
        PushToHeap(cell, id);
    else
        Push(cell, id);
}

// One bit per slot of the cell that names id.
inline unsigned CStoneStrings::SlotMask(int cell, NodeId id) const
{
    const NodeId* slots = m_slots[cell].data();
#if defined(__SSE2__)
    static_assert(kSlots == 8);
    const __m128i wanted = _mm_set1_epi32(id);
    const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slots)), wanted);
    const __m128i high = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slots + 4)), wanted);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(low)) | _mm_movemask_ps(_mm_castsi128_ps(high)) << 4);
#else
    unsigned mask = 0;
    for (int i = 0; i < kSlots; ++i)
        mask |= static_cast<unsigned>(slots[i] == id) << i;
    return mask;
#endif
}

// Whether one of the first four slots of the cell names id: all of them while the
// cell has no more strings.
inline bool CStoneStrings::FirstSlotsName(int cell, NodeId id) const
{
    const NodeId* slots = m_slots[cell].data();
#if defined(__SSE2__)
    const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slots)), _mm_set1_epi32(id));
    return _mm_movemask_ps(_mm_castsi128_ps(low)) != 0;
#else
    return slots[0] == id || slots[1] == id || slots[2] == id || slots[3] == id;
#endif
}

// The slot of the cell that names id, or 0 where none does.
inline int CStoneStrings::SlotOf(int cell, NodeId id) const
{
    return __builtin_ctz(SlotMask(cell, id) | 1U << kSlots) & (kSlots - 1);
}

// Drops a string from the slots of a cell; a heap drops it when met.
void CStoneStrings::Unlist(int cell, NodeId id)
{
    if (IsHeap(cell))
        return;
    auto& slots = m_slots[cell];
    const int last = m_slotCount[cell] - 1;
    const int at = SlotOf(cell, id);   // each string is in the slots once
    if (slots[at] != id)
        return;
    slots[at] = slots[last];
    slots[last] = kNoNode;
    m_slotCount[cell] = static_cast<std::uint8_t>(last);
}

// The slot of a string joined into another: dropped where that one is listed as
// well, handed over to it otherwise; returns whether it was. A heap entry reaches
// the other string through the parent of the pinned node it names.
inline bool CStoneStrings::HandOver(int cell, NodeId from, NodeId to)
{
    if (IsHeap(cell)) [[unlikely]]
        return ListsCell(m_nodes[to], cell);
    auto& slots = m_slots[cell];
    const int last = m_slotCount[cell] - 1;
    const int at = SlotOf(cell, from);   // from is in the slots once
    const bool toListed = SlotMask(cell, to) != 0;   // a live string is listed where it lists the cell
    if (toListed) {
        slots[at] = slots[last];
        slots[last] = kNoNode;
        m_slotCount[cell] = static_cast<std::uint8_t>(last);
    } else {
        slots[at] = to;
    }
    return toListed;
}

// While strings are being joined, the receiving string keeps its old place in the
// list but already lists the absorbed cells. Slots hold it with its current key; a
// heap entry of it may carry a later one (invariant 6).
inline CStoneStrings::NodeId CStoneStrings::FirstDuringMerge(int cell, NodeId receiving)
{
    if (!IsHeap(cell)) [[likely]]
        return First(cell);
    return FirstInHeapDuringMerge(cell, receiving);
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
inline void CStoneStrings::AddCell(NodeId id, int cell)
{
    Node& n = m_nodes[id];
    if (n.cellCount < kFewCells) {
        n.cells[n.cellCount++] = static_cast<std::int16_t>(cell);
        return;
    }
    AddCellToSet(id, cell);
}

void CStoneStrings::AddCellToSet(NodeId id, int cell)
{
    Node& n = m_nodes[id];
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

inline CStoneStrings::NodeId CStoneStrings::NewNode(int cell, std::uint32_t key)
{
    NodeId id;
    if (!m_freeNodes.empty()) {
        id = m_freeNodes.back();
        m_freeNodes.pop_back();
    } else {
        id = GrowNodes();
    }
    Node& n = m_nodes[id];
    n.stringCount = 1;
    n.parent = id;
    n.cellSet = kNoCellSet;
    n.searchMark = 0;
    n.cellCount = 1;
    n.cells[0] = static_cast<std::int16_t>(cell);
    n.cells[1] = n.cells[2] = n.cells[3] = -1;
    n.pinned = false;
    n.keyRun = kNoKeyRun;
    SetKey(id, key);
    ++m_nLiveNodes;
    return id;
}

CStoneStrings::NodeId CStoneStrings::GrowNodes()
{
    m_nodes.emplace_back();
    m_places.push_back(0);
    return static_cast<NodeId>(m_nodes.size() - 1);
}

// A node that nothing names any more goes back to the free list.
inline void CStoneStrings::FreeNode(NodeId id)
{
    Node& n = m_nodes[id];
    if (n.cellSet != kNoCellSet) [[unlikely]]
        m_freeCellSets.push_back(n.cellSet);
    if (n.keyRun != kNoKeyRun) [[unlikely]]
        ReleaseKeyRun(n);
    n.cellSet = kNoCellSet;
    n.stringCount = 0;
    n.parent = id;
    m_freeNodes.push_back(id);
}

// Lists the cell in the string and the string at the cell, unless it does already.
// A live string is in the slots of every cell it lists, and they are near at hand.
inline void CStoneStrings::Include(NodeId id, int cell)
{
    const int n = m_slotCount[cell];
    bool listed;
    if (n <= kSlots / 2) [[likely]]
        listed = FirstSlotsName(cell, id);
    else
        listed = n == kHeapListing ? ListsCell(m_nodes[id], cell) : SlotMask(cell, id) != 0;
    if (!listed) {
        AddCell(id, cell);
        Push(cell, id);
    }
}

// A run gives its first string up as a string of its own; a single string is
// its own head. The head keeps the node, so that the slot or heap entry naming
// it still has its key; the rest of the run moves to a new node, listed at the
// run's cell with the next key.
CStoneStrings::NodeId CStoneStrings::TakeHead(NodeId run)
{
    if (m_nodes[run].stringCount == 1)
        return run;
    const int cell = m_nodes[run].cells[0];
    const NodeId rest = NewNode(cell, KeyOf(run));
    Node& head = m_nodes[run];
    Node& r = m_nodes[rest];
    r.stringCount = head.stringCount;
    r.keyRun = head.keyRun;
    head.stringCount = 1;
    head.keyRun = kNoKeyRun;
    DropFirstKey(rest);
    if (m_runOf[cell] == run)
        m_runOf[cell] = rest;
    if (m_lastKeyHolder == run)
        m_lastKeyHolder = rest;
    Push(cell, rest);
    return run;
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
        DropFirstKey(absorbed);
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
            if (!HandOver(cell, drop, keep))
                AddCell(keep, cell);
        }
    } else {
        // Both list many cells: the kept one is the larger.
        CellSet& kept = m_cellSets[k.cellSet];
        const CellSet& dropped = m_cellSets[d.cellSet];
        int added = 0;
        dropped.ForEach([&](int cell) { added += !HandOver(cell, drop, keep); });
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
    CheckGarbage();
    return keep;
}

// Absorb, inlined for the common joins: a single string whose smaller side lists
// few cells and is named by nothing else; on a busy board about as many of these
// keep the absorbed node as the receiver's. The caller, Merge, names the latest
// key's holder afterwards.
[[gnu::always_inline]] inline CStoneStrings::NodeId CStoneStrings::Join(NodeId receiving, NodeId absorbed)
{
    const bool swap = m_nodes[absorbed].cellCount > m_nodes[receiving].cellCount;
    const NodeId keep = Select(swap, absorbed, receiving);
    const NodeId drop = Select(swap, receiving, absorbed);
    Node& d = m_nodes[drop];
    if (m_nodes[absorbed].stringCount != 1 || d.cellSet != kNoCellSet || d.pinned) [[unlikely]]
        return Absorb(receiving, absorbed);
    --m_nCount;
    --m_nLiveNodes;
    SetKey(keep, KeyOf(receiving));
    // Unpinned, so listed in slots only (invariant 5).
    for (int i = 0; i < d.cellCount; ++i) {
        const int cell = d.cells[i];
        if (!HandOver(cell, drop, keep))
            AddCell(keep, cell);
    }
    d.stringCount = 0;
    m_freeNodes.push_back(drop);
    CheckGarbage();
    return keep;
}

// A new string listing only cell, at the tail; it lengthens the tail's run when
// the tail is a string of that cell alone, and at a crowded cell the cell's run.
[[gnu::always_inline]] inline void CStoneStrings::AppendOneCellString(int cell)
{
    ++m_nCount;
    if (m_lastKeyHolder != kNoNode) {
        // The cell first: it rules out nearly every other case. A run with gaps
        // never passes the key test: its last key is past key + stringCount - 1.
        Node& last = m_nodes[m_lastKeyHolder];
        if (last.cells[0] == cell && last.cellCount == 1 && IsLive(last) && last.parent == m_lastKeyHolder &&
            KeyOf(m_lastKeyHolder) + static_cast<std::uint32_t>(last.stringCount) == m_nextKey) {
            ++last.stringCount;
            ++m_nextKey;
            return;
        }
    }
    if (IsHeap(cell)) [[unlikely]] {
        AppendStrings(cell, 1);   // into the cell's run
        return;
    }
    m_lastKeyHolder = NewNode(cell, m_nextKey++);
    m_runOf[cell] = m_lastKeyHolder;
    Push(cell, m_lastKeyHolder);
}

// Whether id is a live string of cell alone, which a new one may join.
inline bool CStoneStrings::IsRunOf(NodeId id, int cell) const
{
    // A hint from before a clear may name no node (kNoNode included) or any.
    if (static_cast<std::size_t>(id) >= m_nodes.size())
        return false;
    const Node& n = m_nodes[static_cast<std::size_t>(id)];
    return IsLive(n) && n.parent == id && n.cellCount == 1 && n.cells[0] == cell;
}

// Keys key .. key + count - 1, past every other, for strings joining the run.
inline void CStoneStrings::AppendKeys(NodeId run, std::uint32_t key, std::uint32_t count)
{
    Node& n = m_nodes[static_cast<std::size_t>(run)];
    const auto held = static_cast<std::uint32_t>(n.stringCount);
    n.stringCount = static_cast<std::int32_t>(held + count);
    if (n.keyRun == kNoKeyRun) {
        if (KeyOf(run) + held == key)
            return;
        n.keyRun = NewKeyRun();
        m_keyRuns[static_cast<std::size_t>(n.keyRun)].ranges.push_back({KeyOf(run), held});
        ++m_nKeyRanges;
    }
    auto& ranges = m_keyRuns[static_cast<std::size_t>(n.keyRun)].ranges;
    if (ranges.back().key + ranges.back().count == key) {
        ranges.back().count += count;
    } else {
        ranges.push_back({key, count});
        ++m_nKeyRanges;
    }
}

// count strings of cell alone at the tail, as that many appended one by one
// would be held (at a crowded cell, in its run); the caller counts them.
[[gnu::noinline]] void CStoneStrings::AppendStrings(int cell, std::uint32_t count)
{
    const NodeId run = m_runOf[cell];
    if (IsHeap(cell) && IsRunOf(run, cell)) {
        AppendKeys(run, m_nextKey, count);
        m_nextKey += count;
        m_lastKeyHolder = run;
        return;
    }
    const NodeId id = NewNode(cell, m_nextKey);
    m_nodes[static_cast<std::size_t>(id)].stringCount = static_cast<std::int32_t>(count);
    m_nextKey += count;
    m_runOf[cell] = id;
    Push(cell, id);
    m_lastKeyHolder = id;
}

// Up, down, left, right (bits 0 to 3) of the neighbours of cell that hold v; a
// neighbour outside the grid never matches.
unsigned CStoneStrings::MatchingAtEdge(const StoneColor* grid, BoardPoint p, StoneColor v)
{
    unsigned matching = 0;
    for (int k = 0; k < 4; ++k) {
        const BoardPoint q{p.row + kNeighbourOffsets[k][0], p.col + kNeighbourOffsets[k][1]};
        if (IsInGrid(q) && grid[CellIndex(q)] == v)
            matching |= 1U << k;
    }
    return matching;
}

// No branch: colours on a busy board are random. Every neighbour is in the grid.
[[gnu::always_inline]] static inline unsigned MatchingInside(const StoneColor* grid, int cell, StoneColor v)
{
    const unsigned up = grid[cell - kGridSize] == v;
    const unsigned down = grid[cell + kGridSize] == v;
    const unsigned left = grid[cell - 1] == v;
    const unsigned right = grid[cell + 1] == v;
    return up + down * 2 + left * 4 + right * 8;
}

void CStoneStrings::MergeAt(const StoneColor* grid, BoardPoint p)
{
    Build();
    ForgetRemovals();
    const int cell = CellIndex(p);
    const bool inside = static_cast<unsigned>(p.row - 1) <= kGridSize - 3 && static_cast<unsigned>(p.col - 1) <= kGridSize - 3;
    if (inside)
        Merge(cell, MatchingInside(grid, cell, grid[cell]));
    else
        MergeAtEdge(grid, p, grid[cell]);
}

// The frame and the pass point: the counted pass strings (invariant 8) are met here only.
void CStoneStrings::MergeAtEdge(const StoneColor* grid, BoardPoint p, StoneColor v)
{
    const int cell = CellIndex(p);
    // The pass point, most edge entries by far, has its up and left neighbours only.
    const unsigned matching = cell == kPassCell
                                  ? static_cast<unsigned>(grid[kPassUp] == v) | static_cast<unsigned>(grid[kPassLeft] == v) << 2
                                  : MatchingAtEdge(grid, p, v);
    if (!m_bPassInNodes) {
        if (cell == kPassCell) {
            if (matching == 0) {
                ++m_nPassStrings;
                ++m_nCount;
                return;
            }
            // It may join the string of a frame cell beside it, a node that then lists it.
            if (m_slotCount[kPassUp] != 0 || m_slotCount[kPassLeft] != 0)
                PassStringsToNodes();
        } else if (m_nPassStrings > 0 && (cell == kPassUp || cell == kPassLeft) && grid[kPassCell] == v) {
            // A frame cell beside it takes in the first pass string.
            PassStringsToNodes();
        }
    }
    Merge(cell, matching);
}

// The counted pass strings become one run at the tail. No node lists the pass
// point yet, so among those that will they stay first, as they were.
void CStoneStrings::PassStringsToNodes()
{
    m_bPassInNodes = true;
    if (m_nPassStrings == 0)
        return;
    if (m_nextKey >= m_keyLimit)
        Compact();
    AppendStrings(kPassCell, static_cast<std::uint32_t>(m_nPassStrings));
    m_nPassStrings = 0;
}

// One loop for a whole stretch, so that the join is inlined into it rather than
// called, with its set-up, for every entry.
std::int32_t CStoneStrings::PlaceAndMerge(StoneColor* grid, const BoardPoint* moves, std::int32_t first, std::int32_t end)
{
    Build();
    if (m_removals.open) [[unlikely]]
        ForgetRemovals();
    std::int32_t lastInGrid = -1;
    for (std::int32_t i = first; i < end; ++i) {
        const BoardPoint p = moves[i];
        if (!IsInGrid(p))
            continue;
        const int cell = CellIndex(p);
        const StoneColor v = ColorValueOfMove(i + 1);
        grid[cell] = v;
        const bool inside = static_cast<unsigned>(p.row - 1) <= kGridSize - 3 && static_cast<unsigned>(p.col - 1) <= kGridSize - 3;
        if (inside) [[likely]]
            Merge(cell, MatchingInside(grid, cell, v));
        else
            MergeAtEdge(grid, p, v);
        lastInGrid = i;
    }
    return lastInGrid;
}

[[gnu::always_inline]] inline void CStoneStrings::Merge(int cell, unsigned matching)
{
    if (m_nextKey >= m_keyLimit) [[unlikely]]
        Compact();

    if (matching == 0) {
        AppendOneCellString(cell);
        return;
    }
    const NodeId anchorFirst = First(cell + NeighbourStep(__builtin_ctz(matching)));
    if (anchorFirst == kNoNode)
        return;
    NodeId receiving = m_nodes[anchorFirst].stringCount == 1 ? anchorFirst : TakeHead(anchorFirst);
    for (matching &= matching - 1; matching != 0; matching &= matching - 1) {
        const NodeId other = FirstDuringMerge(cell + NeighbourStep(__builtin_ctz(matching)), receiving);
        if (other != kNoNode && other != receiving)
            receiving = Join(receiving, other);
    }
    // The stone's own cell is no neighbour's: whether the receiver lists it yet
    // changes no search above, so it is added once, to the joined string.
    Include(receiving, cell);
    // To the tail, with a fresh key even where it is there already: the key it
    // had need not be read, so the next entry's searches wait for less.
    SetKey(receiving, m_nextKey++);
    m_lastKeyHolder = receiving;
}

CellSet CStoneStrings::RemoveListing(BoardPoint p)
{
    Build();
    CellSet emptied;
    if (!IsInGrid(p))
        return emptied;
    const int cell = CellIndex(p);
    if (cell == kPassCell && m_nPassStrings > 0) {
        emptied.Set(kPassCell);
        m_nCount -= m_nPassStrings;
        m_nPassStrings = 0;
    }
    // Every live string that lists the cell is reached from its listing.
    std::vector<NodeId> listed;
    if (IsHeap(cell)) {
        NextMark();
        m_heaps[cell].ForEach([&](const Entry& e) {
            const NodeId root = Find(e.node);
            Node& n = m_nodes[root];
            if (IsLive(n) && n.searchMark != m_mark) {
                n.searchMark = m_mark;
                listed.push_back(root);
            }
        });
        m_heaps[cell].Clear();
        m_removals.heapsChanged.Set(cell);
    } else {
        listed.assign(m_slots[cell].begin(), m_slots[cell].begin() + m_slotCount[cell]);
        m_slots[cell].fill(kNoNode);
    }
    m_slotCount[cell] = 0;
    for (const NodeId id : listed) {
        Node& n = m_nodes[id];
        if (m_removals.open)
            LogRemoval(id);
        if (n.cellSet == kNoCellSet) {
            for (int i = 0; i < n.cellCount; ++i) {
                const int other = n.cells[i];
                if (other != cell)
                    Unlist(other, id);
                emptied.Set(other);
            }
        } else {
            const CellSet& cells = m_cellSets[n.cellSet];
            cells.ForEach([&](int other) {
                if (other != cell)
                    Unlist(other, id);
            });
            emptied |= cells;
        }
        m_nCount -= n.stringCount;
        --m_nLiveNodes;
        if (n.pinned) {
            if (n.cellSet != kNoCellSet)
                m_freeCellSets.push_back(n.cellSet);
            if (n.keyRun != kNoKeyRun)
                ReleaseKeyRun(n);
            n.cellSet = kNoCellSet;
            n.stringCount = 0;
            ++m_nGarbage;
        } else {
            FreeNode(id);
        }
    }
    CheckGarbage();
    return emptied;
}

// Each node is appended at the tail with the next keys and listed at its cells,
// as a fresh string would be: no garbage, nothing pinned but what a crowded
// cell's heap names.
void CStoneStrings::LoadImage(const Image& image)
{
    Clear();
    for (std::size_t i = 0; i < image.size();) {
        const std::uint16_t head = image[i++];
        if (head & kRunMark) {
            const int cell = head & ~kRunMark;
            const auto count = static_cast<std::int32_t>(image[i] | std::uint32_t{image[i + 1]} << 16);
            i += 2;
            m_nCount += count;
            if (cell == kPassCell && !m_bPassInNodes)
                m_nPassStrings += count;
            else
                AppendStrings(cell, static_cast<std::uint32_t>(count));
            continue;
        }
        if (head == 1) {
            ++m_nCount;
            if (image[i] == kPassCell && !m_bPassInNodes)
                ++m_nPassStrings;
            else
                AppendStrings(image[i], 1);
            ++i;
            continue;
        }
        // The counted ones go before the first node that lists the pass point.
        if (!m_bPassInNodes && std::find(&image[i], &image[i] + head, kPassCell) != &image[i] + head)
            PassStringsToNodes();
        const NodeId id = NewNode(image[i], m_nextKey++);
        for (std::size_t k = 1; k < head; ++k)
            AddCell(id, image[i + k]);
        for (std::size_t k = 0; k < head; ++k)
            Push(image[i + k], id);
        i += head;
        ++m_nCount;
        m_lastKeyHolder = id;
    }
}

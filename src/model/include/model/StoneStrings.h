#pragma once

#include "model/BoardPoint.h"
#include "model/KeyHeap.h"

#include <array>
#include <cstdint>
#include <vector>

// A set of grid cells, one bit per cell of the 22 x 22 grid.
struct CellSet
{
    std::array<std::uint64_t, 8> words{};

    bool Test(int cell) const { return (words[cell >> 6] >> (cell & 63)) & 1U; }
    void Set(int cell) { words[cell >> 6] |= std::uint64_t{1} << (cell & 63); }
    CellSet& operator|=(const CellSet& o)
    {
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] |= o.words[i];
        return *this;
    }
    bool Empty() const
    {
        for (auto w : words)
            if (w)
                return false;
        return true;
    }
    template <class F> void ForEach(F&& f) const
    {
        for (int i = 0; i < 8; ++i)
            for (std::uint64_t w = words[i]; w; w &= w - 1)
                f(i * 64 + __builtin_ctzll(w));
    }
    std::vector<BoardPoint> Points() const;
    friend bool operator==(const CellSet&, const CellSet&) = default;
};

// The ordered list of stone strings, head to tail.
//
// Behaves exactly like a plain list of point collections walked from the head on
// every search, but answers "the first string that lists this cell" without the
// walk, so long records stay linear.
//
// Invariants:
//  1. Order. Every string has an order key; list order is key order. A string
//     moved to the tail takes the next key, so keys of live strings only grow
//     (but for the receiver inside a join, see 6).
//  2. Nodes. A node holds one string, or a run: one-cell strings of one cell
//     (passes, null moves, one point played again and again), counted in
//     stringCount. A run's keys are key .. key + stringCount - 1, or, where
//     other strings came between (only at a crowded cell, whose strings of
//     that cell alone all join one run), the ranges of its key run; either
//     way the node's key is the first, and a join takes the run's first
//     string only. Only a node with stringCount 1 ever lists more than one
//     cell; only one with more has a key run. So a removal at a crowded cell
//     drops all its one-cell strings at once.
//  3. States. A node is live (its own parent, stringCount > 0), removed (its own
//     parent, stringCount 0) or joined (parent names the string it joined; it
//     follows the parents to a live or removed node). Only pinned nodes (named by
//     a heap entry or a parent) are ever removed or joined; any other node goes
//     back to the free list at once, named by nothing.
//  4. Short listings. A cell listed by few nodes keeps them in its slots: each
//     live node that lists the cell exactly once, nothing else, unused slots
//     kNoNode. A search takes the smallest key among them. So a live node is
//     in the slots of a cell exactly when it lists the cell.
//  5. Heap listings. A cell listed by more nodes (so a crafted record cannot make
//     the searches quadratic) keeps a CKeyHeap of entries whose key is a lower
//     bound of the current key of the string the entry's node follows its parents
//     to; entries may also name removed or repeated strings, dropped as met. Every
//     live string that lists the cell is reached from some entry. All their
//     nodes are pinned.
//  6. Joins. The larger of two joining strings keeps its node, so a join rewrites
//     the slots of the smaller only; it takes the receiver's key for the rest of
//     the join (a heap entry of it may then exceed its key: searches inside a join
//     ask the receiver first), and the next key at its end.
//  7. Storage. Removed and joined nodes are garbage until a compaction renumbers
//     the live ones; it runs before a join once garbage outgrows the live nodes,
//     so a parent walk stays short and memory follows the live strings.
//  8. Pass strings. Strings listing only the pass point are held as a count,
//     not as nodes, until a node may come to list the pass point (only entries
//     of a record on the frame beside it make one); then they become one run
//     at the tail, and later ones are nodes, until Clear. Order() gives the
//     counted strings first. No operation can tell: they list no other cell,
//     so only a search of the pass point (from the frame beside it) or a
//     removal there meets them, and while they are counted no node lists it.
//     Among the strings that list the pass point the order is kept. So passes
//     and null moves cost no node, and kept images stay small.
//  9. Undoable removals. From KeepRemovalsUndoable on, removals log what they
//     take out, until anything else changes the strings (a join, Clear, an
//     image loaded, a compaction). Only removals free nodes, cell sets and key
//     runs in that time, so undoing the log last first takes each back from
//     the top of its free list, as it was; a heap that kept every entry since
//     still reaches the strings put back.
class CStoneStrings
{
public:
    // A string in the inspection calls: its node and its place in the node's run.
    using StringId = std::int64_t;
    static constexpr StringId kNone = -1;

    // Builds the strings of a deferred replay when they are first needed.
    class IBuilder
    {
    public:
        virtual void Build(CStoneStrings& strings) = 0;

    protected:
        ~IBuilder() = default;
    };

    // The strings in list order: a string as n cells (1..kGridCells) then the
    // cells, or one-cell strings of one cell following each other as kRunMark |
    // cell and then their count in two halves, low first. Enough to rebuild
    // strings that answer every question as the saved ones do.
    using Image = std::vector<std::uint16_t>;
    static constexpr std::uint16_t kRunMark = 0x8000;

    CStoneStrings();
    CStoneStrings(const CStoneStrings&) = delete;
    CStoneStrings& operator=(const CStoneStrings&) = delete;

    // Deletes every string. Keeps the storage for the next replay.
    void Clear();
    // Deletes every string and gives the storage back (a new or opened game).
    void ReleaseStorage();

    // Deletes every string and leaves them to be built by pBuilder on their
    // first use: any call below builds them first. pBuilder outlives the deferral.
    void Defer(IBuilder* pBuilder);
    bool IsDeferred() const { return m_pBuilder != nullptr; }
    void BuildNow() const { Built(); }

    // Exchanges the strings of two built sets, each keeping its own settings.
    void SwapStrings(CStoneStrings& other);
    bool HasSettingsOf(const CStoneStrings& other) const
    {
        return m_nCompactSlack == other.m_nCompactSlack && m_nListLimit == other.m_nListLimit;
    }

    // The strings as an image, and strings rebuilt from one (Clear first).
    Image SaveImage() const;
    void LoadImage(const Image& image);
    // A cheap upper bound of the image's size in bytes, short of a big string's cells.
    std::size_t ImageBytesEstimate() const { return static_cast<std::size_t>(m_nLiveNodes + m_nKeyRanges) * 12 + 8; }

    // Joins the stone in the cell of p with its matching neighbours; the caller has
    // written the cell already. Reads only cells inside the grid; p must be inside it.
    void MergeAt(const StoneColor* grid, BoardPoint p);
    // Plays a stretch of a record onto the grid: entry i of moves is move i + 1,
    // whose colour is written into its cell before it joins its strings as
    // MergeAt does. Entries outside the grid are skipped. Returns the index of
    // the last entry inside the grid, or -1.
    std::int32_t PlaceAndMerge(StoneColor* grid, const BoardPoint* moves, std::int32_t first, std::int32_t end);

    // Removes every string that lists the cell of p; returns the cells they listed.
    CellSet RemoveListing(BoardPoint p);
    // From now on removals can be undone while nothing else changes the strings
    // (invariant 9); forgets any earlier log.
    void KeepRemovalsUndoable();
    bool CanUndoRemovals() const { return m_removals.open; }
    // Puts back every string removed since KeepRemovalsUndoable, each with its
    // key and cells: the strings then answer every question as they did there.
    // Returns false, changing nothing, when there is nothing it can undo.
    bool UndoRemovals();

    // Inspection (tests, diagnostics): strings head to tail, their points, searches.
    // Ids stay valid until the next change. Strings listing only the pass point
    // may come first rather than in their place (invariant 8).
    std::int64_t Count() const { return Built().m_nCount; }
    bool IsEmpty() const { return Count() == 0; }
    std::vector<StringId> Order() const;
    CellSet CellsOf(StringId id) const;
    std::vector<BoardPoint> PointsOf(StringId id) const { return CellsOf(id).Points(); }
    bool Lists(StringId id, BoardPoint p) const;
    // The first string from the head that lists p, or kNone. Not const: tidies listings.
    StringId FirstListing(BoardPoint p);

    // How many unused nodes may pile up beyond the live ones before they are
    // dropped; small values let tests reach the compaction on short records.
    void SetCompactionSlack(std::int64_t nSlack)
    {
        m_nCompactSlack = nSlack;
        CheckGarbage();
    }
    // How many strings a cell keeps in its slots before its listing becomes a heap
    // (at most kSlots); small values let tests reach the heap on short records.
    void SetListLimit(std::size_t nEntries);

private:
    // Builds deferred strings. Logically const: the strings are the same ones
    // whether built now or before.
    void Build()
    {
        if (m_pBuilder) [[unlikely]]
            BuildDeferred();
    }
    const CStoneStrings& Built() const
    {
        const_cast<CStoneStrings*>(this)->Build();
        return *this;
    }
    void BuildDeferred();

    using NodeId = std::int32_t;
    static constexpr NodeId kNoNode = -1;
    static constexpr int kSlots = 8;
    // Keys are renumbered from 0 before they could run out.
    static constexpr std::uint32_t kLastUsableKey = 0xFFFFFFFFU - 1;
    static constexpr std::uint8_t kHeapListing = 0xFF;   // a slot count meaning "in the heap"

    // A string of few cells lists them in its node; a larger one in a cell set.
    static constexpr int kFewCells = 4;
    static constexpr std::int32_t kNoCellSet = 0;   // m_cellSets[0], always empty
    // 32 bytes, aligned: a node is found with a shift and never straddles two
    // cache lines; the searches of a busy board wait on these loads.
    struct alignas(32) Node
    {
        std::int32_t stringCount;   // strings held: 1, a run's length, or 0 once removed or joined
        NodeId parent;              // itself, or the string it joined
        std::int32_t cellSet;       // index into m_cellSets, or kNoCellSet while it lists few cells
        std::uint32_t searchMark;   // last heap search that met it (drops repeated entries)
        std::int16_t cellCount;     // cells listed
        std::int16_t cells[kFewCells];   // the cells while they are few, the rest -1
        bool pinned;                // named by a heap entry or a parent: kept until compaction
        std::int32_t keyRun;        // index into m_keyRuns while a run's keys have gaps, or kNoKeyRun
    };
    static_assert(sizeof(Node) == 32);
    struct Entry
    {
        std::uint32_t key;   // lower bound of the string's key (invariant 5)
        NodeId node;
    };
    // The keys of a run with gaps (invariant 2): ranges of consecutive keys,
    // in order from ranges[head]; a join takes the first key, a new string
    // of the run's cell the next one at the back.
    struct KeyRange
    {
        std::uint32_t key;
        std::uint32_t count;
    };
    struct KeyRun
    {
        std::vector<KeyRange> ranges;
        std::size_t head = 0;
    };
    static constexpr std::int32_t kNoKeyRun = -1;
    // Strings of one node with consecutive keys, as the list order meets them.
    struct Stretch
    {
        std::uint32_t key;
        NodeId node;
        std::uint32_t count;
    };

    std::uint32_t KeyOf(NodeId id) const { return static_cast<std::uint32_t>(m_places[static_cast<std::size_t>(id) + 1] >> 32); }
    void SetKey(NodeId id, std::uint32_t key)
    {
        m_places[static_cast<std::size_t>(id) + 1] = std::uint64_t{key} << 32 | static_cast<std::uint32_t>(id);
    }
    // The place of kNoNode, past every string's, so that an unused slot never wins a search.
    static constexpr std::uint64_t kNoPlace = ~std::uint64_t{0};
    NodeId Find(NodeId id);
    bool IsLive(const Node& n) const { return n.stringCount > 0; }
    bool IsHeap(int cell) const { return m_slotCount[cell] == kHeapListing; }
    static unsigned MatchingAtEdge(const StoneColor* grid, BoardPoint p, StoneColor v);
    void MergeAtEdge(const StoneColor* grid, BoardPoint p, StoneColor v);
    void PassStringsToNodes();
    // The id Order() gives the strings still counted (invariant 8).
    static constexpr NodeId kPassCountNode = 0x7FFFFFFF;
    static constexpr int kPassCell = CellIndex(PassPoint);
    static constexpr int kPassUp = kPassCell - kGridSize;   // its neighbours inside the grid
    static constexpr int kPassLeft = kPassCell - 1;
    void Merge(int cell, unsigned matching);
    // Whether compaction is due (invariant 7); told after every change that makes
    // garbage or drops a live node. Due, it lowers the key limit each join checks.
    void CheckGarbage()
    {
        if (m_nGarbage > m_nLiveNodes + m_nCompactSlack) [[unlikely]]
            m_keyLimit = 0;
    }
    NodeId First(int cell);
    NodeId FirstOfMany(int cell);
    template <int nScanned> NodeId FirstInSlots(int cell) const;
    NodeId FirstInHeap(int cell);
    void NextMark();
    NodeId FirstDuringMerge(int cell, NodeId receiving);
    NodeId FirstInHeapDuringMerge(int cell, NodeId receiving);
    bool ListsCell(const Node& n, int cell) const
    {
        if (n.cellSet != kNoCellSet)
            return m_cellSets[n.cellSet].Test(cell);
        const auto c = static_cast<std::int16_t>(cell);
        return n.cells[0] == c || n.cells[1] == c || n.cells[2] == c || n.cells[3] == c;
    }
    void AddCell(NodeId id, int cell);
    void AddCellToSet(NodeId id, int cell);
    void Include(NodeId id, int cell);
    NodeId TakeHead(NodeId run);
    void DropFirstKey(NodeId run)
    {
        Node& n = m_nodes[run];
        --n.stringCount;
        if (n.keyRun == kNoKeyRun) [[likely]]
            SetKey(run, KeyOf(run) + 1);
        else
            DropFirstGappedKey(run);
    }
    void DropFirstGappedKey(NodeId run);
    bool IsRunOf(NodeId id, int cell) const;
    void AppendStrings(int cell, std::uint32_t count);
    void AppendKeys(NodeId run, std::uint32_t key, std::uint32_t count);
    std::int32_t NewKeyRun();
    void ReleaseKeyRun(Node& n);
    NodeId Absorb(NodeId receiving, NodeId absorbed);
    NodeId Join(NodeId receiving, NodeId absorbed);
    void AppendOneCellString(int cell);
    NodeId NewNode(int cell, std::uint32_t key);
    NodeId GrowNodes();
    void FreeNode(NodeId id);
    void Push(int cell, NodeId id);
    void PushToHeap(int cell, NodeId id);
    void ListAt(int cell, NodeId id);
    unsigned SlotMask(int cell, NodeId id) const;
    bool FirstSlotsName(int cell, NodeId id) const;
    int SlotOf(int cell, NodeId id) const;
    void Unlist(int cell, NodeId id);
    bool HandOver(int cell, NodeId from, NodeId to);
    void ToHeap(int cell);
    void ToSlots(int cell);
    std::int32_t NewCellSet();
    void Compact();
    // The live strings in list order, a stretch of consecutive keys at a time.
    std::vector<Stretch> StretchesInListOrder() const;
    void ForgetRemovals()
    {
        m_removals.open = false;
        m_removals.nodes.clear();
        m_removals.cellSets.clear();
    }
    void LogRemoval(NodeId id);
    bool RemovalsUndoable() const;
    // A node as a removal found it, while its removal can be undone.
    struct RemovedNode
    {
        NodeId id;
        std::int32_t cells;   // index into RemovalLog::cellSets when it had a cell set, or -1
        std::uint64_t place;
        Node node;
    };
    struct RemovalLog
    {
        bool open = false;
        std::vector<RemovedNode> nodes;   // in the order they were removed
        std::vector<CellSet> cellSets;
        // The counters when the log was opened: removals alone change them since.
        std::int64_t nCount = 0;
        std::int64_t nPassStrings = 0;
        std::int64_t nLiveNodes = 0;
        std::int64_t nGarbage = 0;
        std::int64_t nKeyRanges = 0;
        std::uint32_t keyLimit = 0;
        // Cells whose listing became or stopped being a heap, or whose heap lost
        // entries: elsewhere a heap still names every string removed there.
        CellSet heapsChanged;
    };

    std::vector<Node> m_nodes;
    // Per node, one place on, its key and itself, so that the smallest value names the
    // first string: m_places[id + 1] = key << 32 | id. m_places[0] is kNoNode's.
    std::vector<std::uint64_t> m_places;
    std::vector<NodeId> m_freeNodes;
    std::vector<CellSet> m_cellSets;
    std::vector<std::int32_t> m_freeCellSets;
    std::array<std::array<NodeId, kSlots>, kGridCells> m_slots;
    std::array<std::uint8_t, kGridCells> m_slotCount{};
    std::array<CKeyHeap<Entry>, kGridCells> m_heaps;
    std::vector<KeyRun> m_keyRuns;
    std::vector<std::int32_t> m_freeKeyRuns;
    // Per crowded cell, the run its next string of that cell alone joins, while
    // it is one: a hint, checked where it is used, so that a clear leaves it.
    std::vector<NodeId> m_runOf = std::vector<NodeId>(kGridCells, kNoNode);   // swapped with the strings
    NodeId m_lastKeyHolder = kNoNode;   // the node given the latest key, while it holds it
    std::int64_t m_nCount = 0;          // strings, counted pass strings included
    std::int64_t m_nPassStrings = 0;    // strings listing only the pass point, held as a count
    bool m_bPassInNodes = false;        // nodes may list the pass point: none are counted any more
    std::int64_t m_nLiveNodes = 0;
    std::int64_t m_nGarbage = 0;        // removed and joined nodes
    std::int64_t m_nKeyRanges = 0;      // ranges of the live key runs
    std::uint32_t m_nextKey = 0;
    // Compaction runs before a join once m_nextKey reaches it: the last usable key,
    // or 0 while garbage outgrows the live nodes.
    std::uint32_t m_keyLimit = kLastUsableKey;
    std::uint32_t m_mark = 0;
    std::int64_t m_nCompactSlack = 4096;
    int m_nListLimit = kSlots;
    IBuilder* m_pBuilder = nullptr;
    RemovalLog m_removals;
};

#pragma once

#include "model/BoardPoint.h"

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
//     moved to the tail takes the next key, so keys of live strings only grow.
//  2. Nodes. A node holds one string, or a run: consecutive one-cell strings of
//     one cell (passes, null moves, one point played again and again), counted
//     in stringCount and keyed firstKey .. firstKey + stringCount - 1. Only a
//     node with stringCount 1 ever lists more than one cell.
//  3. States. A node is live (its own parent, stringCount > 0), removed (its own
//     parent, stringCount 0) or joined (parent names the string it joined; it
//     follows the parents to a live or removed node). Nodes on the free list are
//     named by nothing.
//  4. Listings. Every live string that lists a cell is reached from that cell's
//     listing: some entry whose node follows its parents to that string. Entries
//     may also name removed or repeated strings; they are dropped as met.
//  5. Entry keys. Between joins, an entry's key never exceeds the current first
//     key of the string it reaches (during a join the receiver keeps its older key
//     while it lists the absorbed cells, so searches then ask it first). A listing is a plain list while short, scanned in full,
//     and a min-heap on the entry keys once longer (so a crafted record cannot
//     make the searches quadratic); a heap's top whose key is current is the
//     first string.
//  6. Storage. Joined and removed nodes are garbage until a compaction renumbers
//     the live ones; it runs before a join once garbage outgrows the live nodes,
//     so a parent walk stays short and memory follows the live strings.
class CStoneStrings
{
public:
    // A string in the inspection calls: its node and its place in the node's run.
    using StringId = std::int64_t;
    static constexpr StringId kNone = -1;

    // Deletes every string. Keeps the storage for the next replay.
    void Clear();
    // Deletes every string and gives the storage back (a new or opened game).
    void ReleaseStorage();

    // Joins the stone in the cell of p with its matching neighbours; the caller has
    // written the cell already. Reads only cells inside the grid; p must be inside it.
    void MergeAt(const StoneColor* grid, BoardPoint p);

    // Removes every string that lists the cell of p; returns the cells they listed.
    CellSet RemoveListing(BoardPoint p);

    // Inspection (tests, diagnostics): strings head to tail, their points, searches.
    // Ids stay valid until the next change.
    std::int64_t Count() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    std::vector<StringId> Order() const;
    CellSet CellsOf(StringId id) const;
    std::vector<BoardPoint> PointsOf(StringId id) const { return CellsOf(id).Points(); }
    bool Lists(StringId id, BoardPoint p) const;
    // The first string from the head that lists p, or kNone. Not const: tidies listings.
    StringId FirstListing(BoardPoint p);

    // How many unused nodes may pile up beyond the live ones before they are
    // dropped; small values let tests reach the compaction on short records.
    void SetCompactionSlack(std::int64_t nSlack) { m_nCompactSlack = nSlack; }
    // How many entries a listing holds before it becomes a heap; small values let
    // tests reach the heap on short records.
    void SetListLimit(std::size_t nEntries) { m_nListLimit = nEntries; }

private:
    using NodeId = std::int32_t;
    static constexpr NodeId kNoNode = -1;

    struct Node
    {
        std::uint32_t firstKey;     // order key of its (first) string
        std::int32_t stringCount;   // strings held: 1, a run's length, or 0 once removed or joined
        NodeId parent;              // itself, or the string it joined
        std::int32_t cellSet;       // index into m_cellSets, or -1 while it lists one cell
        std::int16_t onlyCell;      // the cell, while it lists one
        bool joinedByOthers;        // some node names it as parent
        std::uint32_t searchMark;   // last search that met it (drops repeated entries)
    };
    struct Entry
    {
        std::uint32_t key;   // lower bound of the string's first key (invariant 5)
        NodeId node;
    };
    struct Listing
    {
        std::vector<Entry> entries;
        bool isHeap = false;
    };

    NodeId Find(NodeId id);
    bool IsLive(const Node& n) const { return n.stringCount > 0; }
    NodeId First(int cell);
    NodeId FirstInList(Listing& listing);
    NodeId FirstInHeap(Listing& listing);
    static void SiftDown(std::vector<Entry>& heap, std::size_t i);
    void NextMark();
    NodeId FirstDuringMerge(int cell, NodeId receiving);
    bool ListsCell(const Node& n, int cell) const;
    void AddCell(NodeId id, int cell);
    NodeId TakeHead(NodeId run);
    bool Absorb(NodeId receiving, NodeId absorbed);
    bool HandOverEntry(NodeId from, NodeId to);
    void AppendOneCellString(int cell);
    NodeId NewNode(int cell, std::uint32_t key);
    void Push(int cell, NodeId id);
    std::int32_t NewCellSet();
    void Compact();

    std::vector<Node> m_nodes;
    std::vector<NodeId> m_freeNodes;
    std::vector<CellSet> m_cellSets;
    std::vector<std::int32_t> m_freeCellSets;
    std::array<Listing, kGridCells> m_listings;
    NodeId m_lastKeyHolder = kNoNode;   // the node given the latest key, while it holds it
    std::int64_t m_nCount = 0;          // strings
    std::int64_t m_nLiveNodes = 0;
    std::uint32_t m_nextKey = 0;
    std::uint32_t m_mark = 0;
    std::int64_t m_nCompactSlack = 4096;
    std::size_t m_nListLimit = 16;
};

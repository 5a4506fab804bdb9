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
// walk, so long records stay linear:
//  - each string is a node with an order key; moving a string to the tail gives it
//    a fresh, larger key, so list order is key order;
//  - a one-stone string absorbed into another hands its few entries over and its
//    node is reused; a larger one is linked to the receiver (union-find), so its
//    points need no re-indexing;
//  - each cell keeps a min-heap of (key, string) entries; entries go stale when a
//    string moves or is absorbed, and are refreshed lazily when they reach the top.
class CStoneStrings
{
public:
    using StringId = std::int32_t;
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
    std::int64_t Count() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    std::vector<StringId> Order() const;
    CellSet CellsOf(StringId id) const;
    std::vector<BoardPoint> PointsOf(StringId id) const { return CellsOf(id).Points(); }
    bool Lists(StringId id, BoardPoint p) const;
    // The first string from the head that lists p, or kNone. Not const: refreshes entries.
    StringId FirstListing(BoardPoint p);

    // How many unused nodes may pile up beyond the live ones before they are
    // dropped; small values let tests reach the compaction on short records.
    void SetCompactionSlack(std::int64_t nSlack) { m_nCompactSlack = nSlack; }

private:
    struct Node
    {
        std::uint64_t key;
        StringId parent;    // itself for a live or removed string, else the string it joined
        StringId prev;
        StringId next;
        std::int32_t bits;  // index into m_cellSets, or -1 while the string lists one cell
        std::int16_t single;
        bool alive;
        bool joinedBy;      // some string was linked to this one (its entries still name it)
        std::uint32_t stamp;
    };
    struct Entry
    {
        std::uint64_t key;
        StringId node;
    };

    StringId Find(StringId id);
    StringId Top(int cell);
    static void SiftDown(std::vector<Entry>& heap, std::size_t i);
    void NextStamp();
    StringId FirstDuringMerge(int cell, StringId receiving);
    bool ListsCell(const Node& n, int cell) const;
    void AddCell(StringId id, int cell);
    void Absorb(StringId receiving, StringId absorbed);
    bool HandOverEntries(StringId from, StringId to);
    void Unlink(StringId id);
    void Append(StringId id);
    StringId NewString(int cell);
    void Push(int cell, StringId id);
    std::int32_t NewCellSet();
    void Compact();

    std::vector<Node> m_nodes;
    std::vector<StringId> m_freeNodes;
    std::vector<CellSet> m_cellSets;
    std::vector<std::int32_t> m_freeCellSets;
    std::array<std::vector<Entry>, kGridCells> m_heaps;
    StringId m_head = kNone;
    StringId m_tail = kNone;
    std::int64_t m_nCount = 0;
    std::uint64_t m_nextKey = 0;
    std::uint32_t m_stamp = 0;
    std::int64_t m_nCompactSlack = 4096;
};

#pragma once

#include "model/BoardPoint.h"
#include "model/HugePages.h"
#include "model/StoneStrings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Positions of the record as replaying it from the start leaves them: the grid
// every so many entries, and the strings at some of those, spaced by their size
// so that all of it stays within the record's own size. Navigation starts from
// the nearest kept grid instead of the empty board, and strings left unbuilt by
// navigation are built from the nearest kept strings. A position depends only on
// the entries before it, so a cut keeps the positions up to it. Nothing changed
// by hand is ever kept: callers hand in replayed positions only.
class CReplayPositions final : public CStoneStrings::IBuilder
{
public:
    // Four cache lines: a jump to a random move in a long record waits on
    // every line of its grid, so the cells (0..4) go two to a byte.
    struct alignas(64) Grid
    {
        std::int32_t move = 0;         // entries applied
        std::int32_t lastInGrid = -1;  // index of the last of them inside the grid, or -1
        std::array<std::uint8_t, kGridCells / 2> cells{};   // cell 2i low, 2i + 1 high

        void Pack(const StoneColor* grid);
        void Unpack(StoneColor* grid) const;
    };
    static_assert(sizeof(Grid) == 256);

    explicit CReplayPositions(const std::vector<BoardPoint>& moves) : m_moves(moves) {}

    // A new record: nothing kept holds.
    void Forget();
    // The entries from index nMove on changed: positions after nMove are dropped.
    void ForgetAfter(std::int32_t nMove);

    // The grid of the replayed position nMove; returns the index of the last
    // entry before it inside the grid, or -1.
    std::int32_t GridAt(StoneColor* grid, std::int32_t nMove);
    // Moves a grid holding the replay of [0, first) on to the replay of
    // [0, end), keeping the positions it passes; from a kept position past
    // first when there is one. Returns the index of the last entry of
    // [first, end) inside the grid, or -1.
    std::int32_t Replay(StoneColor* grid, std::int32_t first, std::int32_t end);
    // A replayed position reached by play rather than replay.
    void Reached(const StoneColor* grid, std::int32_t nMove);

    // Leaves the strings to be built, when first needed, as the replay of the
    // first nMove entries.
    void DeferStrings(CStoneStrings& strings, std::int32_t nMove);
    // Built strings of the replayed position nMove, with its grid, about to be
    // left by navigation: set aside whole, so that building the strings of a
    // later position starts from them (going back and forth costs no build).
    void Park(CStoneStrings& strings, const StoneColor* grid, std::int32_t nMove);

    // A grid kept every nGridEntries entries, strings at most nStringsBytesPerEntry
    // bytes an entry; small values let tests reach the kept positions on short records.
    void SetSpacing(std::int32_t nGridEntries, std::int32_t nStringsBytesPerEntry);
    void SetSpacingAs(const CReplayPositions& other)
    {
        SetSpacing(other.m_nSpacing, other.m_nStringsBytesPerEntry);
    }
    // Room for the grids of a record of nEntries, taken at once.
    void Reserve(std::int32_t nEntries) { m_grids.reserve(static_cast<std::size_t>(nEntries / m_nSpacing)); }
    // What other kept of its record, which this one's record has become.
    void Adopt(CReplayPositions& other);
    // The memory held by what is kept.
    std::size_t Bytes() const;

private:
    struct KeptStrings
    {
        std::int32_t move;
        CStoneStrings::Image image;
    };

    void Build(CStoneStrings& strings) override;
    void KeepGrid(const StoneColor* grid, std::int32_t nMove, std::int32_t lastInGrid);
    std::int32_t LastInGridBefore(std::int32_t nMove) const;
    void MaybeKeepStrings(const CStoneStrings& strings, std::int32_t nMove);
    std::int32_t NextToKeep() const { return static_cast<std::int32_t>(m_grids.size() + 1) * m_nSpacing; }

    const std::vector<BoardPoint>& m_moves;
    CStoneStrings m_parked;
    std::array<StoneColor, kGridCells> m_parkedGrid{};
    std::int32_t m_nParkedMove = -1;        // none
    // m_grids[i] at move (i + 1) * m_nSpacing; read at random places by jumps.
    std::vector<Grid, CHugePageAllocator<Grid>> m_grids;
    std::vector<KeptStrings> m_kept;        // by move, each at a kept grid's
    std::size_t m_nKeptBytes = 0;
    std::int32_t m_nDeferredMove = 0;
    std::int32_t m_nSpacing = 128;
    std::int32_t m_nStringsBytesPerEntry = 4;
};

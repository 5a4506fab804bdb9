#pragma once

#include "framework/core/Document.h"
#include "model/BoardPoint.h"
#include "model/ReplayPositions.h"
#include "model/StoneStrings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game: grid, strings, move record, current position and the counters the
// views show. Its state is its own: readers ask the const queries, and every
// change is one of its operations, which tells the observers itself (once per
// operation; a multi-step null move once per step).
class CKarvoDoc : public CDocument
{
public:
    CKarvoDoc();
    ~CKarvoDoc() override;

    void DeleteContents() override;
    void Serialize(CArchive& ar) override;

    // The longest record a file may claim without holding it. A loaded and
    // replayed entry costs up to about 60 bytes (8 in the record, 52 in the
    // strings of a record that keeps playing on one cell), 76 while the storage
    // grows, so a record at the bound needs under 80 MiB. Up to it a file cut
    // short loads with zeros. A larger count loads only when the file holds
    // every one of its entries, so that whatever is saved opens again; it is
    // refused before anything is allocated when the file is shorter, when it is
    // 2^31 or more (the record counts in 32 signed bits), or when replaying it
    // would take more than the machine's memory.
    static constexpr std::uint32_t kMaxRecordEntries = 1U << 20;
    static constexpr std::uint64_t kMaxBytesPerReplayedEntry = 80;

    // Queries
    StoneColor CellAt(BoardPoint p) const { return m_board[p.row][p.col]; }   // p inside the grid
    // The points of the first string that lists p, sorted; empty when none does.
    std::vector<BoardPoint> StringAt(BoardPoint p) const;
    const CStoneStrings& Strings() const { return m_strings; }
    std::int32_t CurrentMove() const { return m_nCurrentMove; }
    std::int32_t Round() const { return m_nRound; }
    // The last move applied, from the centre (column - 10, 10 - row) and its colour's name.
    std::int32_t LastX() const { return m_nLastX; }
    std::int32_t LastY() const { return m_nLastY; }
    const std::string& LastColor() const { return m_strLastColor; }
    // The colour names of the next kComingMoves moves after the current one.
    static constexpr int kComingMoves = 4;
    std::array<std::string_view, kComingMoves> ComingColors() const;
    std::int32_t PassCount() const { return m_nPassCount; }
    // Passes made since the panel last showed one (a pass shows once, while this is 1).
    std::int32_t JustPassed() const { return m_nJustPassed; }
    const std::vector<BoardPoint>& Moves() const { return m_moves; }
    std::int32_t MoveCount() const { return static_cast<std::int32_t>(m_moves.size()); }
    bool CanStepBack() const { return m_nCurrentMove != 0; }
    bool CanStepForward() const { return m_nCurrentMove < MoveCount(); }
    // Counts the changes of the record (every move made, a cut included); a
    // loaded or emptied record is not a change the user made.
    std::uint64_t RecordRevision() const { return m_nRecordRevision; }

    // Replayed positions kept for navigation (ReplayPositions.h): how densely,
    // and the memory they hold.
    void SetReplaySpacing(std::int32_t nGridEntries, std::int32_t nStringsBytesPerEntry)
    {
        m_positions.SetSpacing(nGridEntries, nStringsBytesPerEntry);
    }
    std::size_t ReplayBytes() const { return m_positions.Bytes(); }

    // Grid
    void ClearBoard();
    void ResetBoard();

    // Strings
    void MergeStringsAt(BoardPoint p);
    void RemoveStringAt(BoardPoint p);

    // Play
    void PlayStone(std::int32_t row, std::int32_t col);
    void PlayPass();
    void PlayNullMoves(std::int32_t k);
    void PlayNullToMove60();

    // Navigation
    void StepBack();
    void StepForward();
    void GoToStart();
    void GoToEnd();
    // The position n (clamped to 0..MoveCount()) exactly as stepping there one
    // move at a time from the current one would leave it, in one replay.
    void GoToMove(std::int32_t n);

    // The record replaced by moves, as a file's load does: the board and the
    // counters stay (opening plays it with GoToEnd), a position past its end
    // is cut back to it, and it is no change of the user's.
    void LoadRecord(std::vector<BoardPoint> moves);

    // The panel has shown the pass line: a single pass shows once. Tells no
    // one, since only the drawing that just showed it asks.
    void PassLineShown();

private:
    friend class CKarvoDocTestAccess;   // tests: positions no operation makes

    // One step of the schedule at p: the next move number with its colour's
    // name and round, the colour written to p's cell when bWritesCell, the
    // entry recorded, joined to its strings, and the observers told.
    void MakeMove(BoardPoint p, bool bWritesCell);
    void RecordMove(BoardPoint p);
    // Returns whether an entry of the range lay in the grid.
    bool ReplayRange(std::int32_t first, std::int32_t end);
    // The grid becomes the replay of the first n entries, its strings deferred;
    // returns the index of the last of them inside the grid, or -1.
    std::int32_t ReplayFromStart(std::int32_t n);
    void SetLastMove(BoardPoint p);
    // A record other than the one the kept positions and deferred strings came from.
    void RecordReplaced();
    // A position changed by removals by hand only goes back to the replayed
    // one it was, so that navigation can keep it; returns whether it did.
    bool UndoRemovalsByHand();
    StoneColor* Grid() { return &m_board[0][0]; }

    // Fields, in their declared order.
    std::array<std::array<StoneColor, kGridSize>, kGridSize> m_board{};
    CStoneStrings m_strings;
    std::vector<BoardPoint> m_moves;
    std::int32_t m_nPassCount = 0;
    std::int32_t m_nJustPassed = 0;
    std::int32_t m_nRound = 0;
    std::int32_t m_nCurrentMove = 0;
    std::string m_strLastColor;
    std::int32_t m_nLastX = 0;
    std::int32_t m_nLastY = 0;

    std::uint64_t m_nRecordRevision = 0;
    CReplayPositions m_positions{m_moves};
    // The grid and the strings are those of replaying the first m_nCurrentMove
    // entries: nothing was removed by hand, no pass left its cell unwritten.
    // Only then may the strings be deferred and the position kept.
    bool m_bReplayed = true;
    // Not replayed only because of passes that left the pass point's cell
    // unwritten and every string as it was: the grid and the strings are
    // those of replaying this many entries, which navigation may keep. -1
    // otherwise.
    std::int32_t m_nReplayBeforePasses = -1;
    // Not replayed, but only because of removals by hand, which the strings can
    // undo; the cells they emptied and what each held, in order.
    struct EmptiedCell
    {
        std::int16_t cell;
        StoneColor was;
    };
    bool m_bUndoableRemovals = false;
    std::vector<EmptiedCell> m_emptiedByHand;
};

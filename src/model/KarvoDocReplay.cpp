// Replay: the board is rebuilt from the record, starting from the nearest
// replayed position kept on the way (ReplayPositions.h). The strings are built
// only when something needs them; until then the grid and the panel's values
// are all that navigation moves.
#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

#include <algorithm>

namespace {

// Built strings stepped forward by at most this many entries are joined on the
// spot: cheaper than building them again from a kept position later.
constexpr std::int32_t kJoinedAhead = 8;

} // namespace

void CKarvoDoc::SetLastMove(BoardPoint p)
{
    m_nLastX = p.col - kCentre;
    m_nLastY = kCentre - p.row;
}

// Applies entries [first, end) to the current board and leaves the position at end.
// An entry outside the grid has no cell: it counts as a move (its number, colour
// name and round) but writes nothing, joins nothing and leaves the last-move
// coordinates alone.
bool CKarvoDoc::ReplayRange(std::int32_t first, std::int32_t end)
{
    if (first >= end)
        return false;
    std::int32_t lastInGrid;
    m_nReplayBeforePasses = -1;   // passes are played at the end only: nothing follows them
    if (!m_bReplayed || (!m_strings.IsDeferred() && end - first <= kJoinedAhead)) {
        // A board changed by hand moves on with its strings, as it is.
        lastInGrid = m_strings.PlaceAndMerge(Grid(), m_moves.data(), first, end);
        if (m_bReplayed)
            m_positions.Reached(Grid(), end);
    } else {
        // The empty board's strings are no start worth keeping.
        if (!m_strings.IsDeferred() && first > 0)
            m_positions.Park(m_strings, Grid(), first);
        lastInGrid = m_positions.Replay(Grid(), first, end);
        m_positions.DeferStrings(m_strings, end);
    }
    // Only the last applied entry's values survive the loop; set them once.
    if (lastInGrid >= 0)
        SetLastMove(m_moves[static_cast<std::size_t>(lastInGrid)]);
    const MoveColor last = ColorOfMove(end);
    m_strLastColor = last.name;
    m_nCurrentMove = end;
    m_nRound = last.round;
    UpdateAllViews(DocChange::Position);
    return lastInGrid >= 0;
}

std::int32_t CKarvoDoc::ReplayFromStart(std::int32_t n)
{
    // Removals by hand undone, the position left is a replayed one to keep.
    UndoRemovalsByHand();
    if (m_bReplayed && !m_strings.IsDeferred())
        m_positions.Park(m_strings, Grid(), m_nCurrentMove);
    else if (m_nReplayBeforePasses >= 0 && !m_strings.IsDeferred())
        m_positions.Park(m_strings, Grid(), m_nReplayBeforePasses);
    m_nReplayBeforePasses = -1;
    const std::int32_t lastInGrid = m_positions.GridAt(Grid(), n);
    m_bReplayed = true;
    if (n == 0)
        m_strings.Clear();
    else
        m_positions.DeferStrings(m_strings, n);
    UpdateAllViews(DocChange::Position);
    return lastInGrid;
}

void CKarvoDoc::StepForward()
{
    if (m_nCurrentMove < MoveCount())
        ReplayRange(m_nCurrentMove, m_nCurrentMove + 1);
}

void CKarvoDoc::GoToEnd()
{
    ReplayRange(m_nCurrentMove, MoveCount());
}

void CKarvoDoc::StepBack()
{
    if (m_nCurrentMove == 0)
        return;
    const std::int32_t target = m_nCurrentMove - 1;
    const CChangeBatch batch(*this);
    const std::int32_t lastInGrid = ReplayFromStart(target);
    // With nothing replayed the last-move values stay those of the move taken back.
    if (lastInGrid >= 0)
        SetLastMove(m_moves[static_cast<std::size_t>(lastInGrid)]);
    if (target > 0)
        m_strLastColor = ColorOfMove(target).name;
    m_nCurrentMove = target;
    m_nRound = RoundOfMove(target);
}

void CKarvoDoc::GoToStart()
{
    ResetBoard();
}

void CKarvoDoc::GoToMove(std::int32_t n)
{
    n = std::clamp(n, 0, MoveCount());
    const std::int32_t from = m_nCurrentMove;
    const CChangeBatch batch(*this);
    if (n >= from) {
        ReplayRange(from, n);   // stepping forward adds the entries one by one
        return;
    }
    // Stepping back replays [0, k) for every k from from - 1 down to n; the
    // last of those replays that met an entry in the grid set the last move.
    const std::int32_t lastInGrid = ReplayFromStart(n);
    if (lastInGrid >= 0) {
        SetLastMove(m_moves[static_cast<std::size_t>(lastInGrid)]);
    } else {
        for (std::int32_t i = n; i < from - 1; ++i) {
            const BoardPoint p = m_moves[static_cast<std::size_t>(i)];
            if (IsInGrid(p)) {
                SetLastMove(p);
                break;
            }
        }
    }
    if (n > 0)
        m_strLastColor = ColorOfMove(n).name;
    else if (from >= 2)
        m_strLastColor = ColorOfMove(1).name;   // the step to move 1 named its colour; the step to 0 names none
    m_nCurrentMove = n;
    m_nRound = RoundOfMove(n);
}
